#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QThread>

#include "support/TestSupport.h"

using namespace platform;

TEST(NotificationCenter, DeliversByNameAndSenderInRegistrationOrder)
{
    NotificationCenter center;
    QStringList calls;
    int senderA = 0, senderB = 0;
    auto t1 = center.addObserver("Logout", [&](const Notification& n) { calls << "first:" + n.userInfo.value("k").toString(); });
    auto t2 = center.addObserver("Logout", [&](const Notification&) { calls << "fromA"; }, &senderA);
    auto t3 = center.addObserver("Other", [&](const Notification&) { calls << "other"; });
    center.post("Logout", { { "k", "v" } }, &senderB);
    center.post("Logout", {}, &senderA);
    EXPECT_EQ(calls, QStringList({ "first:v", "first:", "fromA" }));
}

TEST(NotificationCenter, TokenRemovesItsObserver)
{
    NotificationCenter center;
    int count = 0;
    {
        auto token = center.addObserver("N", [&](const Notification&) { ++count; });
        center.post("N");
        ObserverToken moved = std::move(token);
        center.post("N");
    }
    center.post("N");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(center.observerCount("N"), 0);
}

TEST(NotificationCenter, ObserverGoesWithItsOwner)
{
    NotificationCenter center;
    int count = 0;
    auto* screen = new QObject;
    center.addObserver(screen, "N", [&](const Notification&) { ++count; });
    center.post("N");
    delete screen;
    center.post("N");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled)
{
    NotificationCenter center;
    ObserverToken second;
    int secondCalls = 0;
    auto first = center.addObserver("N", [&](const Notification&) { second.reset(); });
    second = center.addObserver("N", [&](const Notification&) { ++secondCalls; });
    center.post("N");
    EXPECT_EQ(secondCalls, 0);
    // And an observer may add another without disturbing the post in progress.
    ObserverToken late;
    auto adder = center.addObserver("M", [&](const Notification&) {
        if (!late.isActive())
            late = center.addObserver("M", [&](const Notification&) { ++secondCalls; });
    });
    center.post("M");
    EXPECT_EQ(secondCalls, 0);
    center.post("M");
    EXPECT_EQ(secondCalls, 1);
}

TEST(NotificationCenter, PostOnMainThreadFromAWorker)
{
    NotificationCenter center;
    QThread* deliveredOn = nullptr;
    auto token = center.addObserver("P", [&](const Notification&) { deliveredOn = QThread::currentThread(); });
    QThread* worker = QThread::create([&] { center.postOnMainThread(Notification { "P" }); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_TRUE(testsupport::waitUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}
