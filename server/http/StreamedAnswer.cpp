/*
 * Queues a handler's bytes under a lock until the connection takes them, waking it through a hook
 * that is copied out and run after unlocking. A thread-local slot lets streamTheAnswer() find the
 * running handler's stream. Closing drops the queue and runs the work whenClosed() left, or
 * whenClosed() runs it itself when it comes later.
 */
#include "http/StreamedAnswer.h"

namespace standin {

namespace {
thread_local StreamedAnswer::Slot* t_slot = nullptr;
} // namespace

// Slots nest: each restores the outer one as it goes, so they must end in reverse order, on their
// own thread.
StreamedAnswer::Slot::Slot()
    : m_outer(t_slot)
{
    t_slot = this;
}

StreamedAnswer::Slot::~Slot()
{
    t_slot = m_outer;
}

std::shared_ptr<AnswerStream> streamTheAnswer()
{
    if (!t_slot)
        return nullptr;
    if (!t_slot->m_made)
        t_slot->m_made = std::make_shared<StreamedAnswer>();
    return t_slot->m_made;
}

bool StreamedAnswer::send(std::string bytes)
{
    std::function<void()> wake;
    bool taken = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_tooSlow || m_endAsked)
            return false;
        // A client this far behind is not reading: its connection is closed rather than fed without end.
        if (m_queued.size() + bytes.size() > kMaxQueuedBytes) {
            m_tooSlow = true;
        } else {
            m_queued += bytes;
            taken = true;
        }
        // Taken on overflow too: the woken connection then learns from take()'s false that it must
        // close.
        wake = m_wake;
    }
    if (wake)
        wake();
    return taken;
}

void StreamedAnswer::end()
{
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        m_endAsked = true;
        wake = m_wake;
    }
    if (wake)
        wake();
}

void StreamedAnswer::whenClosed(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            m_closedWork = std::move(work);
            return;
        }
    }
    if (work)
        work();
}

void StreamedAnswer::attach(std::function<void()> wake)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

bool StreamedAnswer::take(std::string& bytes, bool& endAsked)
{
    std::lock_guard lock(m_mutex);
    if (m_closed || m_tooSlow)
        return false;
    // The swap hands the bytes over without copying; clear() drops whatever the caller's string
    // held.
    bytes.swap(m_queued);
    m_queued.clear();
    endAsked = m_endAsked;
    return true;
}

void StreamedAnswer::closed()
{
    std::function<void()> work;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return;
        m_closed = true;
        m_wake = nullptr;
        m_queued.clear();
        work = std::move(m_closedWork);
    }
    if (work)
        work();
}

} // namespace standin
