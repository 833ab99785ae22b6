#include "Veltmoor/Alerts/VisualStyle.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"

double VisualStyle::actionViewSeparatorThickness() const
{
    const double scale = platform::Device::current().scale();
    return scale > 0 ? 1.0 / scale : 1.0;
}

QColor VisualStyle::textColor(const AlertAction* action) const
{
    if (action && action->style() == AlertActionStyle::destructive)
        return QColor(255, 59, 48);
    return platform::View::defaultTintColor();
}

QFont VisualStyle::textFieldFont() const
{
    return UIFont::systemFont(13, QFont::Normal);
}
