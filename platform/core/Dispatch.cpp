/*
 * Runs closures on the main thread through Qt's event loop and on background threads through a
 * thread pool, and counts outstanding work. A queue keeps its unfinished operations in a
 * mutex-guarded list: adding puts one in, and its pool task takes it out at the end, cancelled or
 * not. A group keeps its count and waiting callbacks under one mutex and posts the callbacks to
 * the main thread when the count returns to zero.
 */
#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <vector>

namespace platform {

bool isMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void dispatchMain(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the work is dropped.
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void dispatchMain(QObject* context, std::function<void()> work)
{
    QPointer<QObject> guard(context);
    dispatchMain([guard, work = std::move(work)] {
        // Tested when the closure runs, not when it is posted, so a context destroyed in between
        // is noticed.
        if (guard)
            work();
    });
}

void dispatchMainSync(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call from the main thread to itself would deadlock, so the work runs in
    // place.
    if (!app || isMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

struct WorkQueue::State
{
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Operation>> pending;
};

WorkQueue::WorkQueue(int maxConcurrentOperations)
    : m_state(std::make_shared<State>())
    , m_pool(new QThreadPool)
{
    m_pool->setMaxThreadCount(std::max(1, maxConcurrentOperations));
}

WorkQueue::~WorkQueue()
{
    // Cancelling first lets queued tasks pass through the pool without running their work, which
    // shortens the wait.
    cancelAllOperations();
    m_pool->waitForDone();
    delete m_pool;
}

std::shared_ptr<Operation> WorkQueue::addOperation(std::function<void(const Operation&)> work)
{
    auto operation = std::make_shared<Operation>();
    {
        std::lock_guard lock(m_state->mutex);
        m_state->pending.push_back(operation);
    }
    std::weak_ptr<State> weakState = m_state;
    m_pool->start([operation, weakState, work = std::move(work)] {
        if (!operation->isCancelled())
            work(*operation);
        operation->m_finished = true;
        if (auto state = weakState.lock()) {
            std::lock_guard lock(state->mutex);
            std::erase(state->pending, operation);
        }
    });
    return operation;
}

void WorkQueue::cancelAllOperations()
{
    std::lock_guard lock(m_state->mutex);
    for (const auto& operation : m_state->pending)
        operation->cancel();
}

void WorkQueue::waitUntilAllOperationsAreFinished()
{
    m_pool->waitForDone();
}

int WorkQueue::operationCount() const
{
    std::lock_guard lock(m_state->mutex);
    return int(m_state->pending.size());
}

struct DispatchGroup::State
{
    std::mutex mutex;
    std::condition_variable emptied;
    int count = 0;
    std::vector<std::function<void()>> waiters;
};

DispatchGroup::DispatchGroup()
    : m_state(std::make_shared<State>())
{
}

void DispatchGroup::enter()
{
    std::lock_guard lock(m_state->mutex);
    ++m_state->count;
}

void DispatchGroup::leave()
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(m_state->mutex);
        // An unbalanced leave is a caller's bug; it must not make the group "more than empty".
        if (m_state->count == 0)
            return;
        if (--m_state->count == 0) {
            // Emptying the list under the lock makes each callback one-shot; posting waits until
            // the lock is released.
            ready.swap(m_state->waiters);
            m_state->emptied.notify_all();
        }
    }
    for (auto& done : ready)
        dispatchMain(std::move(done));
}

void DispatchGroup::notify(std::function<void()> done)
{
    {
        std::lock_guard lock(m_state->mutex);
        // Testing the count and storing the callback under one lock keeps a final leave() from
        // slipping in between and missing it.
        if (m_state->count > 0) {
            m_state->waiters.push_back(std::move(done));
            return;
        }
    }
    dispatchMain(std::move(done));
}

bool DispatchGroup::wait(int timeoutMs)
{
    std::unique_lock lock(m_state->mutex);
    // Rechecked on each wake-up, so a spurious one does not end the wait.
    auto isEmpty = [this] { return m_state->count == 0; };
    if (timeoutMs < 0) {
        m_state->emptied.wait(lock, isEmpty);
        return true;
    }
    return m_state->emptied.wait_for(lock, std::chrono::milliseconds(timeoutMs), isEmpty);
}

} // namespace platform
