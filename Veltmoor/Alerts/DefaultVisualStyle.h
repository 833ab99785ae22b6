#pragma once

#include "Veltmoor/Alerts/AlertControllerStyle.h"
#include "Veltmoor/Alerts/VisualStyle.h"

// The look an alert takes when nobody gives it one: the system font, black preferred buttons.
class DefaultVisualStyle : public VisualStyle
{
public:
    explicit DefaultVisualStyle(AlertControllerStyle alertStyle);

    AlertControllerStyle alertStyle() const { return m_alertStyle; }

    double width() const override;
    double cornerRadius() const override { return 0; }
    QColor actionViewSeparatorColor() const override;
    double actionViewSeparatorThickness() const override;
    QColor actionBackgroundColorforAction(const AlertAction* action) const override;
    QColor textColor(const AlertAction* action) const override;
    platform::EdgeInsets margins() const override;
    QSizeF actionViewSize() const override;
    QFont font(const AlertAction* action) const override;

    // Shared by both styles of the app: they differ only in width, button size, grey and face.
    static platform::EdgeInsets marginsFor(AlertControllerStyle style);
    static QColor grey(double white) { return QColor::fromRgbF(white, white, white, 1); }

private:
    AlertControllerStyle m_alertStyle;
};
