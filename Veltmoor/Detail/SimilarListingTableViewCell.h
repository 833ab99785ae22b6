#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <memory>

class PaddingLabel;
class Property;
class SimilarListingTableViewCell;
class VeltmoorLabel;
namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

class SimilarListingTableViewCellDelegate
{
public:
    virtual ~SimilarListingTableViewCellDelegate() = default;
    // A tap anywhere on the row; receivers find the listing by the cell's tag, never by the sender.
    virtual void similarListingTableViewCell(SimilarListingTableViewCell* cell, platform::Button* tappedButton) = 0;
};

// One listing of a teaser list under a detail screen: photo with a status pill and the brokerage's exclusivity
// label, price, upper-case address, neighbourhood and the beds, baths and area line. The row keeps no
// reference to the listing; each setUpAppearanceForProperty() rewrites everything it shows.
class SimilarListingTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double height = 107;
    static constexpr double pillHeight = 20;

    explicit SimilarListingTableViewCell(QWidget* parent = nullptr);

    // Outlets, filled by the row's layout.
    QPointer<platform::View> containerView;
    QPointer<platform::ImageView> imgView;
    QPointer<platform::Button> overlayButton;
    QPointer<platform::Label> priceLabel;
    QPointer<platform::Label> addressLabel;
    QPointer<platform::Label> neighborhoodLabel;
    QPointer<platform::Label> infoLabel;
    QPointer<VeltmoorLabel> exclusiveLabel;
    QPointer<PaddingLabel> listingStatusLabel;
    // Not owned.
    WeakDelegate<SimilarListingTableViewCellDelegate> delegate;

    void didSelectCell(platform::Button* sender);
    // The one entry point: the four steps below with the same listing.
    void setUpAppearanceForProperty(const std::shared_ptr<Property>& property);
    void setUpPropertyInformationFields(Property& property);
    void setUpBedAndBathContainer(Property& property);
    void cachePropertyImage(Property& property);
    void addStatusRibbon(Property& property);

    void setSelected(bool selected, bool animated) override;

protected:
    void awakeFromNib();
    void layoutSubviews() override;
};
