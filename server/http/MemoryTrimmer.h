#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace standin {

// Gives the allocator's free pages back to the system after a burst: a burst of large bodies and
// answers leaves them free in the allocator's heaps otherwise, counted in the process's resident
// memory. Once `after` bytes have been let go since the memory was last given back, and nothing is
// held (asked of `nothingHeld`: no body, no answer, no connection lingering with what its client still
// sends), its thread gives the memory back: it takes a while, and holds the allocator's heaps as it
// goes, so never on an I/O thread.
class MemoryTrimmer
{
public:
    static constexpr std::size_t kGiveBackAfterBytes = 32 * 1024 * 1024;

    // `giveBack` gives the memory back (malloc_trim when none is given).
    explicit MemoryTrimmer(std::function<bool()> nothingHeld, std::size_t after = kGiveBackAfterBytes,
        std::function<void()> giveBack = {});
    ~MemoryTrimmer();
    MemoryTrimmer(const MemoryTrimmer&) = delete;
    MemoryTrimmer& operator=(const MemoryTrimmer&) = delete;

    // Run on its thread each time the memory is given back, before it is: what else holds memory a
    // burst left behind gives it back too.
    void setOnGivingBack(std::function<void()> work);
    // Its thread ends (as often as asked); what is let go afterwards is only counted.
    void stop();
    // From any thread: `bytes` of bodies, answers or buffers have gone.
    void letGo(std::size_t bytes);
    // Memory freed by a burst, not yet given back (0 or 1), and how often it has been given back.
    std::size_t owed() const;
    std::size_t trims() const;

private:
    void run();

    const std::function<bool()> m_nothingHeld;
    const std::size_t m_after;
    const std::function<void()> m_giveBack;
    std::function<void()> m_onGivingBack; // under m_mutex
    mutable std::mutex m_mutex;
    std::condition_variable m_wanted;
    std::size_t m_letGo = 0; // under m_mutex
    std::size_t m_owed = 0; // under m_mutex
    std::size_t m_trims = 0; // under m_mutex
    bool m_ending = false; // under m_mutex
    std::thread m_thread;
};

} // namespace standin
