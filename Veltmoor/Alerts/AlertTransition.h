#pragma once

#include "Veltmoor/Alerts/AlertControllerStyle.h"
#include "platform/ui/PresentationController.h"

#include <functional>
#include <memory>

// How an alert arrives: slightly enlarged and transparent, springing to its own size and full opacity.
inline constexpr double kInitialScale = 1.2;
// The spring's damping argument: heavily overdamped, so the alert settles without bouncing.
inline constexpr double kSpringDamping = 45.71;
inline constexpr double kSpringVelocity = 0;

// Animates an alert in (a spring from kInitialScale and transparent to its own size, opaque) or out (a fade at
// its size). Both directions take 0.404 s.
class AnimationController : public platform::AnimatedTransitioning
{
public:
    AnimationController() = default;

    bool isPresentation() const { return m_isPresentation; }
    void setIsPresentation(bool isPresentation) { m_isPresentation = isPresentation; }

    static constexpr double duration = 0.404;

    double transitionDuration(const platform::TransitionContext& context) const override;
    void animateTransition(platform::TransitionContext& context) override;
    void animate(const std::function<void()>& animations, platform::TransitionContext& context,
        std::function<void(bool finished)> completion);

private:
    bool m_isPresentation = false;
};

// Chooses how an alert controller comes and goes. Both styles get the dimming presentation; alerts get an
// AnimationController each way, while sheets keep the platform's slide from the bottom.
class AlertTransition : public platform::TransitioningDelegate
{
public:
    explicit AlertTransition(AlertControllerStyle alertStyle)
        : m_alertStyle(alertStyle)
    {
    }

    AlertControllerStyle alertStyle() const { return m_alertStyle; }

    platform::PresentationController* presentationController(
        platform::ViewController* presented, platform::ViewController* presenting) override;
    platform::AnimatedTransitioning* animationControllerForPresented(
        platform::ViewController* presented, platform::ViewController* presenting) override;
    platform::AnimatedTransitioning* animationControllerForDismissed(platform::ViewController* dismissed) override;

private:
    AnimationController* handOut(std::unique_ptr<AnimationController>& slot, bool isPresentation);

    AlertControllerStyle m_alertStyle;
    // The platform borrows the animators it is handed; each lives here until the next one of its direction
    // replaces it. A running animation holds nothing of its animator, so the replacement is always safe.
    std::unique_ptr<AnimationController> m_presentingAnimator;
    std::unique_ptr<AnimationController> m_dismissingAnimator;
};
