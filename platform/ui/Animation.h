#pragma once

#include "platform/ui/LayerAnimation.h"
#include "platform/ui/View.h"

#include <functional>

namespace platform {

enum class TransitionStyle { none, crossDissolve, flipFromLeft, flipFromRight, flipFromTop, flipFromBottom };

struct AnimationOptions
{
    AnimationCurve curve = AnimationCurve::easeInOut;
    bool repeat = false; // forever
    bool autoreverse = false;
    bool allowUserInteraction = false;
    // Animations always start from what is on screen; kept so callers can say what they mean.
    bool beginFromCurrentState = false;
    TransitionStyle transition = TransitionStyle::none;

    // The raw curve number keyboard notifications carry (0 ease-in-out, 1 ease-in, 2 ease-out, 3 linear, 7 keyboard).
    static AnimationOptions fromCurveValue(int raw);
};

using AnimationCompletion = std::function<void(bool finished)>;

// Runs `changes` now and animates what they changed on views (frame, alpha, background colour, transform, tint
// and border colour, corner radius; layout-constant changes become frame changes when `changes` calls
// layoutIfNeeded) from the values on screen to the new ones. Durations are in seconds. The completion runs
// once all animated values arrived (finished=true) or one of them was taken over by a newer animation or set
// directly (finished=false); it never runs inside this call.
void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion = {});
void animate(double duration, double delay, const AnimationOptions& options, const std::function<void()>& changes,
    AnimationCompletion completion = {});

// As animate, along a damped spring: damping ratio 0…1 (1 = no overshoot), initial velocity in whole distances
// per second.
void animateSpring(double duration, double delay, double damping, double initialVelocity,
    const AnimationOptions& options, const std::function<void()>& changes, AnimationCompletion completion = {});

// Keyframes: inside `keyframes`, each addKeyframe call gives a part of the whole duration (relative start and
// length, 0…1) in which its changes happen; a value rests between its keyframes.
void animateKeyframes(double duration, double delay, const AnimationOptions& options,
    const std::function<void()>& keyframes, AnimationCompletion completion = {});
void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& changes);

// Replaces what `view` shows by the result of `changes` with a transition (cross-dissolve or flip), drawn from
// snapshots over the view.
void transition(View* view, double duration, const AnimationOptions& options, const std::function<void()>& changes,
    AnimationCompletion completion = {});

// Stops the view's running animations, leaving the target values on screen (their completions get false).
void removeAllAnimations(View* view);
bool isAnimating(const View* view, AnimatableProperty property);
// Whether an animation that comes to an end (not one that repeats forever, such as a spinner's) moves,
// turns or fades `widget` or a view it lies in, or is about to after its delay: what stands under a point
// now is not what will stand there.
bool isMoving(const QWidget* widget);
// Whether everything isMoving finds for `widget` changes an opacity and nothing else (its own, or that of a
// view it lies in, such as a backdrop fading in with the modal on it): it stands in its place, whole, and
// takes input; only how much of it shows still changes.
bool isOnlyFading(const QWidget* widget);

namespace detail {
// Called by View setters before a value changes: records it inside an animation block, and otherwise stops a
// running animation of that property.
void willChange(View* view, AnimatableProperty property);
bool isRecording();
void viewDestroyed(View* view);
} // namespace detail

} // namespace platform
