#include "Veltmoor/Results/SelectedPropertyCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/Role.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Localization.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <cmath>

namespace {

const QString placeholderName = QStringLiteral("image_placeholder");

QImage placeholder()
{
    return UIImage::named(placeholderName).value_or(QImage());
}

} // namespace

SelectedPropertyCollectionViewCell::SelectedPropertyCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    platform::View* content = contentView();
    content->setBackgroundColor(Qt::white);
    content->setClipsToBounds(true);
    cellImageView = new platform::ImageView(content);
    cellImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    cellImageView->setClipsToBounds(true);
    ribbonImageView = new platform::ImageView(content);
    ribbonImageView->setContentMode(platform::ContentMode::scaleAspectFit);
    addressLabel = new platform::Label(content);
    neighborhoodLabel = new platform::Label(content);
    neighborhoodLabel->setTextColor(QColor(0x6b, 0x6b, 0x6b));
    priceLabel = new platform::Label(content);
    amenitiesStackView = new platform::StackView(content);
    bedContainerView = new platform::View(content);
    bedroomCountLabel = new platform::Label(bedContainerView);
    bathContainerView = new platform::View(content);
    bathroomCountLabel = new platform::Label(bathContainerView);
    exclusiveContainer = new platform::View(content);
    exclusiveContainer->setBackgroundColor(QColor(0x1d, 0x1d, 0x1b));
    exclusiveLabel = new VeltmoorLabel(exclusiveContainer);
    exclusiveContainer->setHidden(true);
    // The results list's open-house pill: white bold on black at three quarters, rounded.
    openHouseLabel = new platform::Label(content);
    openHouseLabel->setBackgroundColor(QColor(0, 0, 0, 191));
    openHouseLabel->setTextColor(Qt::white);
    openHouseLabel->setTextAlignment(platform::TextAlignment::Center);
    openHouseLabel->setFont(UIFont::boldFont(11));
    openHouseLabel->setAdjustsFontSizeToFitWidth(true);
    openHouseLabel->setMinimumScaleFactor(0.7);
    openHouseLabel->setCornerRadius(UILabelExtension::listingCornerRadius);
    openHouseLabel->setHidden(true);
    activityIndicator = new platform::ActivityIndicator(platform::ActivityIndicator::Style::medium, content);
    activityIndicator->setHidden(true);
    awakeFromNib();
}

void SelectedPropertyCollectionViewCell::awakeFromNib()
{
    if (const auto font = UIConstants::Map::Cell::Font::Address())
        addressLabel->setFont(*font);
    if (const auto font = UIConstants::Map::Cell::Font::Neighborhood())
        neighborhoodLabel->setFont(*font);
    if (const auto font = UIConstants::Map::Cell::Font::Price())
        priceLabel->setFont(*font);
    if (const auto font = UIConstants::Map::Cell::Font::Amenities()) {
        bedroomCountLabel->setFont(*font);
        bathroomCountLabel->setFont(*font);
    }
    exclusiveLabel->setFontColor(Qt::white);
}

void SelectedPropertyCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double imageWidth = std::min(bounds.width() * 0.4, bounds.height() * 1.4);
    cellImageView->setFrame(QRectF(0, 0, imageWidth, bounds.height()));
    ribbonImageView->setFrame(QRectF(0, 0, 44, 44));
    const double x = imageWidth + 10;
    const double width = std::max(0.0, bounds.width() - x - 10);
    const double line = std::max(14.0, bounds.height() / 5.5);
    addressLabel->setFrame(QRectF(x, 8, width, line));
    neighborhoodLabel->setFrame(QRectF(x, 8 + line, width, line * 0.8));
    priceLabel->setFrame(QRectF(x, 8 + line * 1.9, width, line));
    bedContainerView->setFrame(QRectF(x, 8 + line * 3, width / 2, line));
    bedroomCountLabel->setFrame(bedContainerView->bounds());
    bathContainerView->setFrame(QRectF(x + width / 2, 8 + line * 3, width / 2, line));
    bathroomCountLabel->setFrame(bathContainerView->bounds());
    exclusiveContainer->setFrame(QRectF(bounds.width() - 96, bounds.height() - 22, 96, 22));
    exclusiveLabel->setFrame(exclusiveContainer->bounds().adjusted(6, 0, -6, 0));
    // Under the bedrooms' line, from the photo's left edge; as wide as its text, leaving the exclusive
    // badge its corner.
    const double pillHeight = std::min(20.0, std::max(14.0, bounds.height() - (8 + line * 4) - 4));
    const double roomForPill = std::max(0.0, bounds.width() - 4 - exclusiveContainer->frame().width() - 8);
    const double pillWidth
        = std::min(roomForPill, std::ceil(openHouseLabel->sizeThatFits(QSizeF(1000, pillHeight)).width() * 1.2));
    openHouseLabel->setFrame(QRectF(4, bounds.height() - 4 - pillHeight, pillWidth, pillHeight));
    activityIndicator->setFrame(QRectF(bounds.center() - QPointF(15, 15), QSizeF(30, 30)));
}

