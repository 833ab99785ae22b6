#pragma once

#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"
#include "Veltmoor/Tags/TagBubbleContainer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class Button;
class ImageView;
class Label;
class StackView;
} // namespace platform
class CircleButton;
class ListingTableViewController;
class PaddingLabel;
class Property;

// The header of the listing detail table: the photo strip with its badges, the title lines, the price
// area (price, price word, price change, closing record, monthlies) and the facts band. The screen
// makes it once at its planned height, fills it in a fixed order and attaches its own taps to the strip
// and the two price columns; the header handles the floor-plans and closing-record buttons itself.
class PropertyInfoHeaderView : public platform::View,
                               public platform::CollectionViewDelegate,
                               public TagBubbleContainerDelegate
{
    Q_OBJECT

public:
    explicit PropertyInfoHeaderView(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~PropertyInfoHeaderView() override;

    // ---- Over the photo ----
    QPointer<PaddingLabel> openhouseLabel;
    QPointer<PaddingLabel> statusLabel;
    QPointer<PaddingLabel> exclusiveLabel;
    QPointer<platform::View> exclusiveContainer;
    QPointer<CircleButton> floorplansButton;
    // Shown where there is no picture at all.
    QPointer<platform::ImageView> noImageImageView;

    // ---- Facts band ----
    QPointer<platform::View> basicDetailsContainer;
    QPointer<platform::StackView> propertiesStackView;
    QPointer<platform::View> bedPropertiesView;
    QPointer<platform::Label> bedroomsLabel;
    QPointer<platform::Label> studioLabel;
    QPointer<platform::Label> bedStringLabel;
    QPointer<platform::View> bathPropertiesView;
    QPointer<platform::Label> bathroomsLabel;
    QPointer<platform::Label> bathStringLabel;
    QPointer<platform::View> sqftPropertiesView;
    QPointer<platform::Label> sqftLabel;
    QPointer<platform::Label> sqftStringLabel;
    QPointer<platform::View> daysOnMarketContainer;
    QPointer<platform::Label> daysOnMarketCountLabel;

    // The photo strip: one page per picture, as wide as the header.
    QPointer<platform::CollectionView> collectionView;

    // ---- Price area: the price column and the monthly column side by side ----
    QPointer<platform::Label> askingPriceLabel;
    QPointer<platform::Label> askingPriceSQFTLabel;
    QPointer<platform::Label> vsPreviousLabel;
    QPointer<platform::Button> acrisClosingButton;
    QPointer<platform::Label> commonChargesLabel;
    QPointer<platform::Label> taxesLabel;
    QPointer<platform::Label> monthlyPaymentLabel;
    QPointer<platform::Label> monthliesLabel;
    InfoHeaderCollectionViewDataSource collectionViewDataSource;

    // ---- Title lines ----
    QPointer<platform::Label> neighborhoodLabel;
    QPointer<platform::Label> propertyTypeLabel;

    QPointer<platform::StackView> priceContainerStackView;
    QPointer<platform::StackView> priceStackView;
    QPointer<platform::StackView> monthliesStackView;

    // Receives the tag bubbles when a host asks for them: then it takes its height at the header's foot
    // from the photo, and the header keeps its size.
    QPointer<platform::View> tagsContainer;
    // The tags title over a one-row strip of bubbles.
    static constexpr double tagsAreaHeight = 30 + TagBubbleContainer::MinimumHeight;
    QPointer<TagBubbleContainer> tagBubblesContainer;
    QPointer<ListingTableViewController> enclosingViewController;
    // The strip page of the first floor plan; 0 until the host sets it.
    int firstFloorplan = 0;

    // ---- Photo strip ----
    // Fills the strip with the listing's pictures, wrapped, on the first real page, then the open-house
    // and exclusivity badges.
    void loadPhotoGallery(const std::shared_ptr<Property>& property);
    // Shows the first real picture of a wrapped strip.
    void setFirstScrollImage();
    void setFloorplanIndex(int index);
    void loadFloorPlansButton();
    // Shows the first floor plan; an index the strip does not have does nothing.
    void floorplanButtonTapped();
    // The number of photos behind the strip's pages (the pages without the two copies).
    int photoCount() const { return m_photoCount; }
    // Shows page `page` at once, centred.
    void scrollToPage(int page);
    // The strip has come to rest: on a copy it jumps to the photo the copy repeats.
    void stripDidComeToRest();

    // ---- Texts ----
    void loadTitleLabels(const std::shared_ptr<Property>& property);
    // The price column, then the monthly column and the closing-record button.
    void loadPriceLabels(const std::shared_ptr<Property>& property);
    // Shows the closing-record button (fading it in between the columns) when the listing has a closing
    // address, and hides it otherwise.
    void reloadPriceContainer(const std::shared_ptr<Property>& property, bool animated);
    // Opens the host listing's closing record; only web addresses are opened.
    void closingButtonTapped();
    // The facts band; with nothing to show the band goes and the header becomes 88 points shorter.
    void loadBasicInformationFields(const std::shared_ptr<Property>& property);
    void loadStatusRibbon(const std::shared_ptr<Property>& property);
    // Whether the monthly column or the facts band was taken away for good.
    bool monthliesRemoved() const { return m_monthliesRemoved; }
    bool basicDetailsRemoved() const { return m_basicDetailsRemoved; }

    // The badges over the photo stand one below the other 10 points from the top and left: the
    // open-house badge above the status ribbon. The badge's wish to stand at the top is strong with an
    // open house (1000) and mild without (500); the ribbon's is 750, or 250 for a listing of unknown
    // status. The stronger wish gets the top; the other badge keeps 10 points' distance (a hidden
    // open-house badge then moves out of sight above the ribbon).
    int openhouseTopPriority = 500;
    int statusTopPriority = 750;
    static constexpr double badgeInset = 10;
    static constexpr double badgeHeight = 28;

    // ---- Tag bubbles ----
    // Builds the bubble area from the host's listing; nothing without a host or a listing.
    void configureTagBubblesContainer(ListingTableViewController* controller);
    // TagBubbleContainerDelegate: a removed bubble takes the tag off the host's listing.
    void removedTagWith(const QString& identifier) override;
    // The header keeps its size whatever the bubbles need.
    void willChangeContainerHeightTo(double) override { }

    // CollectionViewDelegate
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView* view, platform::CollectionViewLayout* layout, const platform::IndexPath& path) override;
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView* scrollView) override;

protected:
    void layoutSubviews() override;

private:
    void buildFactsBand();
    void buildPriceArea();
    void loadMonthlyPaymentLabel(const std::shared_ptr<Property>& property);
    void loadOpenHouseBadge(const std::shared_ptr<Property>& property);
    void loadExclusiveBadge(const std::shared_ptr<Property>& property);
    void fadeSeparators(const QColor& to, double seconds, std::function<void()> then);
    void layoutBadges(double width, double imageHeight);
    void layoutFactsBand(double width, double top);

    int m_photoCount = 0;
    bool m_monthliesRemoved = false;
    bool m_basicDetailsRemoved = false;
    bool m_tagsAreaShown = false;
    quint64 m_separatorTicker = 0;
    quint64 m_closingFadeGeneration = 0;
};
