#pragma once

#include "VeltmoorUI/Button/RoundButton.h"

#include <QColor>

// The dark pill that closes a wizard step: borderless, white title, on translucent black that is
// lighter while the step cannot be applied. A new one starts disabled.
class SubmitButton : public RoundButton
{
    Q_OBJECT

public:
    static QColor enabledBgColor() { return QColor::fromRgbF(0, 0, 0, 0.75); }
    static QColor disabledBgColor() { return QColor::fromRgbF(0, 0, 0, 0.25); }

    explicit SubmitButton(QWidget* parent = nullptr);
    explicit SubmitButton(const QRectF& frame, QWidget* parent = nullptr);

    void setupSubview() override;
    void enableButton(bool enable);

protected:
    double ownBorderWidth() const override { return 0; }
};
