#include "Veltmoor/Search/ListingStatusCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace MultiSelect = Constants::Colors::SearchTableViewController::MultiSelectButton;

ListingStatusCollectionViewCell::ListingStatusCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    statusLabel = new platform::Label(contentView());
    statusLabel->setFont(Constants::Fonts::semiBold12Font());
    statusLabel->setTextAlignment(platform::TextAlignment::Center);
    underline = new platform::View(contentView());
    awakeFromNib();
}

void ListingStatusCollectionViewCell::awakeFromNib()
{
    addGestureRecognizer(new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::ended)
            cellTapped(&recognizer);
    }));
}

void ListingStatusCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double barHeight = 3;
    if (statusLabel)
        statusLabel->setFrame(QRectF(0, 0, bounds.width(), std::max(0.0, bounds.height() - barHeight)));
    if (underline)
        underline->setFrame(QRectF(0, bounds.height() - barHeight, bounds.width(), barHeight));
}

void ListingStatusCollectionViewCell::setUpAppearance(VisibleListingStatus forStatus, bool inState)
{
    if (underline)
        underline->setAccessibilityIdentifier(forStatus.toString() + QStringLiteral("-Underline"));
    listingStatus = forStatus;
    if (statusLabel)
        statusLabel->setText(forStatus.toString().toUpper());
    setSelected(inState);
    if (inState)
        updateForSelected();
    else
        updateForDeselected();
}

void ListingStatusCollectionViewCell::cellTapped(platform::GestureRecognizer*)
{
    if (!listingStatus)
        return;
    const bool selected = !isSelected();
    setSelected(selected);
    if (selected)
        updateForSelected();
    else
        updateForDeselected();
    if (delegate)
        delegate->didSelectListingStatus(*listingStatus, selected);
}

void ListingStatusCollectionViewCell::updateForSelected()
{
    const std::optional<QString> text = listingStatus ? std::optional(listingStatus->toString()) : std::nullopt;
    if (statusLabel) {
        statusLabel->setTextColor(MultiSelect::selectedTextColor());
        UIViewExtension::setAccessibilityIdentifier(statusLabel, text, true);
    }
    if (underline)
        underline->setBackgroundColor(MultiSelect::selectedBackgroundColor());
}

void ListingStatusCollectionViewCell::updateForDeselected()
{
    const std::optional<QString> text = listingStatus ? std::optional(listingStatus->toString()) : std::nullopt;
    if (statusLabel) {
        statusLabel->setTextColor(MultiSelect::deselectedTextColor());
        UIViewExtension::setAccessibilityIdentifier(statusLabel, text, false);
    }
    if (underline)
        underline->setBackgroundColor(MultiSelect::deselectedBackgroundColor());
}
