#pragma once

#include <chrono>

namespace standin {

// What the calling thread has spent waiting for the database's connections: the worker serving a
// request reads it before and after the handler, so that a request's time can be told apart into
// its waits and its own work (the Server-Timing header, when the server is asked to send it).
struct ThreadWaits
{
    std::chrono::steady_clock::duration reader {}; // for a reading connection of the pool
    std::chrono::steady_clock::duration writer {}; // for the writing connection's lock
};

inline ThreadWaits& threadWaits()
{
    thread_local ThreadWaits waits;
    return waits;
}

} // namespace standin
