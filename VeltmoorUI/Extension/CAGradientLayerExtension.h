#pragma once

#include <QColor>
#include <QList>

#include <memory>

namespace platform {
class GradientLayer;
}

// Gradient layers the kit's backgrounds are made of.
namespace CAGradientLayerExtension {

// A new gradient running straight down the layer, `fromColor` at the top, with the given stops; its
// frame is the caller's to set.
std::shared_ptr<platform::GradientLayer> topDownGradient(
    const QColor& fromColor, const QColor& toColor, const QList<double>& locations = { 0, 1 });

} // namespace CAGradientLayerExtension
