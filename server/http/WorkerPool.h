#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// A bounded pool of workers: a task past the queue's bound is refused, never kept waiting.
class WorkerPool
{
public:
    WorkerPool(std::size_t workers, std::size_t queue);
    ~WorkerPool() { shutdown(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False, and the task dropped, once the queue holds its bound or the pool has shut down.
    bool tryPost(std::function<void()> task);
    // Tasks waiting for a worker.
    std::size_t waiting();
    // Tasks under way finish; those waiting are dropped.
    void shutdown();

private:
    void work();

    const std::size_t m_bound;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    bool m_stopped = false;
};

} // namespace standin
