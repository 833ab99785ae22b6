/*
 * Turns the bounds of a mark's cut-out into a horizontal margin, and writes that margin and two
 * fixed gaps into the mark it is handed.
 */
#include "Veltmoor/Constants/CoachmarkMarginAdjustment.h"

namespace utils {

std::optional<double> hotizontalMarginAdjustmentForCoachmark(
    const platform::CoachMark& coachMark, const QRectF& forContainerFrame)
{
    if (!coachMark.cutoutPath)
        return std::nullopt;
    const QRectF bounds = coachMark.cutoutPath->boundingRect();
    const double margin = coachMark.horizontalMargin;
    std::optional<double> proposal;
    if (margin > bounds.left() - 12)
        proposal = bounds.left() - 12;
    // Tested last, so it replaces a left-edge proposal. With width 320, margin 20 and right edge
    // 290, 302 passes 300 and gives 18.
    if (bounds.right() + 12 > forContainerFrame.width() - margin)
        proposal = forContainerFrame.width() - bounds.right() - 12;
    return proposal;
}

void placeHintOfCoachmark(platform::CoachMark& coachMark, const QRectF& forContainerFrame)
{
    if (const auto margin = hotizontalMarginAdjustmentForCoachmark(coachMark, forContainerFrame))
        coachMark.horizontalMargin = *margin;
    coachMark.gapBetweenCoachMarkAndCutoutPath = 6;
    coachMark.gapBetweenBodyAndArrow = 0;
}

} // namespace utils
