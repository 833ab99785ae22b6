#pragma once

#include "Veltmoor/Alerts/AlertControllerStyle.h"
#include "Veltmoor/Alerts/VisualStyle.h"

// The app's own alert look: grey buttons with white titles in the kerned book face, no lines between them.
class VLVisualStyle : public VisualStyle
{
public:
    explicit VLVisualStyle(AlertControllerStyle alertStyle);

    AlertControllerStyle alertStyle() const { return m_alertStyle; }

    double width() const override;
    double cornerRadius() const override { return 0; }
    QColor actionViewSeparatorColor() const override;
    double actionViewSeparatorThickness() const override { return 0; }
    QColor actionBackgroundColorforAction(const AlertAction* action) const override;
    QColor textColor(const AlertAction* action) const override;
    platform::EdgeInsets margins() const override;
    QSizeF actionViewSize() const override;
    QFont font(const AlertAction* action) const override;

private:
    AlertControllerStyle m_alertStyle;
};
