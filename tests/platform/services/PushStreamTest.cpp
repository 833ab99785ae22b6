// The push service's event stream against the stand-in: each payload reaches the push delegate as a
// payload from outside does, a stream that ends is opened again and resumes after the last event it had,
// and a device the service does not know is told to the delegate.
#include "platform/core/FileLocations.h"
#include "platform/services/EventLog.h"
#include "platform/services/LocalPush.h"

#include "support/Slowdown.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::services;
using testsupport::StandInServer;

namespace {

// A loaded machine's bound; the stream itself brings a payload well within a second.
const int kDeadlineMs = 20000 * testsupport::kWaitScale;

class RecordingDelegate : public PushDelegate
{
public:
    void pushDidRegister(const QByteArray&) override { }
    void pushDidReceive(const QJsonObject& payload) override { payloads.append(payload); }
    void pushServiceRefusedDevice(int status) override { refusals.append(status); }
    QList<QJsonObject> payloads;
    QList<int> refusals;
};

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class PushStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileLocations::setRoot(dir.path());
        EventLog::shared().clear();
        ASSERT_TRUE(server.isRunning());
        QFile listings(testsupport::testDataPath(u"/tags/listings.json"));
        ASSERT_TRUE(listings.open(QIODevice::ReadOnly));
        ASSERT_EQ(server.request("POST", "/__admin/listings", listings.readAll()).status, 200);
        agent = server.createUser({ { "email", "ava@agents.example" }, { "role", "broker" } });
        client = server.createUser({ { "email", "cleo@example.com" } });
        ASSERT_EQ(call(agent, "POST", "/api/clients", { { "name", "Cleo" }, { "email", "cleo@example.com" } }).status, 200);
        const auto shared = call(agent, "POST", "/api/v2/share_with_client",
            { { "broker_share",
                QJsonObject { { "clients", "cleo@example.com" }, { "message", "Look" },
                    { "resources", QJsonArray { "listings, 101" } } } } });
        ASSERT_EQ(shared.status, 200);
        discussion = shared.json().value("id").toInteger();
        ASSERT_EQ(call(client, "POST", "/push/token",
                      { { "token", "0aff" }, { "user_id", client.id }, { "push_type", "alert" }, { "device_id", "phone-1" } })
                      .status,
            200);
        push.setDelegate(&delegate);
    }
    void TearDown() override
    {
        push.setDelegate(nullptr);
        FileLocations::setRoot({});
    }

    StandInServer::Reply call(const StandInServer::Account& who, const QByteArray& method, const QString& path,
        const QJsonObject& body = {})
    {
        return server.request(method, path, body.isEmpty() ? QByteArray() : json(body),
            { { "authorization", who.token.toUtf8() }, { "content-type", "application/json" } });
    }
    void comment(const QString& text)
    {
        ASSERT_EQ(call(agent, "POST", "/api/comments",
                      { { "body", text }, { "commentable_id", discussion }, { "commentable_type", "Notification" } })
                      .status,
            200);
    }
    void connectDevice(const QString& device)
    {
        push.connectToService(QUrl(server.rootURL() + "/push/events?device_id=" + device),
            { { "authorization", client.token.toUtf8() } });
    }
    QJsonObject code1() const { return { { "Code", "1" }, { "Data", QString::number(discussion) } }; }

    testsupport::TempDir dir;
    StandInServer server;
    StandInServer::Account agent, client;
    qint64 discussion = 0;
    RecordingDelegate delegate;
    LocalPush push;
};

} // namespace

// The agent's comment reaches the client's registered device as code 1 for its discussion, through the
// push delegate, as `veltmoor --push` hands one.
TEST_F(PushStreamTest, TheAgentsCommentReachesTheClientsDeviceAsCodeOneForItsDiscussion)
{
    connectDevice("phone-1");
    ASSERT_TRUE(testsupport::waitUntil([&] { return push.stream().isStreaming(); }, kDeadlineMs));
    comment("Shall we visit on Tuesday?");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate.payloads.isEmpty(); }, kDeadlineMs));
    EXPECT_EQ(delegate.payloads, QList<QJsonObject> { code1() });
    EXPECT_TRUE(delegate.refusals.isEmpty());
}

