#pragma once

#include <QObject>

#include <functional>

namespace platform {

// The one clock every animation, animation delay and UI timer runs on.
//
// realTime: time passes as on the wall. instant: animations jump to their end values at once (their completions
// run on the next event-loop turn, or at flush()), while timers keep real time. manual: time stands still until
// advance(ms) moves it; timers that fall due are fired in order, animations are sampled at each of those moments
// and completions run before advance returns.
class AnimationClock : public QObject
{
    Q_OBJECT

public:
    enum class Mode { realTime, instant, manual };
    using Id = quint64;

    static Mode mode();
    static void setMode(Mode mode);
    static bool isInstant() { return mode() == Mode::instant; }

    // Milliseconds since an arbitrary start; never goes backwards.
    static double now();
    // Manual mode only: moves time forward by `ms` (ignored in the other modes).
    static void advance(double ms);

    // Calls `fn` once after `delayMs`, or every `intervalMs`; dropped when `context` (if given) is destroyed.
    static Id schedule(double delayMs, std::function<void()> fn, QObject* context = nullptr);
    static Id scheduleRepeating(double intervalMs, std::function<void()> fn, QObject* context = nullptr);
    static void cancel(Id id);
    static bool isScheduled(Id id);

    // Calls `fn(now)` on every frame until removed.
    static Id addTicker(std::function<void(double)> fn);
    static void removeTicker(Id id);

    // Runs `fn` on the next event-loop turn, at flush() or at the end of advance(), whichever comes first.
    static void post(std::function<void()> fn, QObject* context = nullptr);
    // Runs posted calls now (completions of instant animations, for instance).
    static void flush();
    // Whether a posted call waits for its turn: an animation that has ended but whose completion (which may
    // start the next animation of a chain) has not run yet.
    static bool hasPostedCalls();
    // Whether nothing is under way on the clock: no posted call waits and no ticker (a running animation)
    // asks for frames. Scheduled calls do not count: a repeating one (a caret, a spinner) never ends, and a
    // delayed one is not under way until it falls due.
    static bool isIdle();

private:
    AnimationClock();
    static AnimationClock& shared();
    void wake();
    void onTimer();
    void tick();
    void fireDueTimers(double upTo);

    struct Private;
    Private* d;
};

} // namespace platform
