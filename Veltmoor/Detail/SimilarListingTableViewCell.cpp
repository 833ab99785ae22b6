#include "Veltmoor/Detail/SimilarListingTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

platform::Label* makeLabel(platform::View* parent, const QFont& font, const QColor& color)
{
    auto* label = new platform::Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

void markAccessible(QWidget* view)
{
    view->setProperty("isAccessibilityElement", true);
}

} // namespace

SimilarListingTableViewCell::SimilarListingTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::typeName<SimilarListingTableViewCell>(), parent)
{
    containerView = new platform::View(contentView());
    containerView->setBackgroundColor(Qt::white);
    imgView = new platform::ImageView(containerView);
    imgView->setContentMode(platform::ContentMode::scaleAspectFill);
    imgView->setClipsToBounds(true);
    priceLabel = makeLabel(containerView, Constants::Fonts::semiBoldFont(16), Constants::Colors::green68());
    addressLabel = makeLabel(containerView, Constants::Fonts::semiBoldFont(12), Constants::Colors::green68());
    neighborhoodLabel = makeLabel(containerView, Constants::Fonts::regularFont(11), Constants::Colors::gray96());
    infoLabel = makeLabel(containerView, Constants::Fonts::regularFont(11), Constants::Colors::green68());
    exclusiveLabel = new VeltmoorLabel(containerView);
    exclusiveLabel->setFontSize(10);
    exclusiveLabel->setTextWeight(TextStyle::medium);
    exclusiveLabel->setBackgroundColor(Constants::Colors::tradewindColor());
    listingStatusLabel = new PaddingLabel(containerView);
    // The whole row is the tap target; the button only lies over it, so the row's tap recogniser hears it.
    overlayButton = new platform::Button(platform::Button::Type::custom, containerView);
    overlayButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    awakeFromNib();
}

void SimilarListingTableViewCell::awakeFromNib()
{
    exclusiveLabel->setFontColor(Qt::white);
    QPointer<SimilarListingTableViewCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->didSelectCell(nullptr);
    }));
}

void SimilarListingTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    containerView->setFrame(bounds);
    overlayButton->setFrame(bounds);
    const double photoWidth = 120;
    imgView->setFrame(QRectF(12, 8, photoWidth, bounds.height() - 16));
    listingStatusLabel->setFrame(QRectF(QPointF(16, 12), listingStatusLabel->frame().size()));
    const QSizeF exclusiveSize = exclusiveLabel->sizeThatFits(QSizeF(photoWidth, 16));
    exclusiveLabel->setFrame(
        QRectF(12, bounds.height() - 8 - 16, std::min(photoWidth, exclusiveSize.width()), 16));
    const double x = 12 + photoWidth + 12;
    const double w = std::max(0.0, bounds.width() - x - 12);
    priceLabel->setFrame(QRectF(x, 10, w, 22));
    addressLabel->setFrame(QRectF(x, 34, w, 18));
    neighborhoodLabel->setFrame(QRectF(x, 54, w, 16));
    infoLabel->setFrame(QRectF(x, 76, w, 18));
}

void SimilarListingTableViewCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
}

void SimilarListingTableViewCell::didSelectCell(platform::Button* sender)
{
    if (delegate)
        delegate->similarListingTableViewCell(this, sender);
}

void SimilarListingTableViewCell::setUpAppearanceForProperty(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    setUpPropertyInformationFields(*property);
    setUpBedAndBathContainer(*property);
    cachePropertyImage(*property);
    addStatusRibbon(*property);
}

void SimilarListingTableViewCell::setUpPropertyInformationFields(Property& property)
{
    const QString id = QStringLiteral(" ") + property.objectId();
    if (neighborhoodLabel) {
        const QString neighborhood = property.neighborhoodString();
        UILabelExtension::setScaledText(neighborhoodLabel, neighborhood);
        markAccessible(neighborhoodLabel);
        neighborhoodLabel->setAccessibilityIdentifier(QStringLiteral("Neighborhood: ") + neighborhood + id);
    }
    if (addressLabel) {
        // The short listings of a detail answer may carry only the address with its unit; a row never
        // keeps the address of the listing it showed before.
        const QString address = property.address.value_or(property.addressDisplay()).toUpper();
        UILabelExtension::setSuperscriptedText(addressLabel, address);
        addressLabel->setAccessibilityIdentifier(QStringLiteral("Address: ") + address + id);
    }
    if (priceLabel) {
        const std::optional<QString> price = property.priceString();
        UILabelExtension::setScaledText(priceLabel, price.value_or(QString()));
        if (price) {
            markAccessible(priceLabel);
            priceLabel->setAccessibilityIdentifier(QStringLiteral("PRICE: ") + *price + id);
        } else {
            // A reused row must not keep the price identifier of the listing it showed before.
            priceLabel->setProperty("isAccessibilityElement", false);
            priceLabel->setAccessibilityIdentifier(QString());
        }
    }
    const QString coexclusive = property.coexclusiveString();
    exclusiveLabel->setText(QStringLiteral(" ") + coexclusive + QStringLiteral(" "));
    exclusiveLabel->setHidden(coexclusive.isEmpty());
}

void SimilarListingTableViewCell::setUpBedAndBathContainer(Property& property)
{
    if (!infoLabel)
        return;
    infoLabel->setAttributedText(property.infoAttributedString());
    UILabelExtension::updateSqftSuperscriptAttributedText(infoLabel);
    infoLabel->setAccessibilityIdentifier(
        QStringLiteral("Info: ") + infoLabel->attributedText().string() + QStringLiteral(" ") + property.objectId());
}

void SimilarListingTableViewCell::cachePropertyImage(Property& property)
{
    if (!imgView)
        return;
    const QImage placeholder = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
    imgView->setImage(placeholder);
    if (property.mainImgURL)
        ImageViewExtension::sd_setImageWithURLWithFade(imgView, *property.mainImgURL, placeholder, false, 0);
}

void SimilarListingTableViewCell::addStatusRibbon(Property& property)
{
    const ListingStatusCode status = property.shownStatus();
    const std::optional<QString> label = status.labelText();
    const std::optional<QString> text = label ? std::optional<QString>(label->toUpper()) : std::nullopt;
    listingStatusLabel->setHidden(!text || text->isEmpty());
    listingStatusLabel->setListingStatusLabel(text, pillHeight, status.textColor(), status.backgroundColor());
    listingStatusLabel->updateSizeConstraints();
    listingStatusLabel->setAccessibilityIdentifier(
        QStringLiteral("Listing Status: ") + status.accessibilityIdentifier() + QStringLiteral(" ")
        + property.objectId());
    markAccessible(listingStatusLabel);
}
