#pragma once

#include "platform/core/AttributedString.h"

#include <QColor>
#include <QPointF>

#include <memory>

#include "platform/ui/Appearance.h"

#include <QFont>

#include <functional>

namespace platform {
class BarButtonItem;
class Button;
class SegmentedControl;
class ShapeLayer;
} // namespace platform

class QWidget;

// Ready-made text attributes and a circle layer in the app's look.
namespace StylingExtension {

// A new shape layer whose path is a full circle; fill and stroke are left to the caller.
std::unique_ptr<platform::ShapeLayer> circleShapeLayer(const QPointF& at, double radius);

// Foreground colour and font only.
platform::TextAttributes semiBoldAttributes(double size = 12, const QColor& color = QColor());
platform::TextAttributes globerRegularAttributes(double size = 10);
platform::TextAttributes globerSemiBoldAttributes(double size = 12);

} // namespace StylingExtension

// Borderless segmented controls: flat one-pixel backgrounds and dividers, so the selected
// segment is a solid block of the tint colour on the background colour.
namespace SegmentedControlExtension {

// White 14-point titles on grey, the selected title in teal on a white block.
void styleGrayWithGreenSelection(platform::SegmentedControl* control);
// White spaced-out titles, the selected one bolder, on black.
void styleBlackWithGreenSelection(platform::SegmentedControl* control);
// Needs the control's background colour to be set.
void removeBorders(platform::SegmentedControl* control);

} // namespace SegmentedControlExtension

// Title attributes of bar buttons; each call replaces what was set for that state.
namespace BarButtonItemExtension {

// The book face at 12 points for the normal and selected states; nothing when the face is missing.
void setRightBarButtonAttributes(platform::BarButtonItem* item);
void setTitleColor(platform::BarButtonItem* item, const QColor& color);
void setTitleFont(platform::BarButtonItem* item, const QFont& font);
void setTitleFont(platform::BarButtonItem* item, const QFont& font, const QColor& textColor,
    platform::ControlState state = platform::ControlState::normal);

} // namespace BarButtonItemExtension

namespace ButtonExtension {

// A 60 by 25 pill-bordered "SAVE" button; `buttonClosure` runs on it (to add the action) before
// it is returned.
platform::Button* saveButton(const std::function<void(platform::Button*)>& buttonClosure, QWidget* parent = nullptr);

} // namespace ButtonExtension
