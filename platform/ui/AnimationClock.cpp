#include "platform/ui/AnimationClock.h"

#include "platform/ui/UiActivity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace platform {

namespace {
constexpr double frameMs = 1000.0 / 60.0;
}

struct AnimationClock::Private
{
    struct Timer
    {
        double due = 0;
        double interval = 0; // 0 = once
        std::function<void()> fn;
        QPointer<QObject> context;
        bool hasContext = false;
    };
    struct Posted
    {
        std::function<void()> fn;
        QPointer<QObject> context;
        bool hasContext = false;
    };

    Mode mode = Mode::realTime;
    QElapsedTimer elapsed;
    double offset = 0; // added to elapsed time in the real-time modes
    double manualNow = 0;
    double lastNow = 0;
    Id nextId = 1;
    std::map<Id, Timer> timers;
    // The timers by when they are due, then by when they were made: the next one is found at once (a
    // walk of every timer at each one scheduled made a screen that schedules many cost their square).
    std::set<std::pair<double, Id>> due;
    std::map<Id, std::function<void(double)>> tickers;

    void add(Id id, Timer timer)
    {
        due.emplace(timer.due, id);
        // What is still to come by itself, for the checks that a screen stands.
        if (timer.interval <= 0)
            UiActivity::onceScheduled(id, timer.due, timer.context.data());
        timers[id] = std::move(timer);
    }
    void remove(std::map<Id, Timer>::iterator it)
    {
        due.erase({ it->second.due, it->first });
        UiActivity::onceEnded(it->first);
        timers.erase(it);
    }
    std::vector<Posted> posted;
    bool flushQueued = false;
    QTimer driver;
};

AnimationClock::AnimationClock()
    : d(new Private)
{
    d->elapsed.start();
    d->driver.setSingleShot(true);
    d->driver.setTimerType(Qt::PreciseTimer);
    connect(&d->driver, &QTimer::timeout, this, &AnimationClock::onTimer);
}

AnimationClock& AnimationClock::shared()
{
    static AnimationClock* clock = new AnimationClock; // lives for the whole process
    return *clock;
}

AnimationClock::Mode AnimationClock::mode()
{
    return shared().d->mode;
}

void AnimationClock::setMode(Mode mode)
{
    auto& c = shared();
    double current = now();
    c.d->mode = mode;
    if (mode == Mode::manual)
        c.d->manualNow = std::ceil(current); // whole milliseconds, so hand-made steps add up exactly
    else
        c.d->offset = current - c.d->elapsed.nsecsElapsed() / 1e6;
    c.wake();
}

double AnimationClock::now()
{
    auto* d = shared().d;
    double t = d->mode == Mode::manual ? d->manualNow : d->elapsed.nsecsElapsed() / 1e6 + d->offset;
    d->lastNow = std::max(d->lastNow, t);
    return d->lastNow;
}

void AnimationClock::advance(double ms)
{
    auto& c = shared();
    if (c.d->mode != Mode::manual || !(ms >= 0))
        return;
    double target = c.d->manualNow + ms;
    c.fireDueTimers(target);
    c.d->manualNow = std::max(c.d->manualNow, target);
    c.tick();
    flush();
}

void AnimationClock::fireDueTimers(double upTo)
{
    for (;;) {
        if (d->due.empty() || d->due.begin()->first > upTo + 1e-6)
            return;
        const auto best = d->timers.find(d->due.begin()->second);
        Q_ASSERT(best != d->timers.end());
        Private::Timer timer = best->second;
        if (d->mode == Mode::manual)
            d->manualNow = std::max(d->manualNow, timer.due);
        if (timer.hasContext && !timer.context) {
            d->remove(best);
            continue;
        }
        if (timer.interval > 0) {
            d->due.erase({ best->second.due, best->first });
            best->second.due += timer.interval;
            d->due.emplace(best->second.due, best->first);
        } else {
            d->remove(best);
        }
        // Animations see the moment the timer fires, so a chained animation starts from the right state.
        tick();
        // What a frame called out to may have destroyed the timer's context.
        if (timer.hasContext && !timer.context)
            continue;
        if (timer.fn) {
            UiActivity::timerFired(timer.context);
            timer.fn();
        }
    }
}

