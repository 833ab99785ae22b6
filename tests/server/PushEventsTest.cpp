// The stand-in's push service: which change is sent to which device with which code, and the event
// stream a registered device reads them from (resumed after the last event it had, never cut while idle,
// bounded per user and in all).
#include "RawConnection.h"

#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QElapsedTimer>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using testsupport::StandInServer;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One device's stream, read as raw bytes.
class EventStream
{
public:
    EventStream(const StandInServer& server, const QString& token, const QString& device,
        const std::string& lastEventId = std::string())
        : m_connection(QUrl(server.rootURL()).port())
    {
        std::string head = "GET /push/events?device_id=" + device.toStdString() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            + "authorization: " + token.toStdString() + "\r\nAccept: text/event-stream\r\n";
        if (!lastEventId.empty())
            head += "Last-Event-ID: " + lastEventId + "\r\n";
        m_connection.send(head + "\r\n");
    }

    // Reads until `text` has come (true), or the connection closes or nothing comes within the guard.
    bool waitFor(const std::string& text)
    {
        while (m_received.find(text, m_consumed) == std::string::npos)
            if (!m_connection.receiveSome(m_received))
                return false;
        return true;
    }
    // Reads until `count` events have come.
    bool waitForEvents(std::size_t count)
    {
        while (events().size() < count)
            if (!m_connection.receiveSome(m_received))
                return false;
        return true;
    }
    // Reads whatever comes next.
    bool receiveMore() { return m_connection.receiveSome(m_received); }
    // The answer's status, once its head has come; 0 when none came.
    int status()
    {
        if (!waitFor("\r\n\r\n") || !m_received.starts_with("HTTP/1.1 "))
            return 0;
        return std::atoi(m_received.c_str() + 9);
    }
    // The events come so far after the head: each "id" and "data".
    std::vector<std::pair<std::string, std::string>> events() const
    {
        std::vector<std::pair<std::string, std::string>> found;
        static const QRegularExpression event(QStringLiteral("id: (\\d+)\ndata: ([^\n]*)\n\n"));
        auto matches = event.globalMatch(QString::fromStdString(m_received));
        while (matches.hasNext()) {
            const auto match = matches.next();
            found.emplace_back(match.captured(1).toStdString(), match.captured(2).toStdString());
        }
        return found;
    }
    const std::string& received() const { return m_received; }
    bool closedByServer() { return m_connection.closedByServer(); }

private:
    rawhttp::RawConnection m_connection;
    std::string m_received;
    std::size_t m_consumed = 0;
};

class PushEvents : public ::testing::Test
{
protected:
    explicit PushEvents(const QStringList& args = {})
        : server(args)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        agent = server.createUser({ { "email", "ava@agents.example" }, { "first_name", "Ava" }, { "role", "broker" } });
        client = server.createUser({ { "email", "cleo@example.com" }, { "first_name", "Cleo" } });
    }

    // A second sign-in of the same account: another device's token.
    QString signIn(const StandInServer::Account& account)
    {
        const auto reply = server.request("POST", "/accounts/sign_in",
            json({ { "user", QJsonObject { { "email", account.email }, { "password", "password-for-tests" } } } }),
            { { "content-type", "application/json" } });
        EXPECT_EQ(reply.status, 200) << reply.body.constData();
        return reply.json().value("authentication_token").toString();
    }

    StandInServer::Reply registerDevice(const QString& token, const QString& device)
    {
        return server.request("POST", "/push/token",
            json({ { "token", "0aff" }, { "user_id", "0" }, { "push_type", "alert" }, { "device_id", device } }),
            { { "authorization", token.toUtf8() }, { "content-type", "application/json" } });
    }

    StandInServer::Reply call(const QString& token, const QByteArray& method, const QString& path,
        const QJsonObject& body = {}, const QByteArray& rawBody = {}, const QByteArray& contentType = {})
    {
        QList<std::pair<QByteArray, QByteArray>> headers { { "authorization", token.toUtf8() } };
        if (!contentType.isEmpty())
            headers.append({ "content-type", contentType });
        return server.request(method, path, rawBody.isEmpty() ? (body.isEmpty() ? QByteArray() : json(body)) : rawBody, headers);
    }
    QJsonObject answer(const QString& token, const QByteArray& method, const QString& path, const QJsonObject& body = {},
        const QByteArray& rawBody = {}, const QByteArray& contentType = {})
    {
        const auto reply = call(token, method, path, body, rawBody, contentType);
        EXPECT_EQ(reply.status, 200) << method.constData() << " " << path.toStdString() << ": " << reply.body.constData();
        return QJsonDocument::fromJson("[" + reply.body + "]").array().at(0).toObject();
    }

    // "code" or "code:data" for each payload the device keeps.
    QStringList keptBy(const StandInServer::Account& account, const QString& device)
    {
        QStringList codes;
        const QJsonArray payloads
            = server.adminGet("/__admin/push/payloads?user_id=" + account.id + "&device_id=" + device).value("payloads").toArray();
        for (const QJsonValue& payload : payloads) {
            const QString data = payload["Data"].toString();
            codes.append(payload["Code"].toString() + (data.isEmpty() ? QString() : ":" + data));
        }
        return codes;
    }

    StandInServer server;
    StandInServer::Account agent, client;
};

