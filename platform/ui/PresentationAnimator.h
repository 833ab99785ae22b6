#pragma once

#include <QObject>

#include <functional>

class QWidget;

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

// A screen that slides in or out takes no taps while it moves: by the time a tap arrives, what the finger
// aimed at has moved on and another view (another row of a list) stands under it. A slide marks the views
// it moves for its duration (the mark lapses by itself should the slide never end); the input dispatch drops
// a press on a marked view or inside one, and the rest of that press's sequence.
void markSliding(QWidget* view, double seconds);
void clearSliding(QWidget* view);
// Whether `widget` or one of its ancestors is sliding now.
bool isSliding(const QWidget* widget);

} // namespace platform::transitionTiming
