/*
 * Fades views out and in by their alpha and moves them by changing a layout constraint, then
 * animating the controller's layout pass. The moves do not touch the view itself: the constraint
 * callback gets its new constant at once, and the spring makes the resulting layout visible. Each
 * spring starts a quarter of a fade after its delay, so fade and movement overlap.
 */
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"

#include "Veltmoor/Constants/UIConstants.h"

#include "platform/ui/Animation.h"

#include <QPointer>

// The staggered fades and springs that send the chart-class header and buttons away and bring them back.

namespace {

double fadeDuration()
{
    return UIConstants::Analytics::EntranceAnimation::FadeDuation.value();
}

double positionDuration()
{
    return UIConstants::Analytics::EntranceAnimation::PositionDuration.value();
}

} // namespace

void MarketReportsMainViewController::fadeOutAnimationFor(
    platform::View* view, double withDelay, std::function<void()> completion)
{
    // The animation blocks hold a QPointer, which turns null when the view is destroyed, so a
    // block that runs late skips a dead view.
    QPointer<platform::View> target(view);
    platform::animate(fadeDuration(), withDelay, {}, [target] {
        if (target)
            target->setAlpha(0);
    }, [completion = std::move(completion)](bool) {
        if (completion)
            completion();
    });
}

void MarketReportsMainViewController::accelerateAnimationFor(platform::View*, double toPosition,
    const PositionConstraint& onConstraint, double withDelay, std::function<void()> completion)
{
    // The constant has to be set before the spring's block runs layoutIfNeeded(), or that pass
    // would have no new position to move to.
    if (onConstraint)
        onConstraint(toPosition);
    platform::AnimationOptions easeIn;
    easeIn.curve = platform::AnimationCurve::easeIn;
    QPointer<MarketReportsMainViewController> self(this);
    // With a delay of 1 and a fade of 0.4, the spring starts at 1 + 0.4 / 4 = 1.1.
    platform::animateSpring(2 * positionDuration(), withDelay + fadeDuration() / 4, 1.0, 0, easeIn, [self] {
        if (self)
            self->view()->layoutIfNeeded();
    }, [completion = std::move(completion)](bool) {
        if (completion)
            completion();
    });
}

void MarketReportsMainViewController::fadeInViewAndMoveToOriginalPosition(platform::View* view, double delay,
    const PositionConstraint& originalPositionConstraint, double finalConstraintConstant, double finalAlpha,
    std::function<void(bool)> completion)
{
    if (originalPositionConstraint)
        originalPositionConstraint(finalConstraintConstant);
    QPointer<platform::View> target(view);
    platform::animate(fadeDuration(), delay, {}, [target, finalAlpha] {
        if (target)
            target->setAlpha(finalAlpha);
    });
    platform::AnimationOptions easeOut;
    easeOut.curve = platform::AnimationCurve::easeOut;
    QPointer<MarketReportsMainViewController> self(this);
    // Damping 0.7 lets the view overshoot and settle, unlike the 1.0 used on the way out. The
    // completion hangs on this spring, not on the fade above.
    platform::animateSpring(positionDuration(), delay + fadeDuration() / 4, 0.7, 0, easeOut, [self] {
        if (!self)
            return;
        self->view()->setNeedsLayout();
        self->view()->layoutIfNeeded();
    }, [completion = std::move(completion)](bool finished) {
        if (completion)
            completion(finished);
    });
}

void MarketReportsMainViewController::fadeInViewAndMoveToOriginalPosition(platform::View* view, double delay,
    const PositionConstraint& originalPositionConstraint, double finalConstraintConstant,
    std::function<void(bool)> completion)
{
    fadeInViewAndMoveToOriginalPosition(
        view, delay, originalPositionConstraint, finalConstraintConstant, 0.75, std::move(completion));
}
