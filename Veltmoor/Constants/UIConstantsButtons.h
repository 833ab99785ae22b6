#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QColor>
#include <QRectF>

#include <optional>

class CircleButton;

// The round action buttons at the bottom of lists and forms, and the sort button derived
// from them.
namespace UIConstants {

namespace FloatingButton {
inline constexpr double ContainerHeight = 46;
inline constexpr double DistanceToBottom = 8;
inline constexpr double Height = 36;
inline constexpr double Radius = Height / 2;
inline constexpr double FontSize = 17;
extern const Stored<QColor> IconColor;
extern const Stored<QColor> BackgroundColor;

// 0.85 of the frame's width; without one, of the screen (phone) or the inspector pane (tablet).
double Width(const std::optional<QRectF>& inFrame = std::nullopt);
void Setup(CircleButton* button);
} // namespace FloatingButton

namespace SortButton {
inline constexpr double Height = FloatingButton::Height;
extern const Stored<QColor> IconColor;
extern const Stored<QColor> BackgroundColor;
inline constexpr double DistanceToTop = FloatingButton::ContainerHeight / 2;

void Setup(CircleButton* button);
// Centred horizontally in the host frame, centred in the top strip.
QRectF InitialFrame(const QRectF& forFrame);
// The same, moved up out of sight.
QRectF FinalFrame(const QRectF& forFrame);
// A new styled button at the initial frame; the caller owns it.
CircleButton* SetupForFrame(const QRectF& frame);
} // namespace SortButton

} // namespace UIConstants
