/*
 * Samples the process's memory from a thread of its own and writes each sample as a line to a file
 * that is emptied at the start. The constructor starts the thread; the destructor sets the end
 * flag, wakes it and joins it, so `held` must stay callable until the destructor returns. The
 * mutex guards that flag and is free while a sample is taken and written.
 */
#include "http/MemoryTracer.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>

namespace standin {

MemoryTracer::MemoryTracer(std::string path, std::function<Held()> held)
    : m_held(std::move(held))
    , m_thread([this, path = std::move(path)] { run(path); })
{
}

MemoryTracer::~MemoryTracer()
{
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_ending.notify_all();
    m_thread.join();
}

std::string MemoryTracer::line(double seconds, const Held& held)
{
    long anonymousKb = 0;
    // Lines that do not begin with RssAnon leave the value alone. When the file cannot be opened
    // it stays 0 and the rest of the trace line is still made.
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char text[256];
        while (std::fgets(text, sizeof text, status))
            std::sscanf(text, "RssAnon: %ld", &anonymousKb);
        std::fclose(status);
    }
    const struct mallinfo2 heaps = mallinfo2();
    const auto mb = [](double bytes) { return bytes / (1024.0 * 1024.0); };
    char out[512];
    std::snprintf(out, sizeof out,
        "%.2f s: anonymous %.1f MB; heaps %.1f (in use %.1f, free %.1f), mapped %.1f; bodies %.1f (in memory %.1f), "
        "answers %.1f, read buffers %.1f; connections %zu, handlers %zu\n",
        seconds, anonymousKb / 1024.0, mb(double(heaps.arena)), mb(double(heaps.uordblks)), mb(double(heaps.fordblks)),
        mb(double(heaps.hblkhd)), mb(double(held.bodies)), mb(double(held.bodiesInMemory)), mb(double(held.answers)),
        mb(double(held.readBuffers)), held.connections, held.handlers);
    return out;
}

void MemoryTracer::run(const std::string& path)
{
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
        return;
    const auto begin = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    // False after 20 ms without an end, so a sample is taken; true ends the loop without a last
    // line.
    while (!m_ending.wait_for(lock, kEvery, [this] { return m_ended; })) {
        lock.unlock();
        const std::string text = line(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), m_held());
        std::fputs(text.c_str(), out);
        std::fflush(out);
        lock.lock();
    }
    std::fclose(out);
}

} // namespace standin
