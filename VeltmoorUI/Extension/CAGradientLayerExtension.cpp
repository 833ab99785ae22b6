/*
 * Builds a two-colour vertical gradient layer and hands it over in a shared pointer, keeping no
 * reference itself.
 */
#include "VeltmoorUI/Extension/CAGradientLayerExtension.h"

#include "platform/ui/GradientLayer.h"

namespace CAGradientLayerExtension {

std::shared_ptr<platform::GradientLayer> topDownGradient(
    const QColor& fromColor, const QColor& toColor, const QList<double>& locations)
{
    auto gradient = std::make_shared<platform::GradientLayer>();
    gradient->setColors({ fromColor, toColor });
    // Stops pair with the colours by position, so two are expected: { 0, 0.5 } reaches toColor
    // halfway down.
    gradient->setLocations(QList<qreal>(locations.begin(), locations.end()));
    // Both points share x = 1: the gradient runs straight down.
    gradient->setStartPoint(QPointF(1, 0));
    gradient->setEndPoint(QPointF(1, 1));
    return gradient;
}

} // namespace CAGradientLayerExtension
