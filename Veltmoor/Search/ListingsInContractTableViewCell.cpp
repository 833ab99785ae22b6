#include "Veltmoor/Search/ListingsInContractTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"

namespace {

void tick(platform::Button* button, bool ticked)
{
    if (!button)
        return;
    button->setSelected(ticked);
    button->setTintColor(ticked ? UIConstants::BaseColors::First() : Constants::Colors::alabasterColor());
}

} // namespace

ListingsInContractTableViewCell::ListingsInContractTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    excludeButton = new platform::Button(QStringLiteral("EXCLUDE"), platform::Button::Type::custom, contentView());
    includeButton = new platform::Button(QStringLiteral("INCLUDE"), platform::Button::Type::custom, contentView());
    for (platform::Button* button : { excludeButton.data(), includeButton.data() }) {
        button->setTitleFont(Constants::Fonts::semiBold12Font());
        button->setTitleColor(Constants::Colors::gray96());
        button->addTarget(platform::ControlEvent::touchUpInside, [this, button](platform::Control*) { buttonTapped(button); }, this);
    }
    awakeFromNib();
}

void ListingsInContractTableViewCell::awakeFromNib()
{
    // Template images, so that the tint colours the box.
    const std::optional<QImage> unchecked = UIImage::named(QStringLiteral("contract_button_unchecked"));
    const std::optional<QImage> checked = UIImage::named(QStringLiteral("contract_button_checked"));
    for (platform::Button* button : { excludeButton.data(), includeButton.data() }) {
        if (!button)
            continue;
        button->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        if (unchecked)
            button->setImage(*unchecked, platform::ControlState::normal);
        if (checked)
            button->setImage(*checked, platform::ControlState::selected);
    }
}

void ListingsInContractTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double half = bounds.width() / 2;
    if (excludeButton)
        excludeButton->setFrame(QRectF(0, 0, half, bounds.height()));
    if (includeButton)
        includeButton->setFrame(QRectF(half, 0, half, bounds.height()));
}

void ListingsInContractTableViewCell::buttonTapped(platform::Button* sender)
{
    const bool exclude = sender && sender == excludeButton;
    tick(excludeButton, exclude);
    tick(includeButton, !exclude);
}
