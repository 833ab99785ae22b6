#include "VeltmoorUI/Button/RoundButton.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"

RoundButton::RoundButton(QWidget* parent)
    : platform::Button(platform::Button::Type::custom, parent)
{
    RoundButton::setupSubview();
}

RoundButton::RoundButton(const QRectF& frame, QWidget* parent)
    : RoundButton(parent)
{
    setFrame(frame);
    RoundButton::setupSubview();
}

void RoundButton::setupSubview()
{
    setCornerRadius(frame().height() / 2);
    setBorderWidth(1);
    setClipsToBounds(true);
    setBorderColor(UIColor::lightGray205());
    setTitleFont(UIFont::semiBoldGloberFont(13));
    setTitleColor(UIColor::gray96(), platform::ControlState::normal);
}

void RoundButton::setTitle(const QString& title)
{
    platform::Button::setTitle(title, platform::ControlState::normal);
}

void RoundButton::setButtonSelected(bool selected)
{
    const QColor color = selected ? UIColor::tradewindLight() : UIColor::lightGray205();
    setBorderColor(color);
    setTitleColor(selected ? UIColor::tradewindLight() : UIColor::gray96(), platform::ControlState::normal);
}

void RoundButton::layoutSubviews()
{
    platform::Button::layoutSubviews();
    setCornerRadius(frame().height() / 2);
    setClipsToBounds(true);
    setBorderWidth(ownBorderWidth());
}
