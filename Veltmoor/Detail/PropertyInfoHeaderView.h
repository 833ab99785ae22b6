#pragma once

#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>
#include <optional>

class ListingTableViewController;
class Property;

// The header of the listing detail table: photos, titles, prices and tag bubbles. What the detail
// screen asks of it.
class PropertyInfoHeaderView : public platform::View
{
    Q_OBJECT

public:
    explicit PropertyInfoHeaderView(const QRectF& frame = {}, QWidget* parent = nullptr);

    QPointer<ListingTableViewController> enclosingViewController;
    InfoHeaderCollectionViewDataSource collectionViewDataSource;
    std::optional<int> firstFloorplan;
    bool floorPlansButtonShown = false;

    void reloadPriceContainer(const std::shared_ptr<Property>& property, bool animated);
    void loadTitleLabels(const std::shared_ptr<Property>& property);
    void loadFloorPlansButton();
    void setFloorplanIndex(int index);
    // A bubble of the header was removed: the screen takes the tag off the listing.
    void removedTagWith(const QString& identifier);
};
