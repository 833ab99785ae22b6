#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThreadPool;

namespace platform {

bool isMainThread();

// Runs `work` on the main thread on a later turn of the event loop, even when called there.
void dispatchMain(std::function<void()> work);
// As dispatchMain, but dropped if `context` is destroyed before it runs.
void dispatchMain(QObject* context, std::function<void()> work);
// Runs `work` on the main thread and waits for it; runs it at once when already there.
void dispatchMainSync(const std::function<void()>& work);

// One unit of work on a WorkQueue. Cancelling is cooperative: an operation that has not
// started never starts; a running one reads isCancelled() and stops early.
class Operation
{
public:
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }

private:
    friend class WorkQueue;
    std::atomic<bool> m_cancelled { false };
    std::atomic<bool> m_finished { false };
};

// Background work with a concurrency limit: 1 gives a serial queue that runs operations in
// the order they were added.
class WorkQueue
{
public:
    explicit WorkQueue(int maxConcurrentOperations = 1);
    ~WorkQueue(); // cancels what has not started and waits for what is running
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    std::shared_ptr<Operation> addOperation(std::function<void(const Operation&)> work);
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    int operationCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    QThreadPool* m_pool;
};

// Joins several pieces of asynchronous work: enter() before each starts, leave() when it
// ends; notify() runs on the main thread once every entered piece has left.
class DispatchGroup
{
public:
    DispatchGroup();
    void enter();
    void leave();
    // Runs `done` on the main thread when the group is (or becomes) empty. One-shot.
    void notify(std::function<void()> done);
    // Blocks until the group is empty or `timeoutMs` passes (-1: forever); true when empty.
    bool wait(int timeoutMs = -1);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform
