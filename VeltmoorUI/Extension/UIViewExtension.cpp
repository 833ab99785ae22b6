#include "VeltmoorUI/Extension/UIViewExtension.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace UIViewExtension {

double rotation(const platform::View* view)
{
    if (!view)
        return 0;
    const QTransform t = view->transform();
    return std::atan2(t.m12(), t.m11()) * 180.0 / std::numbers::pi;
}

void rotate(platform::View* view, double degrees)
{
    if (!view)
        return;
    // Angles a full turn apart stand the same way.
    double difference = std::fmod(std::fabs(rotation(view) - degrees), 360.0);
    difference = std::min(difference, 360.0 - difference);
    if (difference < 0.1)
        return;
    QPointer<platform::View> target(view);
    platform::animate(panelRevealAnimationSpeed, [target, degrees] {
        if (!target)
            return;
        target->setTransform(degrees == 0 ? QTransform() : QTransform(target->transform()).rotate(degrees));
    });
}

} // namespace UIViewExtension
