/*
 * Covers work handed to the main thread, to worker queues and to groups, and the replaceable
 * clock. Main-thread results arrive only once events are processed, so the tests wait for them
 * instead of reading them straight after the call.
 */
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <mutex>

#include "support/PostedWork.h"
#include "support/TestSupport.h"

using namespace platform;

TEST(Dispatch, MainDispatchRunsLaterOnTheMainThread)
{
    bool ran = false;
    dispatchMain([&] { ran = true; });
    EXPECT_FALSE(ran); // never synchronously, even from the main thread
    EXPECT_TRUE(testsupport::waitUntil([&] { return ran; }));

    auto* context = new QObject;
    bool dropped = true;
    dispatchMain(context, [&] { dropped = false; });
    // The context dies while its call is still pending, which must drop the call.
    delete context;
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_TRUE(dropped);
}

TEST(Dispatch, SerialQueueKeepsOrderAndSkipsCancelled)
{
    std::mutex m;
    std::vector<int> order;
    std::atomic<bool> release { false };
    {
        WorkQueue queue(1);
        // This operation holds the single worker until release is set, so number 2 is cancelled
        // before it can start.
        queue.addOperation([&](const Operation&) {
            while (!release)
                QThread::msleep(1);
        });
        for (int i = 0; i < 5; ++i) {
            auto op = queue.addOperation([&, i](const Operation&) {
                std::lock_guard lock(m);
                order.push_back(i);
            });
            if (i == 2)
                op->cancel();
        }
        release = true;
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(queue.operationCount(), 0);
    }
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 3, 4 }));
}

TEST(Dispatch, GroupNotifiesOnMainOnceAllLeave)
{
    DispatchGroup group;
    WorkQueue queue(4);
    std::atomic<int> done { 0 };
    for (int i = 0; i < 4; ++i) {
        group.enter();
        queue.addOperation([&](const Operation&) {
            ++done;
            group.leave();
        });
    }
    // Plain variables are enough here, because the notification runs on the same thread that waits
    // for it.
    QThread* notifiedOn = nullptr;
    int seen = -1;
    group.notify([&] {
        notifiedOn = QThread::currentThread();
        seen = done;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return notifiedOn != nullptr; }));
    EXPECT_EQ(notifiedOn, QThread::currentThread());
    EXPECT_EQ(seen, 4);
    EXPECT_TRUE(group.wait(0));
    group.leave(); // an extra leave does not make the group negative
    group.enter();
    // Had the extra leave taken the count to -1, the enter would bring it to 0 and this wait would
    // succeed.
    EXPECT_FALSE(group.wait(10));
}

TEST(Clock, FixedAndAdvanced)
{
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC);
    Clock::setNow(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    Clock::advance(1000);
    EXPECT_EQ(Clock::now(), fixed.addSecs(1));
    // The set time is static, so without a reset it would carry over into later tests.
    Clock::reset();
    EXPECT_LT(qAbs(Clock::now().msecsTo(QDateTime::currentDateTime())), 1000);
}
