// Push messages: reading "Code" and "Data", dispatching by code, and the per-message queue that
// folds bursts about one message into one update.
#include "Veltmoor/App/PushNotificationsManager.h"

#include "support/Slowdown.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class PushMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PushNotificationsManager::Actions recording;
        recording.refreshConversations = [this] { calls << QStringLiteral("refreshConversations"); };
        recording.removeDeletedConversation
            = [this](qint64 id) { calls << QStringLiteral("remove %1").arg(id); };
        recording.updateConversationFromPushNotification
            = [this](qint64 id) { calls << QStringLiteral("update %1").arg(id); };
        recording.fetchUpdatedProfilePicture = [this] { calls << QStringLiteral("fetchUpdatedProfilePicture"); };
        recording.refreshCurrentUser = [this] { calls << QStringLiteral("refreshCurrentUser"); };
        manager().setActions(recording);
    }

    void TearDown() override
    {
        drain();
        manager().setActions(PushNotificationsManager::defaultActions());
    }

    static PushNotificationsManager& manager() { return PushNotificationsManager::SharedManager(); }

    // Operations hop to the main thread, so the queue only empties while the event loop runs.
    static void drain()
    {
        ASSERT_TRUE(testsupport::waitUntil([] { return manager().queuedOperationCount() == 0; }));
    }

    // Holds the queue: an operation for `id` starts and waits for the main thread, which does not
    // run events until drain().
    static void holdQueueWith(qint64 id)
    {
        manager().addMessageUpdateOperation(id, MessageOperationType::refresh);
        // Polls the worker's progress without running the event loop, which would let the queue go.
        const QDeadlineTimer deadline(qint64(10000) * testsupport::kWaitScale);
        while (manager().isWaiting(id) && !deadline.hasExpired())
            QThread::msleep(1);
        ASSERT_FALSE(manager().isWaiting(id)) << "the holding operation never started";
    }

    QStringList calls;
};

TEST_F(PushMessages, PayloadsDispatchByTheirDecimalTextCode)
{
    struct Case
    {
        QJsonObject payload;
        QStringList expected;
    };
    const Case cases[] = {
        { { { "Code", "0" } }, { "refreshConversations" } },
        { { { "Code", "1" }, { "Data", "42" } }, { "update 42" } },
        { { { "Code", "3" }, { "Data", "42" } }, { "remove 42" } },
        { { { "Code", "4" }, { "Data", "42" } }, { "fetchUpdatedProfilePicture" } },
        { { { "Code", "7" }, { "Data", "42" } }, { "refreshCurrentUser" } },
        { { { "Code", "+7" } }, { "refreshCurrentUser" } },
        { { { "Data", "42" }, { "Code", "1" }, { "aps", QJsonObject { { "badge", 1 } } } }, { "update 42" } },
        // Codes 1 and 3 without a usable identifier do nothing.
        { { { "Code", "1" } }, {} },
        { { { "Code", "3" }, { "Data", 42 } }, {} },
        { { { "Code", "1" }, { "Data", "4x2" } }, {} },
        // Accepted codes without work, codes outside the table, and codes that are no decimal text.
        { { { "Code", "2" } }, {} },
        { { { "Code", "5" } }, {} },
        { { { "Code", "6" } }, {} },
        { { { "Code", "9" } }, {} },
        { { { "Code", "-1" } }, {} },
        { { { "Code", "abc" } }, {} },
        { { { "Code", " 1" }, { "Data", "42" } }, {} },
        { { { "Code", "" } }, {} },
        { { { "Code", 0 } }, {} },
        { { { "Code", QJsonValue::Null } }, {} },
        { { { "Code", "99999999999999999999999" } }, {} },
        { {}, {} },
    };
    for (const Case& item : cases) {
        calls.clear();
        manager().handlePayload(item.payload);
        drain();
        EXPECT_EQ(calls, item.expected) << QJsonDocument(item.payload).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST_F(PushMessages, ABurstAboutOneMessageMakesOneUpdate)
{
    holdQueueWith(1);
    manager().handlePushNotification(1, 42);
    manager().handlePushNotification(1, 42);
    EXPECT_EQ(manager().waitingCount(), 1);
    drain();
    EXPECT_EQ(calls, QStringList({ "update 1", "update 42" }));
}

TEST_F(PushMessages, ADeletionReplacesAWaitingRefreshWhichNeverRuns)
{
    holdQueueWith(1);
    manager().handlePushNotification(1, 42);
    manager().handlePushNotification(3, 42);
    EXPECT_EQ(manager().waitingCount(), 1);
    drain();
    EXPECT_EQ(calls, QStringList({ "update 1", "remove 42" }));
}

TEST_F(PushMessages, ARefreshAfterAWaitingDeletionIsDropped)
{
    holdQueueWith(1);
    manager().handlePushNotification(3, 42);
    manager().handlePushNotification(1, 42);
    manager().handlePushNotification(3, 42);
    drain();
    EXPECT_EQ(calls, QStringList({ "update 1", "remove 42" }));
}

TEST_F(PushMessages, AMessageWhoseUpdateHasStartedQueuesANewOne)
{
    holdQueueWith(42);
    manager().handlePushNotification(1, 42);
    EXPECT_TRUE(manager().isWaiting(42));
    drain();
    EXPECT_EQ(calls, QStringList({ "update 42", "update 42" }));
}

TEST_F(PushMessages, DifferentMessagesRunOneAfterAnotherInArrivalOrder)
{
    holdQueueWith(1);
    manager().handlePushNotification(3, 30);
    manager().handlePushNotification(1, 10);
    manager().handlePushNotification(1, 20);
    drain();
    EXPECT_EQ(calls, QStringList({ "update 1", "remove 30", "update 10", "update 20" }));
    EXPECT_EQ(manager().waitingCount(), 0);
}

} // namespace
