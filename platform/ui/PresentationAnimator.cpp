/*
 * Runs timed work on the AnimationClock and remembers which widgets are sliding or fading at the
 * moment. An animation keeps its state in a shared record that its ticker holds until it finishes
 * or its context dies. Slides and fades use two separate lists with the same helpers: a mark
 * stores an end time, and expired marks are dropped when the list is next queried.
 */
#include "platform/ui/PresentationAnimator.h"

#include "platform/ui/AnimationClock.h"

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform::transitionTiming {

void animate(double seconds, QObject* context, std::function<void(double)> step, std::function<void()> done)
{
    if (AnimationClock::isInstant() || seconds <= 0) {
        if (step)
            step(1.0);
        if (done)
            AnimationClock::post(std::move(done), context);
        return;
    }
    struct Run
    {
        QPointer<QObject> context;
        // A null QPointer alone cannot tell a context that was never given from one that was
        // destroyed.
        bool hasContext = false;
        std::function<void(double)> step;
        std::function<void()> done;
        double start = 0;
        double durationMs = 0;
        AnimationClock::Id ticker = 0;
        bool finished = false;
    };
    // Shared with the ticker, which outlives this call and reads its own id from here, as the id
    // is known only once addTicker returns.
    auto run = std::make_shared<Run>();
    run->context = context;
    run->hasContext = context != nullptr;
    run->step = std::move(step);
    run->done = std::move(done);
    run->start = AnimationClock::now();
    run->durationMs = seconds * 1000.0;
    const QEasingCurve curve(QEasingCurve::InOutQuad);
    run->ticker = AnimationClock::addTicker([run, curve](double now) {
        if (run->finished)
            return;
        if (run->hasContext && !run->context) {
            run->finished = true;
            AnimationClock::removeTicker(run->ticker);
            return;
        }
        // With 0.4 seconds, 100 ms in gives 0.25 linear and 0.125 eased; a late tick is clamped,
        // so the last step gets exactly 1.
        const double linear = std::clamp((now - run->start) / run->durationMs, 0.0, 1.0);
        if (run->step)
            run->step(curve.valueForProgress(linear));
        if (linear >= 1.0) {
            // The ticker is retired before done runs, so done can start another animation without
            // this one stepping again.
            run->finished = true;
            AnimationClock::removeTicker(run->ticker);
            if (run->done)
                run->done();
        }
    });
}

void after(double seconds, QObject* context, std::function<void()> work)
{
    if (AnimationClock::isInstant() || seconds <= 0) {
        AnimationClock::post(std::move(work), context);
        return;
    }
    AnimationClock::schedule(seconds * 1000.0, std::move(work), context);
}

namespace {

struct SlidingMark
{
    QPointer<QWidget> view;
    double untilMs = 0;
};

QList<SlidingMark>& slidingMarks()
{
    static QList<SlidingMark> marks;
    return marks;
}

QList<SlidingMark>& fadingMarks()
{
    static QList<SlidingMark> marks;
    return marks;
}

void mark(QList<SlidingMark>& marks, QWidget* view, double seconds)
{
    if (!view || AnimationClock::isInstant() || seconds <= 0)
        return;
    // A view has at most one mark per list: a new one replaces the old, even if it ends sooner.
    marks.removeIf([view](const SlidingMark& mark) { return !mark.view || mark.view == view; });
    marks.append({ view, AnimationClock::now() + seconds * 1000.0 });
}

bool isMarked(QList<SlidingMark>& marks, const QWidget* widget)
{
    if (marks.isEmpty() || !widget)
        return false;
    const double now = AnimationClock::now();
    // A mark set at 1000 ms for 0.35 seconds no longer counts from 1350 ms on.
    marks.removeIf([now](const SlidingMark& mark) { return !mark.view || now >= mark.untilMs; });
    for (const SlidingMark& mark : std::as_const(marks)) {
        // Qt's isAncestorOf stops at window borders, so a separate window parented to a marked
        // view does not count as inside it.
        if (mark.view == widget || mark.view->isAncestorOf(widget))
            return true;
    }
    return false;
}

} // namespace

void markSliding(QWidget* view, double seconds)
{
    mark(slidingMarks(), view, seconds);
}

void clearSliding(QWidget* view)
{
    QList<SlidingMark>& marks = slidingMarks();
    marks.removeIf([view](const SlidingMark& mark) { return !mark.view || mark.view == view; });
}

bool isSliding(const QWidget* widget)
{
    return isMarked(slidingMarks(), widget);
}

void markFading(QWidget* view, double seconds)
{
    mark(fadingMarks(), view, seconds);
}

void clearFading(QWidget* view)
{
    QList<SlidingMark>& marks = fadingMarks();
    // Leaves a slide mark on the same view in place.
    marks.removeIf([view](const SlidingMark& mark) { return !mark.view || mark.view == view; });
}

bool isFading(const QWidget* widget)
{
    return isMarked(fadingMarks(), widget);
}

} // namespace platform::transitionTiming
