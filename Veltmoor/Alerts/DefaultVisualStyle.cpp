/*
 * Supplies the fallback sizes, colours and fonts of an alert. Measurements depend on the alert
 * style given at construction, button backgrounds on the action asked about.
 */
#include "Veltmoor/Alerts/DefaultVisualStyle.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Device.h"

DefaultVisualStyle::DefaultVisualStyle(AlertControllerStyle alertStyle)
    : m_alertStyle(alertStyle)
{
}

double DefaultVisualStyle::width() const
{
    return m_alertStyle == AlertControllerStyle::alert ? 270 : 1;
}

QColor DefaultVisualStyle::actionViewSeparatorColor() const
{
    return grey(0.97647);
}

double DefaultVisualStyle::actionViewSeparatorThickness() const
{
    const double scale = platform::Device::current().scale();
    // Divided by the screen scale, the line is 1.5 thick at scale 2 and 1 at scale 3. A scale of
    // zero or less would break the division, so 3 is used as it is.
    return scale > 0 ? 3.0 / scale : 3.0;
}

QColor DefaultVisualStyle::actionBackgroundColorforAction(const AlertAction* action) const
{
    // The action may be null; it then falls through to the dark grey at the end, as does any style
    // not tested here.
    if (action && action->style() == AlertActionStyle::destructive)
        return grey(0.7451);
    if (action && action->style() == AlertActionStyle::normal)
        return QColor(Qt::black);
    return grey(0.21176);
}

QColor DefaultVisualStyle::textColor(const AlertAction*) const
{
    return QColor(Qt::white);
}

platform::EdgeInsets DefaultVisualStyle::marginsFor(AlertControllerStyle style)
{
    // A sheet floats 10 points above the bottom edge: its bottom margin is negative on purpose.
    if (style == AlertControllerStyle::alert)
        return { 10, 0, 10, 0 };
    return { 30, 10, -10, 10 };
}

platform::EdgeInsets DefaultVisualStyle::margins() const
{
    return marginsFor(m_alertStyle);
}

QSizeF DefaultVisualStyle::actionViewSize() const
{
    return m_alertStyle == AlertControllerStyle::alert ? QSizeF(90, 44) : QSizeF(90, 57);
}

QFont DefaultVisualStyle::font(const AlertAction*) const
{
    return UIFont::systemFont(17, QFont::Normal);
}
