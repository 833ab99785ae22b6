#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

class Property;
class VeltmoorLabel;
namespace platform {
class ActivityIndicator;
class ImageView;
class Label;
class StackView;
class View;
} // namespace platform

// One listing card of the results map's strip: photo, status ribbon, address, neighbourhood and kind,
// short price, bedrooms and bathrooms, the open-house badge the results list's rows show (the next
// open house to come, Property::openHouseBadge()), and the exclusive badge a broker sees on their
// brokerage's listings. Every fill sets every view it shows, so a reused card never keeps an earlier listing's
// texts or badges.
class SelectedPropertyCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("SelectedPropertyCollectionViewCellIdentifier");

    explicit SelectedPropertyCollectionViewCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> cellImageView;
    QPointer<platform::StackView> amenitiesStackView;
    QPointer<platform::Label> addressLabel;
    QPointer<platform::Label> neighborhoodLabel;
    QPointer<platform::Label> priceLabel;
    QPointer<platform::Label> bedroomCountLabel;
    QPointer<platform::Label> bathroomCountLabel;
    QPointer<platform::ActivityIndicator> activityIndicator;
    QPointer<platform::View> bathContainerView;
    QPointer<platform::View> bedContainerView;
    QPointer<platform::ImageView> ribbonImageView;
    QPointer<platform::View> exclusiveContainer;
    QPointer<VeltmoorLabel> exclusiveLabel;
    // "OH: SUN, JAN 17, 11 AM" at the card's bottom left, hidden when the listing has none to come.
    QPointer<platform::Label> openHouseLabel;

    // The spinner alone: the card's elements and the open-house and exclusive badges are hidden.
    void showLoading();
    void setUpAppearanceForProperty(Property& property);

    // "2 BA", "2½ BA", "1.3 BA"; none for no positive count.
    static std::optional<QString> bathroomText(std::optional<double> baths);
    // The neighbourhood line, upper-cased: "RIVERSIDE RENTAL", "RIVERSIDE CO-OP", "RIVERSIDE".
    static std::optional<QString> neighborhoodText(const Property& property);
    // The badge for the signed-in user, or none: a broker's own brokerage's listing only.
    static std::optional<QString> exclusiveText(const Property& property);

protected:
    void layoutSubviews() override;

private:
    void awakeFromNib();
    void hideElements(bool hidden);
};
