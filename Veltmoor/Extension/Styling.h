#pragma once

#include "platform/core/AttributedString.h"

#include <QColor>
#include <QPointF>

#include <memory>

namespace platform {
class ShapeLayer;
}

// Ready-made text attributes and a circle layer in the app's look.
namespace StylingExtension {

// A new shape layer whose path is a full circle; fill and stroke are left to the caller.
std::unique_ptr<platform::ShapeLayer> circleShapeLayer(const QPointF& at, double radius);

// Foreground colour and font only.
platform::TextAttributes semiBoldAttributes(double size = 12, const QColor& color = QColor());
platform::TextAttributes globerRegularAttributes(double size = 10);
platform::TextAttributes globerSemiBoldAttributes(double size = 12);

} // namespace StylingExtension
