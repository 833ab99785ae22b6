/*
 * Builds and runs a row of three home-type toggles, each a button paired with a label. A tap goes
 * to toggleSelection, while selectButton and resetButtons set the same state from code. All three
 * keep the selected flag, the border and the label colour in step, so changing a button's flag
 * directly would leave its look behind. No one is notified of a change; an owner reads the
 * buttons.
 */
#include "Veltmoor/Search/TypeOfHomeCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

// Shared by taps and by selection from code, so that a chosen button looks the same either way.
constexpr double borderThickness = 2;

} // namespace

TypeOfHomeCell::TypeOfHomeCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    // Holds the addresses of the members, not their values, so that the loop can store each new
    // control in its member. The order must match `titles`, because both lists are read with the
    // same index.
    const QList<std::pair<QPointer<platform::Button>*, QPointer<platform::Label>*>> pairs {
        { &coopButton, &coopButonTitleLabel },
        { &condopButton, &condopButtonTitleLabel },
        { &townhouseButton, &townhouseButtonTitleLabel },
    };
    const QStringList titles { QStringLiteral("CO-OP"), QStringLiteral("CONDOP"), QStringLiteral("TOWNHOUSE") };
    for (int i = 0; i < pairs.size(); ++i) {
        auto* button = new platform::Button(platform::Button::Type::custom, contentView());
        button->setAccessibilityIdentifier(titles.at(i));
        button->setBackgroundColor(Constants::Colors::gray249());
        // The handler captures its own button, so one function serves all three without having to
        // look up which was tapped.
        button->addTarget(platform::ControlEvent::touchUpInside, [this, button](platform::Control*) { toggleSelection(button); }, this);
        auto* label = new platform::Label(titles.at(i), contentView());
        label->setFont(Constants::Fonts::semiBold12Font());
        label->setTextColor(Qt::black);
        *pairs.at(i).first = button;
        *pairs.at(i).second = label;
    }
}

void TypeOfHomeCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // At a width of 330 each column is 110 wide. With a box of 24, the first box runs from 8 to 32
    // and its label from 40 to 102, which leaves 8 before the next column.
    const double column = bounds.width() / 3;
    const QList<std::pair<platform::Button*, platform::Label*>> pairs { { coopButton, coopButonTitleLabel },
        { condopButton, condopButtonTitleLabel }, { townhouseButton, townhouseButtonTitleLabel } };
    for (int i = 0; i < pairs.size(); ++i) {
        const QRectF slot(i * column, 0, column, bounds.height());
        // A square box with its label to the right of it.
        const double side = std::min(24.0, bounds.height());
        if (auto* button = pairs.at(i).first)
            button->setFrame(QRectF(slot.x() + 8, (bounds.height() - side) / 2, side, side));
        // In a very narrow column the width left for the label would be negative; it is held at
        // zero.
        if (auto* label = pairs.at(i).second)
            label->setFrame(QRectF(slot.x() + 16 + side, 0, std::max(0.0, column - 24 - side), bounds.height()));
    }
}

void TypeOfHomeCell::toggleSelection(platform::Button* sender)
{
    if (!sender)
        return;
    // The flag still has its old value here and is flipped only in the last statement. Flipping it
    // earlier would select the wrong branch.
    if (sender->isSelected()) {
        colorAssociatedLabelOfButton(sender, false);
        UIViewExtension::removeBorder(sender);
    } else {
        colorAssociatedLabelOfButton(sender, true);
        UIViewExtension::addBottomBorderWithColor(sender, UIConstants::BaseColors::First(), borderThickness);
    }
    sender->setSelected(!sender->isSelected());
}

// Unlike toggleSelection, this ends with the button chosen whatever its state was, which suits
// restoring a stored choice. A null button is ignored.
void TypeOfHomeCell::selectButton(platform::Button* button)
{
    if (!button)
        return;
    colorAssociatedLabelOfButton(button, true);
    UIViewExtension::addBottomBorderWithColor(button, UIConstants::BaseColors::First(), borderThickness);
    button->setSelected(true);
}

void TypeOfHomeCell::resetButtons()
{
    // The members are guarded pointers and may be null, so each is tested before use.
    for (platform::Button* button : { coopButton.data(), condopButton.data(), townhouseButton.data() }) {
        if (!button)
            continue;
        button->setSelected(false);
        colorAssociatedLabelOfButton(button, false);
        UIViewExtension::removeBorder(button);
    }
    for (platform::Label* label :
        { coopButonTitleLabel.data(), condopButtonTitleLabel.data(), townhouseButtonTitleLabel.data() }) {
        if (label)
            label->setTextColor(Qt::black);
    }
}

void TypeOfHomeCell::colorAssociatedLabelOfButton(platform::Button* button, bool shouldColor)
{
    if (!button)
        return;
    const QColor color = shouldColor ? UIConstants::BaseColors::First() : QColor(Qt::black);
    platform::Label* label = nullptr;
    // The pairing goes by the identity of the button, not by its title or position. A further
    // button needs its own branch here, or its label would never change colour.
    if (button == coopButton)
        label = coopButonTitleLabel;
    else if (button == condopButton)
        label = condopButtonTitleLabel;
    else if (button == townhouseButton)
        label = townhouseButtonTitleLabel;
    if (label)
        label->setTextColor(color);
}