void SelectedPropertyCollectionViewCell::hideElements(bool hidden)
{
    for (platform::View* element : { static_cast<platform::View*>(cellImageView.data()),
             static_cast<platform::View*>(addressLabel.data()), static_cast<platform::View*>(neighborhoodLabel.data()),
             static_cast<platform::View*>(priceLabel.data()), bedContainerView.data(), bathContainerView.data(),
             static_cast<platform::View*>(ribbonImageView.data()) }) {
        if (element)
            element->setHidden(hidden);
    }
}

void SelectedPropertyCollectionViewCell::showLoading()
{
    activityIndicator->setHidden(false);
    activityIndicator->startAnimating();
    hideElements(true);
    // An earlier listing's badges must not stand on a card that is still loading.
    exclusiveContainer->setHidden(true);
    openHouseLabel->setHidden(true);
}

std::optional<QString> SelectedPropertyCollectionViewCell::bathroomText(std::optional<double> baths)
{
    if (!baths || !(*baths > 0))
        return std::nullopt;
    double whole = 0;
    if (std::modf(*baths, &whole) == 0)
        return QString::number(qint64(whole)) + QStringLiteral(" BA");
    return StringExtension::stringByReplacingQuarterFractions(QString::number(*baths)) + QStringLiteral(" BA");
}

std::optional<QString> SelectedPropertyCollectionViewCell::neighborhoodText(const Property& property)
{
    if (!property.neighborhood)
        return std::nullopt;
    QString text = *property.neighborhood;
    if (property.isRental)
        text += QStringLiteral(" RENTAL");
    // The type in the words the listing's own screen uses for it (a condop is a co-op there).
    else if (const std::optional<VisiblePropertyType> type = property.visiblePropertyType())
        text += u' ' + type->toString();
    return text.toUpper();
}

std::optional<QString> SelectedPropertyCollectionViewCell::exclusiveText(const Property& property)
{
    return ListingViewModel::exclusiveText(property, QStringLiteral(" EXCL"), QStringLiteral(" CO-EXCL"));
}

void SelectedPropertyCollectionViewCell::setUpAppearanceForProperty(Property& property)
{
    activityIndicator->setHidden(true);
    hideElements(false);

    // A listing without an address leaves the line empty rather than the last card's address.
    UILabelExtension::setSuperscriptedText(addressLabel, property.address.value_or(QString()).toUpper());

    if (const std::optional<QString> line = neighborhoodText(property))
        neighborhoodLabel->setText(*line);
    else
        neighborhoodLabel->setHidden(true);

    ShortCurrencyFormatter formatter;
    priceLabel->setText(property.withPricePeriod(formatter.string(property.price.toDouble()).value_or(QString())));

    if (property.beds && *property.beds > 0) {
        bedroomCountLabel->setText(QString::number(*property.beds) + QStringLiteral(" BD"));
        bedContainerView->setHidden(false);
    } else if (property.propertyTypeCode) {
        if (Constants::townHouseCodes().contains(int(*property.propertyTypeCode)))
            bedContainerView->setHidden(true);
        else
            bedroomCountLabel->setText(platform::localized(QStringLiteral("STUDIO"), QStringLiteral("STUDIO")).toUpper());
    } else {
        // Nothing to say about bedrooms: no group, rather than the last card's count.
        bedContainerView->setHidden(true);
    }

    if (const std::optional<QString> baths = bathroomText(property.baths)) {
        bathroomCountLabel->setText(*baths);
        bathContainerView->setHidden(bedContainerView->isHiddenView());
    } else {
        bathContainerView->setHidden(true);
    }

    const QImage placeholderImage = placeholder();
    cellImageView->setImage(placeholderImage);
    if (property.mainImgURL)
        ImageViewExtension::sd_setImageWithURLWithFade(cellImageView, *property.mainImgURL, placeholderImage, false, 0);

    ribbonImageView->setImage(property.shownStatus().bannerImage().value_or(QImage()));
    ribbonImageView->setAccessibilityIdentifier(property.shownStatus().accessibilityIdentifier());

    const std::optional<QString> openHouse = property.openHouseBadge();
    openHouseLabel->setText(openHouse.value_or(QString()));
    openHouseLabel->setAccessibilityIdentifier(openHouse ? QStringLiteral("OPEN HOUSE: ") + *openHouse : QString());
    openHouseLabel->setHidden(!openHouse);

    exclusiveContainer->setHidden(true);
    if (const std::optional<QString> badge = exclusiveText(property)) {
        exclusiveLabel->setText(*badge);
        exclusiveContainer->setHidden(false);
    }
    setNeedsLayout();
}
