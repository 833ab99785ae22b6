/*
 * Keeps a body's room in the admission and its part of the shared memory count in step with its
 * size.
 */
#include "http/BodyHold.h"

namespace standin {

bool BodyHold::take(const ReceivedBody& body)
{
    noteMemory(body.heldInMemory());
    const std::size_t capacity = body.held();
    if (capacity <= m_held)
        return true;
    if (!m_id || !m_admission.takeBody(*m_id, capacity - m_held))
        return false;
    m_held = capacity;
    return true;
}

void BodyHold::noteMemory(std::size_t bytes)
{
    // Only the difference is added: noting 100 and then 40 bytes leaves the shared count 40
    // higher.
    m_inMemory += std::int64_t(bytes) - m_noted;
    m_noted = std::int64_t(bytes);
}

void BodyHold::release()
{
    noteMemory(0);
    if (m_held == 0)
        return;
    if (m_id)
        m_admission.releaseBody(*m_id);
    m_trimmer.letGo(m_held);
    m_held = 0;
}

} // namespace standin