// Each change, made on one device, is sent to the other party's devices and the maker's other devices
// (never to the device that made it), each with its code and, for one discussion, its id.
TEST_F(PushEvents, EachChangeGoesToWhomItConcernsWithItsCode)
{
    // The agent's tablet and phone, the client's phone and tablet.
    const QString agentTablet = agent.token, agentPhone = signIn(agent);
    const QString clientPhone = client.token, clientTablet = signIn(client);
    for (const auto& [token, device] : { std::pair { agentTablet, "A-tablet" }, { agentPhone, "A-phone" },
             { clientPhone, "C-phone" }, { clientTablet, "C-tablet" } })
        ASSERT_EQ(registerDevice(token, device).status, 200);

    qint64 link = 0;
    qint64 discussion = 0;
    qint64 comment = 0;
    qint64 agentLink = 0;
    auto form = [](const QList<std::pair<QByteArray, QByteArray>>& fields, bool picture) {
        QByteArray body;
        for (const auto& [name, value] : fields)
            body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        if (picture) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            body += "--XyZ\r\nContent-Disposition: form-data; name=\"user[picture]\"; filename=\"p\"\r\n"
                    "Content-Type: image/png\r\n\r\n"
                + png + "\r\n";
        }
        return body + "--XyZ--\r\n";
    };
    auto share = [&] {
        discussion = answer(agentTablet, "POST", "/api/v2/share_with_client",
            { { "broker_share",
                QJsonObject { { "clients", "cleo@example.com" }, { "message", "Look at this" },
                    { "resources", QJsonArray { "listings, 101" } } } } })["id"]
                         .toInteger();
    };
    auto d = [&] { return QString::number(discussion); };

    struct Step
    {
        const char* event;
        std::function<void()> make;
        // What each device is sent by it; a device not named is sent nothing.
        std::function<std::map<QString, QStringList>()> sent;
    };
    const std::vector<Step> steps {
        { "an agent adds a client with an account",
            [&] {
                link = answer(agentTablet, "POST", "/api/clients",
                    { { "name", "Cleo" }, { "email", "cleo@example.com" }, { "list_id", 0 } })["id"]
                           .toInteger();
            },
            [] { return std::map<QString, QStringList> { { "C-phone", { "7" } }, { "C-tablet", { "7" } }, { "A-phone", { "7" } } }; } },
        { "a new discussion", share,
            [] { return std::map<QString, QStringList> { { "C-phone", { "0" } }, { "C-tablet", { "0" } }, { "A-phone", { "0" } } }; } },
        { "a new message",
            [&] {
                comment = answer(agentTablet, "POST", "/api/comments",
                    { { "body", "Shall we visit?" }, { "commentable_id", discussion }, { "commentable_type", "Notification" } })["id"]
                              .toInteger();
            },
            [&] { return std::map<QString, QStringList> { { "C-phone", { "1:" + d() } }, { "C-tablet", { "1:" + d() } }, { "A-phone", { "1:" + d() } } }; } },
        { "a deleted message", [&] { answer(agentTablet, "DELETE", QString("/api/comments/%1").arg(comment)); },
            [&] { return std::map<QString, QStringList> { { "C-phone", { "1:" + d() } }, { "C-tablet", { "1:" + d() } }, { "A-phone", { "1:" + d() } } }; } },
        { "the client's answer, from the phone",
            [&] {
                answer(clientPhone, "POST", "/api/comments",
                    { { "body", "Yes" }, { "commentable_id", discussion }, { "commentable_type", "Notification" } });
            },
            [&] { return std::map<QString, QStringList> { { "A-tablet", { "1:" + d() } }, { "A-phone", { "1:" + d() } }, { "C-tablet", { "1:" + d() } } }; } },
        { "a read mark", [&] { answer(clientPhone, "POST", QString("/api/notifications/mark_as_read/%1").arg(discussion)); },
            [] { return std::map<QString, QStringList> { { "C-tablet", { "0" } } }; } },
        { "a deleted discussion", [&] { answer(clientPhone, "DELETE", QString("/api/notifications/%1").arg(discussion)); },
            [&] { return std::map<QString, QStringList> { { "C-tablet", { "3:" + d() } } }; } },
        { "a share into a discussion there already", share,
            [&] {
                const QStringList both { "0", "1:" + d() };
                return std::map<QString, QStringList> { { "C-phone", both }, { "C-tablet", both }, { "A-phone", both } };
            } },
        { "a profile change",
            [&] { answer(clientPhone, "PUT", "/api/user/update", {}, form({ { "user[company]", "Home Co" } }, false), "multipart/form-data; boundary=XyZ"); },
            [] { return std::map<QString, QStringList> { { "C-tablet", { "7" } } }; } },
        { "a new picture",
            [&] { answer(clientPhone, "PUT", "/api/user/update", {}, form({}, true), "multipart/form-data; boundary=XyZ"); },
            [] { return std::map<QString, QStringList> { { "C-tablet", { "7", "4" } } }; } },
        { "a client regrouped", [&] { answer(agentTablet, "PUT", QString("/api/clients/%1").arg(link), { { "list_id", 0 } }); },
            [] { return std::map<QString, QStringList> { { "C-phone", { "7" } }, { "C-tablet", { "7" } }, { "A-phone", { "7" } } }; } },
        { "a client removed", [&] { answer(agentTablet, "DELETE", QString("/api/clients/%1").arg(link)); },
            [] { return std::map<QString, QStringList> { { "C-phone", { "7" } }, { "C-tablet", { "7" } }, { "A-phone", { "7" } } }; } },
        { "a client's invitation to an agent",
            [&] {
                answer(clientTablet, "POST", "/invite_agent",
                    { { "invitation", QJsonObject { { "friend_email", "ava@agents.example" }, { "notes", "Hi" } } } });
            },
            [] { return std::map<QString, QStringList> { { "A-tablet", { "7" } }, { "A-phone", { "7" } }, { "C-phone", { "7" } } }; } },
        { "a client removes an agent",
            [&] {
                const auto agents = call(clientTablet, "GET", "/my_agents");
                agentLink = QJsonDocument::fromJson(agents.body).array().at(0)["id"].toInteger();
                answer(clientTablet, "DELETE", QString("/my_agents/%1").arg(agentLink));
            },
            [] { return std::map<QString, QStringList> { { "A-tablet", { "7" } }, { "A-phone", { "7" } }, { "C-phone", { "7" } } }; } },
    };

    const std::map<QString, const StandInServer::Account*> devices {
        { "A-tablet", &agent }, { "A-phone", &agent }, { "C-phone", &client }, { "C-tablet", &client }
    };
    std::map<QString, qsizetype> seen;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        step.make();
        const std::map<QString, QStringList> expected = step.sent();
        for (const auto& [device, account] : devices) {
            const QStringList all = keptBy(*account, device);
            const QStringList fresh = all.mid(seen[device]);
            seen[device] = all.size();
            const auto wanted = expected.find(device);
            EXPECT_EQ(fresh, wanted == expected.end() ? QStringList() : wanted->second) << device.toStdString();
        }
    }
}

