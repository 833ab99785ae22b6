#include "VeltmoorUI/Button/SubmitButton.h"

#include "VeltmoorUtils/Extension/UIFont.h"

SubmitButton::SubmitButton(QWidget* parent)
    : RoundButton(parent)
{
    SubmitButton::setupSubview();
}

SubmitButton::SubmitButton(const QRectF& frame, QWidget* parent)
    : RoundButton(frame, parent)
{
    SubmitButton::setupSubview();
}

void SubmitButton::setupSubview()
{
    RoundButton::setupSubview();
    setTitleFont(UIFont::semiBoldFont(13));
    setBorderWidth(0);
    setTitleColor(Qt::white, platform::ControlState::normal);
    setEnabled(false);
    setBackgroundColor(disabledBgColor());
}

void SubmitButton::enableButton(bool enable)
{
    setEnabled(enable);
    setBackgroundColor(enable ? enabledBgColor() : disabledBgColor());
}
