/*
 * Puts a horizontally scrolling collection of two blank pages on a white screen and acts as its
 * data source and delegate. loadView builds the view tree and connects the collection, and later
 * layout passes keep it as large as the screen, with page sizes worked out from its bounds.
 */
#include "Veltmoor/Calculator/PropertyAnalyticsViewController.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"

PropertyAnalyticsViewController::PropertyAnalyticsViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

PropertyAnalyticsViewController::~PropertyAnalyticsViewController()
{
    // The collection may outlive this controller, so it must not keep pointing at it; the guarded
    // pointer is null if the collection went first.
    if (collectionView) {
        collectionView->setDataSource(nullptr);
        collectionView->setDelegate(nullptr);
    }
}

void PropertyAnalyticsViewController::loadView()
{
    auto* root = new platform::View;
    root->setAccessibilityIdentifier(QStringLiteral("PropertyAnalyticsViewController"));
    platform::Accessibility::setName(root, QStringLiteral("Analytics"));
    root->setBackgroundColor(Qt::white);
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    collectionView = new platform::CollectionView(std::move(layout), root);
    // The layout's connections: the screen fills and sizes the pages.
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    setView(root);
}

void PropertyAnalyticsViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    configureCollectionView();
}

void PropertyAnalyticsViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    // Page sizes depend on the collection's bounds, so a changed frame also discards the old
    // layout. When the frame already fits, nothing is laid out again.
    if (collectionView && collectionView->frame() != view()->bounds()) {
        collectionView->setFrame(view()->bounds());
        collectionView->invalidateLayout();
    }
}

void PropertyAnalyticsViewController::configureCollectionView()
{
}

int PropertyAnalyticsViewController::numberOfItems(platform::CollectionView*, int)
{
    return 2;
}

platform::CollectionViewCell* PropertyAnalyticsViewController::cellForItem(
    platform::CollectionView*, const platform::IndexPath&)
{
    return new platform::CollectionViewCell;
}

std::optional<QSizeF> PropertyAnalyticsViewController::sizeForItem(
    platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    // A collection of 1000 by 700 gets pages of 900 by 630, so one page does not fill the width.
    const QRectF bounds = collection->bounds();
    return QSizeF(bounds.width() * 0.9, bounds.height() * 0.9);
}