// The agent's comment reaches the client's open stream as code 1 for its discussion; a stream closed and
// opened again after the last event it had is sent what it missed meanwhile, in order, and then what
// comes.
TEST_F(PushEvents, AStreamDeliversEachPayloadAndAResumedOneWhatItMissed)
{
    ASSERT_EQ(registerDevice(client.token, "C-phone").status, 200);
    ASSERT_EQ(answer(agent.token, "POST", "/api/clients", { { "name", "Cleo" }, { "email", "cleo@example.com" } })
                  .value("id")
                  .toInteger()
            > 0,
        true);
    const qint64 discussion = answer(agent.token, "POST", "/api/v2/share_with_client",
        { { "broker_share",
            QJsonObject { { "clients", "cleo@example.com" }, { "message", "Look" }, { "resources", QJsonArray { "listings, 101" } } } } })["id"]
                                  .toInteger();
    auto comment = [&](const QString& text) {
        answer(agent.token, "POST", "/api/comments",
            { { "body", text }, { "commentable_id", discussion }, { "commentable_type", "Notification" } });
    };
    const std::string code1 = "{\"Code\": \"1\", \"Data\": \"" + std::to_string(discussion) + "\"}";

    std::string lastId;
    {
        EventStream stream(server, client.token, "C-phone");
        ASSERT_TRUE(stream.waitFor(": open\n\n")) << stream.received();
        EXPECT_NE(stream.received().find("HTTP/1.1 200"), std::string::npos);
        EXPECT_NE(stream.received().find("Content-Type: text/event-stream\r\n"), std::string::npos) << stream.received();
        EXPECT_EQ(stream.received().find("Content-Length"), std::string::npos) << stream.received();
        // Opened after the share: the stream begins with what comes next, not with what was kept.
        EXPECT_TRUE(stream.events().empty());
        comment("Shall we visit?");
        ASSERT_TRUE(stream.waitFor(code1)) << stream.received();
        ASSERT_EQ(stream.events().size(), 1u);
        EXPECT_EQ(stream.events().at(0).second, code1);
        lastId = stream.events().at(0).first;
    }
    // The hub lets the closed stream go (its client's close is seen on the connection).
    comment("Tuesday?");
    comment("Or Wednesday?");
    EventStream resumed(server, client.token, "C-phone", lastId);
    ASSERT_TRUE(resumed.waitFor(": open\n\n")) << resumed.received();
    ASSERT_EQ(resumed.events().size(), 2u) << resumed.received();
    EXPECT_GT(std::stoull(resumed.events().at(0).first), std::stoull(lastId));
    EXPECT_GT(std::stoull(resumed.events().at(1).first), std::stoull(resumed.events().at(0).first));
    EXPECT_EQ(resumed.events().at(1).second, code1);
    comment("Either is fine");
    ASSERT_TRUE(resumed.waitForEvents(3)) << resumed.received();
    EXPECT_EQ(resumed.events().at(2).second, code1);
}

