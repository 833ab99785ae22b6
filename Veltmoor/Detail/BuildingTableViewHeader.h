#pragma once

#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"
#include "Veltmoor/Tags/TagBubbleContainer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>

class Building;
class BuildingTableViewController;
namespace platform {
class ImageView;
class Label;
class StackView;
} // namespace platform

// The header of the building detail table: the photo strip that wraps around from the last picture
// to the first, the building's title lines, up to three basic facts and up to four blocks of listing
// counts and sales figures. The screen creates it once its building has arrived, calls the load
// operations in its own order, removes the areas the building has nothing for and shortens the frame
// to match; the content keeps filling whatever height is left.
class BuildingTableViewHeader : public platform::View,
                                public platform::CollectionViewDelegate,
                                public TagBubbleContainerDelegate
{
    Q_OBJECT

public:
    explicit BuildingTableViewHeader(const QRectF& frame, QWidget* parent = nullptr);
    ~BuildingTableViewHeader() override;

    // The views of the header's layout; a removed view is gone (null) once its deletion has run.
    QPointer<platform::View> buildingTitleContainer;
    QPointer<platform::Label> neighborhoodLabel;
    QPointer<platform::View> topHorizontalLine;
    QPointer<platform::Label> addressLabel;
    QPointer<platform::View> basicDetailsView;
    QPointer<platform::Label> unitsLabel;
    QPointer<platform::Label> unitsTitleLabel;
    QPointer<platform::Label> yearBuiltLabel;
    QPointer<platform::Label> floorsTitleLabel;
    QPointer<platform::Label> activeListingsLabel, activeListingDynamicLabel, activeListingPriceLabel,
        activeListingPriceSFLabel, pendingListingsCountLabel, pendingListingsDescriptionLabel,
        pendingListingsPriceLabel, pendingListingsPriceSFLabel, closedSalesLabel, closedSalesDynamicLabel,
        closedSalesPriceLabel, closedSalesPriceSFLabel, activeRentalsDescriptionLabel, activeRentalsCountLabel,
        activeRentalsPriceLabel, activeRentalsPriceSFLabel;
    QPointer<platform::Label> storiesLabel;
    QPointer<platform::CollectionView> collectionView;
    // The strip's pictures; the screen's photo viewer reads the same list.
    std::shared_ptr<InfoHeaderCollectionViewDataSource> collectionViewDataSource;
    QPointer<platform::StackView> listingCountContainer;
    QPointer<platform::View> dataContainerView;
    QPointer<platform::View> closedSalesView, pendingSalesView, activeListingsView, activeRentalsView;
    QPointer<platform::View> tagsContainer;
    // The tag bubble row, once configureTagBubblesContainer() has built it.
    QPointer<TagBubbleContainer> tagBubblesContainer;
    QPointer<platform::StackView> featuresStackView;
    QPointer<platform::View> yearBuiltView, storiesView, unitsView;
    QPointer<platform::ImageView> noImageImageView;
    QPointer<BuildingTableViewController> enclosingViewController;

    // The header's width: the screen's on the phone, the inspector pane's on the tablet.
    static double headerWidth();

    void loadPhotoGallery(const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable);
    // Shows the first real picture of a wrapped strip, without animation.
    void setFirstScrollImage();
    void loadBuildingAddressAndNeighborhood(
        const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable);
    void loadBuildingBasicInformationFields(const std::shared_ptr<Building>& building);
    void loadActiveListingsInformation(
        const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable);
    void loadPendingSalesInformation(
        const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable);
    void loadClosedSalesInformation(
        const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable);
    void loadActiveRentalsInformation(
        const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable);

    // Builds the row of the building's tags in the tags area; a tap there opens tag editing. The screen
    // shows the building's tags in its own tags section and does not ask for this row.
    void configureTagBubblesContainer(BuildingTableViewController* buildingTable);
    void removedTagWith(const QString& identifier) override;
    void willChangeContainerHeightTo(double) override { }

    // Takes the view out of the header for good (the screen's and the blocks' way of dropping an area).
    static void removeView(platform::View* view);

    // The strip: every picture fills it; the wrap-around jumps happen as it scrolls.
    std::optional<QSizeF> sizeForItem(platform::CollectionView* view, platform::CollectionViewLayout* layout,
        const platform::IndexPath& path) override;
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView*) override { }

protected:
    void layoutSubviews() override;

private:
    void loadViewFromNib();
    platform::StackView* makeBlock(const QList<platform::Label*>& labels);
    platform::View* makeFact(platform::Label* value, platform::Label* caption);

    QPointer<platform::View> m_content;
    // The building's own pictures, before the strip's copies.
    int m_photoCount = 0;
};
