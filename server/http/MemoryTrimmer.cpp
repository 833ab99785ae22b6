/*
 * Counts the bytes let go and, once enough are gone and nothing is held, wakes a thread that gives
 * the memory back. One mutex guards the counters, the end flag and the hook, while the hook and
 * the giving back run without it, so letGo() does not wait for them.
 */
#include "http/MemoryTrimmer.h"

#include <malloc.h>

namespace standin {

MemoryTrimmer::MemoryTrimmer(std::function<bool()> nothingHeld, std::size_t after, std::function<void()> giveBack)
    : m_nothingHeld(std::move(nothingHeld))
    , m_after(after)
    , m_giveBack(giveBack ? std::move(giveBack) : std::function<void()>([] { malloc_trim(0); }))
    , m_thread([this] { run(); })
{
}

MemoryTrimmer::~MemoryTrimmer()
{
    stop();
}

void MemoryTrimmer::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_wanted.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void MemoryTrimmer::setOnGivingBack(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_onGivingBack = std::move(work);
}

void MemoryTrimmer::letGo(std::size_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_letGo += bytes;
    // `nothingHeld` is asked under the mutex, so it must not call back into this object. When it
    // says no, the count is kept and a later call tries again.
    if (m_letGo < m_after || m_owed != 0 || !m_nothingHeld())
        return;
    m_letGo = 0;
    m_owed = 1;
    m_wanted.notify_all();
}

std::size_t MemoryTrimmer::owed() const
{
    std::lock_guard lock(m_mutex);
    return m_owed;
}

std::size_t MemoryTrimmer::trims() const
{
    std::lock_guard lock(m_mutex);
    return m_trims;
}

void MemoryTrimmer::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wanted.wait(lock, [this] { return m_ending || m_owed > 0; });
        if (m_ending)
            return;
        const std::function<void()> before = m_onGivingBack;
        lock.unlock();
        if (before)
            before();
        m_giveBack();
        lock.lock();
        // Owed until the work is over: bytes let go meanwhile add to the count but start no second
        // round.
        m_owed = 0;
        ++m_trims;
    }
}

} // namespace standin
