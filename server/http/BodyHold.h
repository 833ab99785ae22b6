#pragma once

#include "http/Admission.h"
#include "http/BodyStore.h"
#include "http/MemoryTrimmer.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace standin {

// What the body a connection is reading holds, in the admission's count (its room, taken again as it
// doubles) and in the server's count of body bytes in memory; let go once the body is answered or refused.
class BodyHold
{
public:
    BodyHold(Admission& admission, std::optional<Admission::ConnectionId> id, std::atomic<std::int64_t>& inMemory, MemoryTrimmer& trimmer)
        : m_admission(admission)
        , m_id(id)
        , m_inMemory(inMemory)
        , m_trimmer(trimmer)
    {
    }
    ~BodyHold() { noteMemory(0); }
    BodyHold(const BodyHold&) = delete;
    BodyHold& operator=(const BodyHold&) = delete;

    // The body's memory is taken as it grows; false when it may not (the connection is then refused).
    bool take(const ReceivedBody& body);
    // What of it is in memory now.
    void noteMemory(std::size_t bytes);
    // All it holds goes.
    void release();
    std::size_t held() const { return m_held; }

private:
    Admission& m_admission;
    const std::optional<Admission::ConnectionId> m_id;
    std::atomic<std::int64_t>& m_inMemory;
    MemoryTrimmer& m_trimmer;
    std::size_t m_held = 0;
    std::int64_t m_noted = 0;
};

} // namespace standin
