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

// A screen that fades in or out (a cross-dissolve, a sheet or an alert) still takes a press while it
// shows, and one aimed at what lies under a sheet that fades out lands on the sheet. A fade marks the
// view it fades for its duration (lapsing by itself like a slide's mark), so that a driver from outside
// can wait for it to end; presses are not dropped.
void markFading(QWidget* view, double seconds);
void clearFading(QWidget* view);
bool isFading(const QWidget* widget);

} // namespace platform::transitionTiming
