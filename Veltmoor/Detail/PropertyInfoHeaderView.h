#pragma once

#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class Label;
class StackView;
} // namespace platform
class ListingTableViewController;
class Property;

// The header of the listing detail table: the photo strip, titles, prices and facts.
class PropertyInfoHeaderView : public platform::View, public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit PropertyInfoHeaderView(const QRectF& frame = {}, QWidget* parent = nullptr);

    QPointer<ListingTableViewController> enclosingViewController;
    InfoHeaderCollectionViewDataSource collectionViewDataSource;
    std::optional<int> firstFloorplan;
    bool floorPlansButtonShown = false;

    // The photo strip: one page per picture, as wide as the header and 52/75 of that high.
    QPointer<platform::CollectionView> collectionView;
    // The price and monthly-costs rows, and the stack that holds them.
    QPointer<platform::StackView> priceContainerStackView;
    QPointer<platform::StackView> priceStackView;
    QPointer<platform::StackView> monthliesStackView;
    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> priceLabel;
    QPointer<platform::Label> monthliesLabel;
    QPointer<platform::Label> basicInformationLabel;
    QPointer<platform::Label> statusRibbonLabel;

    // Fills the strip with the listing's pictures, wrapped, on the first real page.
    void loadPhotoGallery(const std::shared_ptr<Property>& property);
    void loadBasicInformationFields(const std::shared_ptr<Property>& property);
    void loadTitleLabels(const std::shared_ptr<Property>& property);
    void loadPriceLabels(const std::shared_ptr<Property>& property);
    void loadStatusRibbon(const std::shared_ptr<Property>& property);
    void reloadPriceContainer(const std::shared_ptr<Property>& property, bool animated);
    void loadFloorPlansButton();
    void setFloorplanIndex(int index);
    // A bubble of the header was removed: the screen takes the tag off the listing.
    void removedTagWith(const QString& identifier);

    // The number of photos behind the strip's pages (the pages without the two copies).
    int photoCount() const { return m_photoCount; }
    // Shows page `page` at once, centred.
    void scrollToPage(int page);
    // The strip has come to rest: on a copy it jumps to the photo the copy repeats.
    void stripDidComeToRest();

    // CollectionViewDelegate
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView* scrollView) override;

protected:
    void layoutSubviews() override;

private:
    int m_photoCount = 0;
};