// A stream the service ends is opened again after its delay, and resumes after the last event it had:
// what came meanwhile arrives once, in order, and what comes later too.
TEST_F(PushStreamTest, AStreamThatEndsIsOpenedAgainAndResumesWithWhatItMissed)
{
    connectDevice("phone-1");
    ASSERT_TRUE(testsupport::waitUntil([&] { return push.stream().isStreaming(); }, kDeadlineMs));
    comment("one");
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.payloads.size() == 1; }, kDeadlineMs));
    const QByteArray lastId = push.stream().lastEventId();
    ASSERT_FALSE(lastId.isEmpty());

    // Another stream of the same device takes the place of the app's, which the service ends.
    QTcpSocket other;
    other.connectToHost(QUrl(server.rootURL()).host(), quint16(QUrl(server.rootURL()).port()));
    ASSERT_TRUE(other.waitForConnected(kDeadlineMs));
    other.write("GET /push/events?device_id=phone-1 HTTP/1.1\r\nHost: 127.0.0.1\r\nauthorization: " + client.token.toUtf8()
        + "\r\n\r\n");
    bool ended = false;
    QObject::connect(&push.stream(), &PushStream::streamingChanged, [&](bool streaming) { ended = ended || !streaming; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return ended; }, kDeadlineMs));
    other.disconnectFromHost();
    // Made while the app's stream is away: its next stream begins with them.
    comment("two");
    comment("three");
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.payloads.size() >= 3; }, kDeadlineMs));
    EXPECT_EQ(push.stream().failuresInARow(), 0);
    EXPECT_GT(push.stream().lastEventId().toULongLong(), lastId.toULongLong());
    comment("four");
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.payloads.size() >= 4; }, kDeadlineMs));
    EXPECT_EQ(delegate.payloads, QList<QJsonObject>(4, code1()));
}

// The stream's wait grows with each failure in a row, to a bound; an answer that opens a stream starts it over.
TEST_F(PushStreamTest, TheWaitBeforeAnotherTryGrowsWithEachFailureInARow)
{
    // A port nobody listens on: each try fails at once.
    PushStream stream([](const QJsonObject&) {});
    stream.open(QUrl("http://127.0.0.1:1/push/events?device_id=x"), {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return stream.failuresInARow() >= 2; }, kDeadlineMs));
    EXPECT_EQ(stream.nextDelayMs(), 2 * PushStream::firstDelayMs * (1 << (stream.failuresInARow() - 2)));
    stream.close();
    EXPECT_EQ(stream.failuresInARow(), 0);
    EXPECT_EQ(stream.nextDelayMs(), 0);
}

// A device the service does not know (never registered, or forgotten by a restart) is told to the
// delegate, which registers it again; the stream waits for that.
TEST_F(PushStreamTest, ADeviceTheServiceDoesNotKnowIsToldToTheDelegate)
{
    connectDevice("tablet-unregistered");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate.refusals.isEmpty(); }, kDeadlineMs));
    EXPECT_EQ(delegate.refusals, QList<int> { 404 });
    EXPECT_FALSE(push.stream().isOpen());
    // Registered now: the stream opens (after its delay) and carries its payloads.
    ASSERT_EQ(call(client, "POST", "/push/token",
                  { { "token", "0aff" }, { "user_id", client.id }, { "push_type", "alert" }, { "device_id", "tablet-unregistered" } })
                  .status,
        200);
    connectDevice("tablet-unregistered");
    ASSERT_TRUE(testsupport::waitUntil([&] { return push.stream().isStreaming(); }, kDeadlineMs));
    comment("hello");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate.payloads.isEmpty(); }, kDeadlineMs));
    EXPECT_EQ(delegate.payloads, QList<QJsonObject> { code1() });
}
