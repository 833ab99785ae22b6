#pragma once

#include "platform/ui/CoachMarksController.h"

#include <QRectF>

#include <optional>

namespace utils {

// A horizontal margin that keeps a hint over a mark near the container's left or right edge: none for a mark
// without a cut-out. With b the cut-out's bounds and m the mark's margin, b's left − 12 when m is more than that;
// then the container's width − b's right − 12 when b's right + 12 passes the width − m, which wins. None when
// neither holds. Changes nothing itself.
std::optional<double> hotizontalMarginAdjustmentForCoachmark(
    const platform::CoachMark& coachMark, const QRectF& forContainerFrame);

// The placing every screen's hints share: the margin above when it applies, the body 6 points from the
// cut-out and its arrow against it.
void placeHintOfCoachmark(platform::CoachMark& coachMark, const QRectF& forContainerFrame);

} // namespace utils
