#include "Veltmoor/Search/BrokerageVisibilityCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace MultiSelect = Constants::Colors::SearchTableViewController::MultiSelectButton;

BrokerageVisibilityCell::BrokerageVisibilityCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    bgView = new platform::View(QRectF(0, 0, 335, 32), contentView());
    bgView->setBackgroundColor(Qt::white);
    auto makeToggle = [&](int tag, platform::Button*& button, platform::Label*& label) {
        label = new platform::Label(bgView);
        label->setFrame(QRectF(0, 0, 105, 32));
        label->setTextAlignment(platform::TextAlignment::Center);
        button = new platform::Button(platform::Button::Type::custom, bgView);
        button->setFrame(QRectF(0, 0, 105, 32));
        button->setTag(tag);
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { toggleSelection(static_cast<platform::Button*>(sender)); }, this);
    };
    makeToggle(0, brokerageInternalButton, brokerageInternalLabel);
    makeToggle(1, brokerageExternalButton, brokerageExternalLabel);
    makeToggle(2, nonBrokerageExternalButton, nonBrokerageExternalLabel);
    nonBrokerageExternalLabel->setText(QStringLiteral("Other Brokerages"));
    awakeFromNib();
}

void BrokerageVisibilityCell::awakeFromNib()
{
    BaseSearchTableViewCell::awakeFromNib();
    switches
        = { { brokerageInternalButton, brokerageInternalLabel }, { brokerageExternalButton, brokerageExternalLabel },
              { nonBrokerageExternalButton, nonBrokerageExternalLabel } };
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    const std::optional<QString> shortName
        = user && user->brokerage() ? user->brokerage()->shortName() : std::optional<QString>();
    const QString name = shortName ? *shortName : QStringLiteral("Brokerage");
    brokerageInternalLabel->setText(name + QStringLiteral(" Internal"));
    brokerageExternalLabel->setText(name + QStringLiteral(" Public"));
    for (platform::Label* label : switches) {
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.7);
        label->setCornerRadius(label->frame().height() / 2);
        label->setClipsToBounds(true);
        updateAccID(label, false);
    }
    viewSource = this;
}

void BrokerageVisibilityCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    const double width = (bgView->frame().width() - 20) / 3;
    int i = 0;
    for (platform::Button* button : { brokerageInternalButton, brokerageExternalButton, nonBrokerageExternalButton }) {
        const QRectF frame(i++ * (width + 10), 0, width, 32);
        button->setFrame(frame);
        switches.value(button)->setFrame(frame);
    }
}

void BrokerageVisibilityCell::paint(platform::Label* label, bool selected)
{
    label->setFont(Constants::Fonts::semiBold12Font());
    label->setTextColor(selected ? MultiSelect::selectedTextColor() : MultiSelect::deselectedTextColor());
    label->setBackgroundColor(
        selected ? MultiSelect::selectedBackgroundColor() : MultiSelect::deselectedBackgroundColor());
}

void BrokerageVisibilityCell::toggleSelection(platform::Button* sender)
{
    platform::Label* label = switches.value(sender);
    if (!label)
        return;
    const bool selected = !sender->isSelected();
    paint(label, selected);
    sender->setSelected(selected);
    updateAccID(label, selected);
}

void BrokerageVisibilityCell::resetButtons()
{
    for (auto it = switches.begin(); it != switches.end(); ++it) {
        paint(it.value(), false);
        it.key()->setSelected(false);
        updateAccID(it.value(), false);
    }
}

void BrokerageVisibilityCell::selectButton(platform::Button* button)
{
    platform::Label* label = switches.value(button);
    if (!label)
        return;
    paint(label, true);
    button->setSelected(true);
    updateAccID(label, true);
}

platform::Button* BrokerageVisibilityCell::buttonFor(SearchModel::BrokerageVisibility visibilityType) const
{
    switch (visibilityType) {
    case SearchModel::BrokerageVisibility::internalPrivate:
        return brokerageInternalButton;
    case SearchModel::BrokerageVisibility::internalPublic:
        return brokerageExternalButton;
    case SearchModel::BrokerageVisibility::external:
        break;
    }
    return nonBrokerageExternalButton;
}

void BrokerageVisibilityCell::updateAccID(platform::Label* label, bool isSelected)
{
    if (label->text().isEmpty())
        return;
    label->setAccessibilityIdentifier(
        QStringLiteral("brokerage: ") + (isSelected ? "selected" : "deselected") + QLatin1Char(' ') + label->text());
}
