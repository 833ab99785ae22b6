#include "platform/core/Dispatch.h"
#include "platform/core/FileLocations.h"
#include "platform/services/EventLog.h"
#include "platform/services/LocalPush.h"

#include "support/PostedWork.h"
#include "support/TestSupport.h"

#include <QLocalSocket>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;
using namespace platform::services;

namespace {

class RecordingPushDelegate : public PushDelegate
{
public:
    void pushDidRegister(const QByteArray& token) override { tokens.append(token); }
    void pushDidReceive(const QJsonObject& payload) override
    {
        onMainThread = onMainThread && isMainThread();
        payloads.append(payload);
    }
    QList<QByteArray> tokens;
    QList<QJsonObject> payloads;
    bool onMainThread = true;
};

class PushTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileLocations::setRoot(dir.path());
        EventLog::shared().clear();
        push.setDelegate(&delegate);
    }
    void TearDown() override { FileLocations::setRoot({}); }
    static QString uniqueChannel() { return "pushtest-" + QUuid::createUuid().toString(QUuid::Id128); }

    testsupport::TempDir dir;
    RecordingPushDelegate delegate;
    LocalPush push;
};

} // namespace

TEST_F(PushTest, PayloadsThroughTheLocalSocketReachTheDelegate)
{
    const QString channel = uniqueChannel();
    ASSERT_TRUE(push.startListening(channel));
    // A second instance cannot take the channel over while the first listens.
    LocalPush second;
    EXPECT_FALSE(second.startListening(channel));

    EXPECT_TRUE(PushChannel::sendToRunningInstance(channel, R"({"Code":"1","Data":"42"})"));
    // Pretty-printed text from a command line arrives as well.
    EXPECT_TRUE(PushChannel::sendToRunningInstance(channel, "{\n  \"Code\": \"0\"\n}\n"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.payloads.size() == 2; }, 3000));
    EXPECT_EQ(delegate.payloads[0].value("Code").toString(), "1");
    EXPECT_EQ(delegate.payloads[0].value("Data").toString(), "42");
    EXPECT_EQ(delegate.payloads[1].value("Code").toString(), "0");
    EXPECT_TRUE(delegate.onMainThread);
    EXPECT_EQ(EventLog::shared().entries("push", "payload").size(), 2);

    // What is not a JSON object is refused before it is sent.
    EXPECT_FALSE(PushChannel::sendToRunningInstance(channel, "not json"));
    EXPECT_FALSE(PushChannel::sendToRunningInstance(channel, "[1,2]"));
    EXPECT_FALSE(PushChannel::sendToRunningInstance(channel, QByteArray(PushChannel::maximumMessageSize, ' ')));

    push.stopListening();
    EXPECT_FALSE(PushChannel::sendToRunningInstance(channel, R"({"Code":"7"})", 100));
    EXPECT_FALSE(PushChannel::sendToRunningInstance(uniqueChannel(), R"({"Code":"7"})", 100));
}

TEST_F(PushTest, GarbageOnTheSocketIsIgnored)
{
    const QString channel = uniqueChannel();
    ASSERT_TRUE(push.startListening(channel));
    QLocalSocket raw;
    raw.connectToServer(channel);
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write("garbage\n[1]\n{\"Code\":\"3\",\"Data\":\"9\"}\n{\"trailing\":");
    raw.waitForBytesWritten(1000);
    raw.disconnectFromServer();
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.payloads.size() == 1; }, 3000));
    // The text came in one write and the channel read it to its end for the payload; what the closed
    // connection's last partial line could still bring has been posted by now.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    ASSERT_EQ(delegate.payloads.size(), 1);
    EXPECT_EQ(delegate.payloads[0].value("Data").toString(), "9");
}

TEST_F(PushTest, DirectDeliveryFromAnyThreadArrivesOnMain)
{
    QThread* worker = QThread::create([this] { push.deliver({ { "Code", "7" } }); });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.payloads.size() == 1; }, 2000));
    EXPECT_TRUE(delegate.onMainThread);
}

TEST_F(PushTest, TheDeviceTokenIsThirtyTwoBytesAndSurvivesARestart)
{
    push.registerForRemoteNotifications();
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.tokens.size() == 1; }, 2000));
    EXPECT_EQ(delegate.tokens[0].size(), 32);

    LocalPush restarted;
    RecordingPushDelegate other;
    restarted.setDelegate(&other);
    restarted.registerForRemoteNotifications();
    ASSERT_TRUE(testsupport::waitUntil([&] { return other.tokens.size() == 1; }, 2000));
    EXPECT_EQ(other.tokens[0], delegate.tokens[0]);
}

TEST_F(PushTest, AuthorizationIsAnsweredOffTheMainThreadAndRemembered)
{
    EXPECT_FALSE(push.currentSettings().determined);
    push.setAuthorizationAnswer(false);
    std::atomic<int> answers { 0 };
    std::atomic<bool> granted { true };
    std::atomic<bool> offMain { false };
    push.requestAuthorization(PushOption::Alert | PushOption::Badge | PushOption::Sound, [&](bool ok, const QString&) {
        granted = ok;
        offMain = !isMainThread();
        ++answers;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers == 1; }, 2000));
    EXPECT_FALSE(granted);
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(push.currentSettings().determined);
    EXPECT_FALSE(push.currentSettings().options.testFlag(PushOption::Alert));

    // The user's first answer holds on a later question.
    push.setAuthorizationAnswer(true);
    push.requestAuthorization(PushOption::Alert, [&](bool ok, const QString&) {
        granted = ok;
        ++answers;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers == 2; }, 2000));
    EXPECT_FALSE(granted);
}

TEST_F(PushTest, GrantedOptionsShowInTheSettings)
{
    std::atomic<int> answers { 0 };
    push.requestAuthorization(PushOption::Alert | PushOption::Badge, [&](bool, const QString&) { ++answers; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers == 1; }, 2000));
    const PushSettings settings = push.currentSettings();
    EXPECT_TRUE(settings.options.testFlag(PushOption::Alert));
    EXPECT_TRUE(settings.options.testFlag(PushOption::Badge));
    EXPECT_FALSE(settings.options.testFlag(PushOption::Sound));
}
