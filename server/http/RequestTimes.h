#pragma once

#include "http/RequestTiming.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace standin {

using Clock = std::chrono::steady_clock;

inline double millisecondsOf(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// Where one request's time went on the server, sent back in its answer's Server-Timing header when
// VELTMOOR_SERVER_TIMING is set in the server's environment (for the load benchmarks; off otherwise):
// its head read, the head check's wait for a worker and its run, its body read, its wait for its turn
// (its peer's handlers or the answers held, see takeTurn), the handler's wait for a worker, the waits
// for the database's connections (the head check's and the handler's together) and the handler's run.
// Then the moments on the machine's monotonic clock (in milliseconds, as a client on the same machine
// reads its steady clock) that the connection was accepted, the head's first byte was read, the handler
// ended and its answer was handed to the socket, so that a client can tell the time before the server
// read the request, and after it answered, from the time inside.
struct RequestTimes
{
    Clock::time_point accepted, headBegin, handled;
    Clock::duration head {}, checkQueue {}, check {}, body {}, turn {}, queue {}, handler {};
    ThreadWaits waits;

    std::string text() const
    {
        const auto at = [](Clock::time_point moment) { return millisecondsOf(moment.time_since_epoch()); };
        char line[512];
        std::snprintf(line, sizeof line,
            "head;dur=%.2f, check-queue;dur=%.2f, check;dur=%.2f, body;dur=%.2f, turn;dur=%.2f, queue;dur=%.2f, reader;dur=%.2f, "
            "writer;dur=%.2f, handler;dur=%.2f, accepted-at;dur=%.3f, read-at;dur=%.3f, handled-at;dur=%.3f, "
            "written-at;dur=%.3f",
            millisecondsOf(head), millisecondsOf(checkQueue), millisecondsOf(check), millisecondsOf(body),
            millisecondsOf(turn), millisecondsOf(queue), millisecondsOf(waits.reader), millisecondsOf(waits.writer), millisecondsOf(handler),
            at(accepted), at(headBegin), at(handled), at(Clock::now()));
        return line;
    }
};

// Runs `work` on the calling thread, its time and its waits for the database added to `times`.
template <typename Work> void timed(RequestTimes& times, Clock::duration RequestTimes::*span, Work&& work)
{
    const ThreadWaits before = threadWaits();
    const Clock::time_point begin = Clock::now();
    work();
    times.handled = Clock::now();
    times.*span += times.handled - begin;
    times.waits.reader += threadWaits().reader - before.reader;
    times.waits.writer += threadWaits().writer - before.writer;
}

} // namespace standin
