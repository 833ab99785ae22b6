#pragma once

// The tests' one way to let the app come to rest between two steps: run the event loop, the clock's posted
// calls and deferred deletes until nothing is under way, or step a hand-stepped clock forward frame by frame.
#include <QWidget>

#include <optional>

namespace testsupport {

struct Settling
{
    // Hand-stepped clock: moves it `advanceMs` forward in steps of `frameMs`, running the event loop after
    // each step, as the app's frames would (none for zero). Unset: the clock is not moved, and settle runs
    // until nothing is under way (see settle).
    std::optional<int> advanceMs;
    int frameMs = 50;
    // With a hand-stepped clock: runs the event loop once before the first step as well.
    bool eventsFirst = false;
    // Lays this view and every view in it out, before each round and at the end.
    QWidget* layout = nullptr;
    // false: only the clock's posted calls run (and `layout` is laid out); the event loop is left alone.
    bool events = true;
    // Settles this many times over, each time followed by one more turn of the event loop: what a settle's
    // last round started (a fade's completion, a HUD's timer, a stand-in's answer) runs in the next. 0: once,
    // without that turn.
    int passes = 0;
    // true: runs only what was posted to the main thread before the call (one turn of the event loop and the
    // deferred deletes, as testsupport::runPostedSoFar), once; the clock is neither moved nor flushed. For a
    // check that something has not happened yet, or happens on the very next turn, or that nothing further
    // comes of what already ran; a test that waits for something to happen settles in full or polls for it.
    bool postedSoFar = false;

    // The same, moving a hand-stepped clock `ms` forward.
    Settling advancing(int ms) const
    {
        Settling s = *this;
        s.advanceMs = ms;
        return s;
    }
};

// How many rounds of the event loop settle runs at least, and at most while the clock stays busy (a
// hand-stepped clock's animation stays running until the clock is moved).
constexpr int kSettleMinRounds = 3;
constexpr int kSettleMaxRounds = 12;

// Without `advanceMs`: runs the clock's posted calls (the completions of instant animations, which may
// start the next one), the event loop and the deferred deletes (overlays that finished, released screens),
// round after round, until the clock has no posted call and no running animation and at least
// kSettleMinRounds rounds ran, and at most kSettleMaxRounds. A repeating timer (a caret, a spinner) or a
// delayed call still to come does not keep it going: a test that needs those waits for what they do.
// With `advanceMs`: steps the hand-stepped clock by exactly that much, frame by frame, and no more.
// With `passes`: all that, so many times. With `postedSoFar`: only the work posted so far, once.
void settle(const Settling& how = {});

// Lays `root` and every view in it out, twice (a first pass may change what a second lays out).
void layOutAll(QWidget* root);

} // namespace testsupport
