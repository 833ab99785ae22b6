#include "Veltmoor/Detail/PropertyInfoHeaderView.h"

#include "Veltmoor/Detail/ListingTableViewController.h"

PropertyInfoHeaderView::PropertyInfoHeaderView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
}

void PropertyInfoHeaderView::reloadPriceContainer(const std::shared_ptr<Property>&, bool) { }

void PropertyInfoHeaderView::loadTitleLabels(const std::shared_ptr<Property>&) { }

void PropertyInfoHeaderView::loadFloorPlansButton()
{
    floorPlansButtonShown = true;
}

void PropertyInfoHeaderView::setFloorplanIndex(int index)
{
    firstFloorplan = index;
}

void PropertyInfoHeaderView::removedTagWith(const QString& identifier)
{
    if (enclosingViewController)
        enclosingViewController->removeTagWithIdentifier(identifier);
}