AnimationClock::Id AnimationClock::schedule(double delayMs, std::function<void()> fn, QObject* context)
{
    auto& c = shared();
    Id id = c.d->nextId++;
    c.d->add(id,
        { now() + std::max(0.0, std::isfinite(delayMs) ? delayMs : 0.0), 0, std::move(fn), context,
            context != nullptr });
    c.wake();
    return id;
}

AnimationClock::Id AnimationClock::scheduleRepeating(double intervalMs, std::function<void()> fn, QObject* context)
{
    auto& c = shared();
    Id id = c.d->nextId++;
    double interval = std::isfinite(intervalMs) ? std::max(1.0, intervalMs) : 1.0;
    c.d->add(id, { now() + interval, interval, std::move(fn), context, context != nullptr });
    c.wake();
    return id;
}

void AnimationClock::cancel(Id id)
{
    auto* d = shared().d;
    if (const auto it = d->timers.find(id); it != d->timers.end())
        d->remove(it);
}

bool AnimationClock::isScheduled(Id id)
{
    return shared().d->timers.count(id) > 0;
}

AnimationClock::Id AnimationClock::addTicker(std::function<void(double)> fn)
{
    auto& c = shared();
    Id id = c.d->nextId++;
    c.d->tickers[id] = std::move(fn);
    c.wake();
    return id;
}

void AnimationClock::removeTicker(Id id)
{
    shared().d->tickers.erase(id);
}

void AnimationClock::post(std::function<void()> fn, QObject* context)
{
    auto& c = shared();
    c.d->posted.push_back({ std::move(fn), context, context != nullptr });
    if (!c.d->flushQueued) {
        c.d->flushQueued = true;
        QMetaObject::invokeMethod(
            &c,
            [] {
                shared().d->flushQueued = false;
                flush();
            },
            Qt::QueuedConnection);
    }
}

void AnimationClock::flush()
{
    auto* d = shared().d;
    // Calls posted while flushing run in the same flush, in order.
    // A call may flush again: each is taken out of the queue before it runs, so the inner flush runs only
    // the calls after it, and the outer one finds the queue emptied.
    for (size_t i = 0; i < d->posted.size(); ++i) {
        Private::Posted p = std::exchange(d->posted[i], {});
        if (p.hasContext && !p.context)
            continue;
        if (p.fn)
            p.fn();
    }
    d->posted.clear();
}

bool AnimationClock::hasPostedCalls()
{
    const auto& posted = shared().d->posted;
    return std::any_of(posted.begin(), posted.end(), [](const Private::Posted& p) { return bool(p.fn); });
}

bool AnimationClock::isIdle()
{
    return !hasPostedCalls() && shared().d->tickers.empty();
}

void AnimationClock::tick()
{
    double t = now();
    if (!d->tickers.empty())
        UiActivity::frameTicked();
    std::vector<Id> ids;
    for (auto& [id, fn] : d->tickers)
        ids.push_back(id);
    for (Id id : ids) {
        auto it = d->tickers.find(id);
        if (it == d->tickers.end())
            continue;
        auto fn = it->second; // the ticker may remove itself
        fn(t);
    }
}

void AnimationClock::onTimer()
{
    if (d->mode != Mode::manual) {
        fireDueTimers(now());
        tick();
    }
    wake();
}

void AnimationClock::wake()
{
    if (d->mode == Mode::manual) {
        d->driver.stop();
        return;
    }
    double wait = -1;
    if (!d->tickers.empty())
        wait = frameMs;
    if (!d->due.empty()) {
        const double w = std::max(0.0, d->due.begin()->first - now());
        if (wait < 0 || w < wait)
            wait = w;
    }
    if (wait < 0) {
        d->driver.stop();
        return;
    }
    int ms = int(std::ceil(wait));
    if (d->driver.isActive() && d->driver.remainingTime() <= ms)
        return;
    d->driver.start(ms);
}

} // namespace platform
