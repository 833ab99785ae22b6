#include "Veltmoor/Search/ListingTypeCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

ListingTypeCollectionViewCell::ListingTypeCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    typeLabel = new platform::Label(contentView());
    typeLabel->setTextAlignment(platform::TextAlignment::Center);
    platform::AnchorLayout::pinEdges(typeLabel, contentView());
    awakeFromNib();
}

void ListingTypeCollectionViewCell::awakeFromNib()
{
    addGestureRecognizer(new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::ended)
            cellTapped(&recognizer);
    }));
}

void ListingTypeCollectionViewCell::setUpAppearance(ListingTypeClass forListingType, bool inState)
{
    listingType = forListingType;
    if (typeLabel)
        typeLabel->setText(forListingType.toString().toUpper());
    setSelected(inState);
    if (inState)
        updateForSelected();
    else
        updateForDeselected();
}

void ListingTypeCollectionViewCell::cellTapped(platform::GestureRecognizer*)
{
    if (isSelected() || !listingType)
        return;
    setSelected(true);
    updateForSelected();
    if (delegate)
        delegate->listingTypeCell(this, *listingType);
}

void ListingTypeCollectionViewCell::updateForSelected()
{
    const QColor brand = UIConstants::BaseColors::First();
    if (typeLabel) {
        if (listingType)
            typeLabel->setAccessibilityIdentifier(listingType->toString() + QStringLiteral("-selected"));
        typeLabel->setFont(Constants::Fonts::selectedButtonFont());
        typeLabel->setTextColor(brand);
    }
    QColor background = brand;
    background.setAlphaF(0.1f);
    setBackgroundColor(background);
    setSelected(true);
}

void ListingTypeCollectionViewCell::updateForDeselected()
{
    if (typeLabel) {
        if (listingType)
            typeLabel->setAccessibilityIdentifier(listingType->toString());
        typeLabel->setFont(Constants::Fonts::deselectedButtonFont());
        typeLabel->setTextColor(Constants::Colors::gray96());
    }
    setBackgroundColor(Qt::transparent);
    setSelected(false);
}
