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

// What an observer does while a post delivers may remove the observer after it, the one before it or itself, add
// one, destroy an owner, post again or destroy the centre: the post goes on over the observers still there, and a
// second post reaches exactly those that remain.
TEST(NotificationCenter, ObserversChangingTheCentreDuringDelivery)
{
    struct Scene
    {
        std::unique_ptr<NotificationCenter> center = std::make_unique<NotificationCenter>();
        QStringList seen;
        ObserverToken first, second, third, added;
        QPointer<QObject> owner;
        NotificationCenter::Handler note(const QString& name)
        {
            return [this, name](const Notification& n) { seen << name + QLatin1Char(':') + n.userInfo.value("round").toString(); };
        }
        // Three observers of "N"; the middle one runs `middle` after noting itself.
        void observe(std::function<void(Scene&)> middle)
        {
            first = center->addObserver("N", note("first"));
            second = center->addObserver("N", [this, middle](const Notification& n) {
                note("second")(n);
                middle(*this);
            });
            third = center->addObserver("N", note("third"));
        }
    };
    struct Case
    {
        const char* name;
        std::function<void(Scene&)> middle;
        QStringList expected;
        std::function<void(Scene&)> setUp = {};
    };
    const QList<Case> cases {
        { "removes the next", [](Scene& s) { s.third.reset(); }, { "first:1", "second:1", "first:2", "second:2" } },
        { "removes the previous", [](Scene& s) { s.first.reset(); },
            { "first:1", "second:1", "third:1", "second:2", "third:2" } },
        { "removes itself", [](Scene& s) { s.second.reset(); }, { "first:1", "second:1", "third:1", "first:2", "third:2" } },
        { "adds one, which hears the next post",
            [](Scene& s) {
                if (!s.added.isActive())
                    s.added = s.center->addObserver("N", s.note("added"));
            },
            { "first:1", "second:1", "third:1", "first:2", "second:2", "third:2", "added:2" } },
        { "destroys the next one's owner", [](Scene& s) { delete s.owner.data(); },
            { "first:1", "second:1", "first:2", "second:2" },
            [](Scene& s) {
                s.third.reset();
                s.owner = new QObject;
                s.center->addObserver(s.owner, "N", s.note("owned"));
            } },
        { "removes the next one's observers by their owner", [](Scene& s) { s.center->removeObservers(s.owner); },
            { "first:1", "second:1", "first:2", "second:2" },
            [](Scene& s) {
                s.third.reset();
                s.owner = new QObject;
                s.center->addObserver(s.owner, "N", s.note("owned"));
            } },
        { "posts again",
            [](Scene& s) {
                if (!s.seen.contains("second:inner"))
                    s.center->post("N", { { "round", "inner" } });
            },
            { "first:1", "second:1", "first:inner", "second:inner", "third:inner", "third:1", "first:2", "second:2",
                "third:2" } },
        { "destroys the centre, its tokens outliving it", [](Scene& s) { s.center.reset(); }, { "first:1", "second:1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.observe(c.middle);
        if (c.setUp)
            c.setUp(s);
        s.center->post("N", { { "round", "1" } });
        if (s.center)
            s.center->post("N", { { "round", "2" } });
        EXPECT_EQ(s.seen.join(", ").toStdString(), c.expected.join(", ").toStdString());
        // The tokens still held let go of their observers, the centre gone or not.
        for (ObserverToken* token : { &s.first, &s.second, &s.third, &s.added })
            token->reset();
        delete s.owner.data();
        if (s.center)
            EXPECT_EQ(s.center->observerCount(), 0);
    }
}
