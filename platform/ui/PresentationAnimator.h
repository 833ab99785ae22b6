#pragma once

#include <QObject>

#include <functional>

namespace platform::transitionTiming {

// Screen transitions (slides, fades, dimming) and the keyboard run on the AnimationClock, so
// tests make them instant or step them by hand like every other animation.

// Calls `step` with the eased progress 0..1 over `seconds`, then `done`. Both are dropped when
// `context` is destroyed first. With a zero duration or an instant clock, step(1) runs at
// once and `done` on the clock's next flush.
void animate(double seconds, QObject* context, std::function<void(double progress)> step, std::function<void()> done);

// Runs `work` after `seconds` on the animation clock (on its next flush when instant or zero),
// unless `context` dies first.
void after(double seconds, QObject* context, std::function<void()> work);

} // namespace platform::transitionTiming
