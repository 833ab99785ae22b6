/*
 * Moves an alert on and off the screen. AlertTransition is asked for a presentation controller and
 * for an animator for each direction; animateTransition() then sets the starting values and gives
 * the end values to animate(), which runs them on a spring. Its three paths all lead to
 * completeTransition(), either at once or from the spring's completion, since the transition
 * counts as running until that call.
 */
#include "Veltmoor/Alerts/AlertTransition.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/AlertPresentationController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

#include <QPointer>

double AnimationController::transitionDuration(const platform::TransitionContext& context) const
{
    Q_UNUSED(context);
    return duration;
}

void AnimationController::animateTransition(platform::TransitionContext& context)
{
    platform::ViewController* from = context.fromViewController();
    platform::ViewController* to = context.toViewController();
    platform::View* fromView = from ? from->viewIfLoaded() : nullptr;
    platform::View* toView = to ? to->viewIfLoaded() : nullptr;
    platform::View* container = context.containerView();
    // A modal presentation always brings both screens and their views; should one be missing there is nothing
    // to animate, and the transition still has to end.
    if (!fromView || !toView || !container) {
        context.completeTransition(true);
        return;
    }

    // On the way in the view may already sit in the container, so it is added only when its parent
    // is another one.
    if (m_isPresentation && toView->parentWidget() != container)
        container->addSubview(toView);
    // The closures below run later, when the view may have been deleted; the QPointer then reads
    // null and they skip it.
    QPointer<platform::View> animated = m_isPresentation ? toView : fromView;
    animated->setFrame(context.presentedFrame());

    if (m_isPresentation) {
        // The starting values are set outside the animated closure, so the spring has something to
        // move from: scale 1.2 to 1, alpha 0 to 1.
        animated->setTransform(QTransform::fromScale(kInitialScale, kInitialScale));
        animated->setAlpha(0);
        animate(
            [animated] {
                if (!animated)
                    return;
                animated->setTransform(QTransform());
                animated->setAlpha(1);
            },
            context, [&context](bool finished) { context.completeTransition(finished); });
        return;
    }
    // The way out changes alpha alone. The view leaves the container before completeTransition()
    // reports the end.
    animate(
        [animated] {
            if (animated)
                animated->setAlpha(0);
        },
        context,
        [&context, animated](bool finished) {
            if (animated)
                animated->removeFromSuperview();
            context.completeTransition(finished);
        });
}

void AnimationController::animate(const std::function<void()>& animations, platform::TransitionContext& context,
    std::function<void(bool finished)> completion)
{
    // The length comes from transitionDuration(), so the time reported to the platform and the
    // time the spring runs cannot drift apart. The 0 after it is the delay.
    platform::animateSpring(transitionDuration(context), 0, kSpringDamping, kSpringVelocity,
        platform::AnimationOptions(), animations, std::move(completion));
}

platform::PresentationController* AlertTransition::presentationController(
    platform::ViewController* presented, platform::ViewController* presenting)
{
    // Anything but an AlertController gets null here, and no dimming presentation. Unlike the
    // animators, the new object is not kept in a member.
    auto* alert = qobject_cast<AlertController*>(presented);
    if (!alert)
        return nullptr;
    return new AlertPresentationController(alert, presenting);
}

platform::AnimatedTransitioning* AlertTransition::animationControllerForPresented(
    platform::ViewController* presented, platform::ViewController* presenting)
{
    Q_UNUSED(presented);
    Q_UNUSED(presenting);
    return handOut(m_presentingAnimator, true);
}

platform::AnimatedTransitioning* AlertTransition::animationControllerForDismissed(platform::ViewController* dismissed)
{
    Q_UNUSED(dismissed);
    return handOut(m_dismissingAnimator, false);
}

// Filling the slot destroys the previous animator of that direction, so the returned pointer is
// good until the next call for the same slot or the end of this object. For a sheet the slot stays
// as it was.
AnimationController* AlertTransition::handOut(std::unique_ptr<AnimationController>& slot, bool isPresentation)
{
    // Sheets keep the platform's own movement.
    if (m_alertStyle != AlertControllerStyle::alert)
        return nullptr;
    slot = std::make_unique<AnimationController>();
    slot->setIsPresentation(isPresentation);
    return slot.get();
}