// Who may read a stream: the token's user, of a device of theirs registered for push.
TEST_F(PushEvents, AStreamIsTheRegisteredDevicesOfTheTokensUser)
{
    ASSERT_EQ(registerDevice(client.token, "C-phone").status, 200);
    auto status = [&](const QString& token, const QString& device) {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!token.isEmpty())
            headers.append({ "authorization", token.toUtf8() });
        return server.request("GET", "/push/events?device_id=" + device, {}, headers).status;
    };
    EXPECT_EQ(status(QString(), "C-phone"), 401);
    EXPECT_EQ(status("not a token", "C-phone"), 401);
    EXPECT_EQ(status(agent.token, "C-phone"), 404); // another user's device
    EXPECT_EQ(status(client.token, "C-unknown"), 404);
    EXPECT_EQ(status(client.token, ""), 400);
}

class PushEventBounds : public PushEvents
{
protected:
    PushEventBounds()
        : PushEvents({ "--keep-alive-seconds", "1", "--push-keep-alive-ms", "200", "--push-streams", "9" })
    {
    }
};

// A stream outlives the idle deadline of a kept connection, hearing a comment line now and then; past its
// bounds (a user's, then all users') a stream is refused with 503 and when to try again; a stream that
// closes gives its place back.
TEST_F(PushEventBounds, AStreamIsNeverIdleAndCountsAgainstItsOwnBounds)
{
    {
        ASSERT_EQ(registerDevice(client.token, "C-0").status, 200);
        EventStream stream(server, client.token, "C-0");
        ASSERT_TRUE(stream.waitFor(": open\n\n"));
        // Three idle deadlines of a kept connection pass, its comment lines heard all along.
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 3000)
            ASSERT_TRUE(stream.receiveMore()) << stream.received();
        EXPECT_NE(stream.received().find(":\n\n"), std::string::npos);
        ASSERT_EQ(registerDevice(agent.token, "A-0").status, 200);
        answer(agent.token, "POST", "/api/clients", { { "name", "Cleo" }, { "email", "cleo@example.com" } });
        ASSERT_TRUE(stream.waitFor("data: {\"Code\": \"7\"}")) << stream.received();
    }

    // Eight streams of one user at most, each of a device of theirs.
    std::vector<std::unique_ptr<EventStream>> open;
    for (int i = 1; i <= 8; ++i) {
        const QString device = QStringLiteral("C-%1").arg(i);
        ASSERT_EQ(registerDevice(client.token, device).status, 200);
        open.push_back(std::make_unique<EventStream>(server, client.token, device));
        ASSERT_TRUE(open.back()->waitFor(": open\n\n")) << i;
    }
    ASSERT_EQ(registerDevice(client.token, "C-9").status, 200);
    const auto busy = call(client.token, "GET", "/push/events?device_id=C-9");
    EXPECT_EQ(busy.status, 503) << busy.body.constData();
    EventStream refused(server, client.token, "C-9");
    ASSERT_EQ(refused.status(), 503);
    EXPECT_NE(refused.received().find("Retry-After: "), std::string::npos) << refused.received();
    // The ninth in all is another user's; the tenth, over the bound of all, closes the oldest stream of
    // the user holding the most (more than the agent would): one account never locks another out.
    ASSERT_EQ(registerDevice(agent.token, "A-1").status, 200);
    EventStream agents(server, agent.token, "A-1");
    ASSERT_TRUE(agents.waitFor(": open\n\n"));
    ASSERT_EQ(registerDevice(agent.token, "A-2").status, 200);
    EventStream second(server, agent.token, "A-2");
    ASSERT_TRUE(second.waitFor(": open\n\n")) << second.received();
    EXPECT_TRUE(open.front()->closedByServer());
    // The client holds seven and the agent two, all from one address: a client's device more is over
    // the bound of all, and nobody holds more than the client would.
    EXPECT_NE(busy.body.indexOf("as many push streams"), -1);
    EXPECT_EQ(call(client.token, "GET", "/push/events?device_id=C-9").status, 503);

    // One closed: its place is given back once its connection is seen to have gone.
    open.pop_back();
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while (waited.elapsed() < rawhttp::kGuardSeconds * 1000) {
        EventStream again(server, client.token, "C-9");
        status = again.status();
        if (status != 503)
            break;
    }
    EXPECT_EQ(status, 200);
}

} // namespace
