#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace standin {

// Where the process's memory is, every 20 ms, into a file (VELTMOOR_MEMORY_TRACE, for the hostile
// benchmark's study of it): its anonymous resident memory; the allocator's heaps, what of them is in
// use and what is free but kept, and its own mappings; and what the connections hold and how many
// handlers run, as `held` says.
class MemoryTracer
{
public:
    static constexpr auto kEvery = std::chrono::milliseconds(20);

    // What the connections hold at one moment.
    struct Held
    {
        std::size_t bodies = 0;
        std::size_t bodiesInMemory = 0;
        std::size_t answers = 0;
        std::size_t readBuffers = 0;
        std::size_t connections = 0;
        std::size_t handlers = 0; // requests being answered: their handlers run
    };

    // Writes a line to `path` until destroyed (nothing when the file cannot be made).
    MemoryTracer(std::string path, std::function<Held()> held);
    ~MemoryTracer();
    MemoryTracer(const MemoryTracer&) = delete;
    MemoryTracer& operator=(const MemoryTracer&) = delete;

    // One line of the trace, `seconds` from its start.
    static std::string line(double seconds, const Held& held);

private:
    void run(const std::string& path);

    const std::function<Held()> m_held;
    std::mutex m_mutex;
    std::condition_variable m_ending;
    bool m_ended = false; // under m_mutex
    std::thread m_thread;
};

} // namespace standin
