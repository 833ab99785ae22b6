/*
 * Runs posted tasks on a fixed set of threads that share one queue under one mutex. tryPost adds
 * at the back, a free worker takes from the front, and shutdown raises a flag that both check
 * before touching the queue.
 */
#include "http/WorkerPool.h"

namespace standin {

WorkerPool::WorkerPool(std::size_t workers, std::size_t queue)
    : m_bound(queue)
{
    for (std::size_t i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

bool WorkerPool::tryPost(std::function<void()> task)
{
    std::lock_guard lock(m_mutex);
    if (m_stopped || m_tasks.size() >= m_bound)
        return false;
    m_tasks.push_back(std::move(task));
    m_ready.notify_one();
    return true;
}

std::size_t WorkerPool::waiting()
{
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

void WorkerPool::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped && m_threads.empty())
            return;
        m_stopped = true;
        m_ready.notify_all();
    }
    // Joined with the mutex released, since a worker has to take it again to see the flag and
    // leave its loop.
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_tasks.clear();
}

void WorkerPool::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stopped || !m_tasks.empty(); });
            if (m_stopped)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

} // namespace standin
