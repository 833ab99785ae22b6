// The stand-in's HTTP layer against callers who send what the app never does: heads without end,
// bodies without bound or before their caller is known, requests too slow to finish, framing a proxy
// would read otherwise, requests sent before the last was answered, connections by the thousand and
// sign-ins by the hundred. None of them holds the workers, grows the memory past a bound, locks
// another caller out or loses a request.
#include "http/HttpServer.h"
#include "RawConnection.h"
#include "store/Secrets.h"
#include "VeltmoorServer.h"
#include "support/InProcessStandIn.h"

#include "support/Slowdown.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using standintest::text;
using standin::VeltmoorServer;

namespace {

using rawhttp::Answer;
using rawhttp::kGuardSeconds;
using rawhttp::RawConnection;

std::string jsonRequest(const std::string& method, const std::string& path, const std::string& body,
    const std::string& token = {}, const std::string& host = "127.0.0.1")
{
    return method + " " + path + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: application/json\r\n"
        + (token.empty() ? std::string() : "Authorization: " + token + "\r\n")
        + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class HostileTraffic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standintest::startServer(dir, server);
        if (HasFatalFailure())
            return;
    }

    // A user made through the fixture's route; their token.
    std::string person(const char* email, const char* role = "user", const char* password = "a long password")
    {
        RawConnection connection(server->port());
        // The fixture's route wants its key and this server's own address.
        connection.send(jsonRequest("POST", "/__admin/users",
            text({ { "email", email }, { "password", password }, { "role", role } }), {},
            "127.0.0.1:" + std::to_string(server->port()) + "\r\n" + standin::kAdminKeyHeader + ": "
                + server->adminKey()));
        const Answer made = connection.read();
        EXPECT_EQ(made.status, 201) << made.body;
        return made.json().value("authentication_token").toString().toStdString();
    }

    // One plain request on a connection of its own, as a normal client sends it.
    Answer get(const std::string& path, const char* source = "127.0.0.1")
    {
        RawConnection connection(server->port(), source);
        connection.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        return connection.read();
    }

    Answer signIn(const std::string& email, const std::string& password, const char* source = "127.0.0.1")
    {
        RawConnection connection(server->port(), source);
        connection.send(jsonRequest("POST", "/accounts/sign_in",
            text({ { "user", QJsonObject { { "email", QString::fromStdString(email) },
                                 { "password", QString::fromStdString(password) } } } })));
        return connection.read();
    }

    std::int64_t count(const std::string& sql)
    {
        const auto row = server->database().queryOne(sql);
        return row ? row->integer(0) : -1;
    }

    testsupport::TempDir dir;
    // For a test that starts a server of its own options in place of the fixture's.
    testsupport::TempDir otherDir;
    std::unique_ptr<VeltmoorServer> server;
};

// Heads past their bounds and framing that HTTP/1.1 refuses are answered with their status before any
// handler runs, and the connection is closed; the bytes a caller sends past a bound are never kept.
TEST_F(HostileTraffic, HeadsAndFramingOutsideTheBoundsAreRefusedBeforeAnyHandler)
{
    std::string manyHeaders = "GET /locked HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 65; ++i)
        manyHeaders += "X-Line-" + std::to_string(i) + ": 1\r\n";
    const std::string tags = R"({"tag": {"type": "Listing", "id": ["1"], "name": "x", "add": true}})";
    const std::string length = std::to_string(tags.size());
    const struct
    {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        { "65 header lines", manyHeaders + "\r\n", 431 },
        { "a head over 16 KB", "GET /locked HTTP/1.1\r\nHost: x\r\nX-A: " + std::string(8000, 'a') + "\r\nX-B: "
                + std::string(8000, 'b') + "\r\nX-C: " + std::string(1000, 'c') + "\r\n\r\n",
            431 },
        { "a Content-Length list",
            "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nContent-Length: " + length + ", " + length + "\r\n\r\n" + tags, 400 },
        { "two Content-Lengths",
            "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nContent-Length: " + length + "\r\nContent-Length: 5\r\n\r\n" + tags,
            400 },
        { "Content-Length beside chunked",
            "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
            400 },
        { "a transfer coding other than chunked",
            "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 400 },
        { "a folded header line", "GET /locked HTTP/1.1\r\nHost: x\r\nX-Folded: a\r\n b\r\n\r\n", 400 },
        { "a compressed body",
            "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd", 415 },
        { "a JSON body over its bound, declared",
            "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(standin::kMaxJsonBodyBytes + 1)
                + "\r\n\r\n{",
            413 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected());
        connection.send(c.request);
        const Answer answer = connection.read();
        EXPECT_EQ(answer.status, c.status) << answer.headers << answer.body;
        EXPECT_EQ(answer.json().value("status"), QString::number(c.status));
        EXPECT_EQ(answer.json().value("success"), false);
        EXPECT_TRUE(connection.closedByServer());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 0) << "no refused request reached its handler";

    // Endless header lines are refused once past the bound, not read on while the memory grows.
    RawConnection endless(server->port());
    endless.send("GET /locked HTTP/1.1\r\nHost: x\r\n");
    const std::string lines = [] {
        std::string block;
        for (int i = 0; i < 1000; ++i)
            block += "X-Again: 1\r\n";
        return block;
    }();
    for (int i = 0; i < 1000 && !endless.answerWaiting() && endless.send(lines); ++i) { }
    const Answer refused = endless.read();
    EXPECT_EQ(refused.status, 431);
    EXPECT_TRUE(endless.closedByServer());
}

// An upload's caller is checked from its head: a guest's body, however it is framed and however long
// it would be, is never read, and the refusal comes before the body has.
TEST_F(HostileTraffic, AnUploadsCallerIsRefusedFromItsHeadBeforeItsBodyIsRead)
{
    const std::string agent = person("agent@example.com", "broker");
    const std::string client = person("client@example.com");
    const struct
    {
        const char* what;
        std::string head;
        int status;
    } cases[] = {
        { "a guest's chunked picture",
            "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nContent-Type: image/png\r\n"
            "Transfer-Encoding: chunked\r\n\r\n",
            401 },
        { "a guest's 1 GB picture", "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n",
            401 },
        { "a client's picture (an agent's route)",
            "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nAuthorization: " + client
                + "\r\nTransfer-Encoding: chunked\r\n\r\n",
            403 },
        { "an unknown token's profile", "PUT /api/user/update HTTP/1.1\r\nHost: x\r\nAuthorization: nobody\r\n"
                                        "Content-Type: multipart/form-data; boundary=b\r\nTransfer-Encoding: chunked\r\n\r\n",
            401 },
        { "an agent's gzip picture", "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nAuthorization: " + agent
                + "\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n",
            415 },
        { "an agent's picture over the server's bound",
            "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nAuthorization: " + agent
                + "\r\nContent-Length: 1073741824\r\n\r\n",
            413 },
    };
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'p') + "\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server->port());
        connection.send(c.head);
        // A first megabyte, and then nothing more: the answer comes without the rest.
        connection.send(c.head.find("chunked") != std::string::npos ? chunk : std::string(0x100000, 'p'));
        const Answer answer = connection.read();
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_TRUE(connection.closedByServer());
    }

    // An agent's chunked body is bounded whatever its framing: refused once past the server's bound.
    RawConnection connection(server->port());
    connection.send("POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nAuthorization: " + agent
        + "\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Sent as a client does that stops sending once it is answered.
    for (int i = 0; i < 40 && !connection.answerWaiting() && connection.send(chunk); ++i) { }
    EXPECT_EQ(connection.read().status, 413);
}

// Connections that send their head or body a byte at a time cost no worker: more of them than there
// are workers leave a normal client answered, and each is answered 408 once past its deadline.
TEST_F(HostileTraffic, SlowHeadsAndBodiesHoldNoWorkerAndEndAtTheirDeadline)
{
    constexpr int kSlow = 128 + 32; // the workers, and more
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->port()));
        // Half a head, and half a body shorter than its Content-Length.
        slow.back()->send(i % 2 ? "GET /locked HTTP/1.1\r\nHost: x\r\n"
                                : "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
    }
    std::atomic<bool> done { false };
    // A byte now and then on each, so that no wait on a read ever runs out.
    std::thread trickle([&] {
        while (!done) {
            for (auto& connection : slow)
                connection->send(" ");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    for (int i = 0; i < 20; ++i) {
        const Answer answer = get("/locked");
        EXPECT_EQ(answer.status, 200) << "request " << i;
        if (answer.status != 200)
            break;
    }
    done = true;
    trickle.join();
    for (size_t i = 0; i < 2; ++i) {
        const Answer late = slow[i]->read();
        EXPECT_EQ(late.status, 408) << "connection " << i;
        EXPECT_TRUE(slow[i]->closedByServer());
    }
}

// Requests sent before the last was answered are all answered, in order, and all done.
TEST_F(HostileTraffic, PipelinedRequestsAreAllAnsweredInOrderAndDone)
{
    const std::string agent = person("agent@example.com", "broker");
    std::string pipelined;
    constexpr int kRequests = 20;
    for (int i = 0; i < kRequests; ++i) {
        pipelined += jsonRequest("POST", "/tags/set_tag",
            text({ { "tag", QJsonObject { { "type", "Listing" }, { "id", QJsonArray {} },
                                { "name", QStringLiteral("tag %1").arg(i) }, { "add", true } } } }),
            agent);
        // A GET with a body between them, as the app asks for an item's tags: its body is no request.
        if (i == kRequests / 2)
            pipelined += "GET /locked HTTP/1.1\r\nHost: x\r\nContent-Length: 15\r\n\r\n{\"taggable\": 1}";
    }
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send(pipelined));
    std::int64_t lastTag = 0;
    for (int i = 0; i < kRequests + 1; ++i) {
        const Answer answer = connection.read();
        ASSERT_EQ(answer.status, 200) << "answer " << i << ": " << answer.body;
        if (i == kRequests / 2 + 1) {
            EXPECT_TRUE(answer.json().contains("closed")) << "the GET's answer in its place: " << answer.body;
            continue;
        }
        const std::int64_t tag = answer.json().value("tag_id").toInteger();
        EXPECT_GT(tag, lastTag) << "answer " << i << " in order";
        lastTag = tag;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), kRequests);
    // The connection goes on after them.
    connection.send("GET /locked HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(connection.read().status, 200);
}

// One peer's connections take no more than its share of the bound: the next of its own is refused
// 503, and another peer's are taken.
TEST_F(HostileTraffic, OnePeerTakesItsShareOfTheConnectionsAndNoMore)
{
    // Held connections are idle ones: with the default keep-alive the first would close before the last
    // opens on a loaded machine, and the share would never fill. This server keeps them past the test.
    server.reset();
    standintest::startServer(otherDir, server, { "--keep-alive-seconds", "3600" });
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::unique_ptr<RawConnection>> held;
    int refusedAt = -1;
    for (int i = 0; i < 10000 && refusedAt < 0; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->port()));
        held.back()->send("GET /locked HTTP/1.1\r\nHost: x\r\n\r\n");
        const Answer answer = held.back()->read();
        if (answer.status == 503) {
            refusedAt = i;
            EXPECT_EQ(answer.json().value("status"), "503");
            EXPECT_NE(answer.headers.find("Retry-After: 1"), std::string::npos);
        } else {
            ASSERT_EQ(answer.status, 200) << "connection " << i;
        }
    }
    EXPECT_GT(refusedAt, 1000) << "a share of at least the 1,000 kept clients a load test keeps";
    EXPECT_LT(refusedAt, 5000) << "at most half of the bound";
    for (const char* other : { "127.0.1.1", "127.0.2.1" })
        EXPECT_EQ(get("/locked", other).status, 200) << other;
}

// The owner of an address that others have failed to sign in to still signs in from their own peer;
// the peer that failed is refused, and a peer's many addresses are one peer. Sign-ups are bounded per
// peer.
TEST_F(HostileTraffic, FailedSignInsCannotLockAnOwnerOutAndSignUpsAreBoundedPerPeer)
{
    person("ann@example.com", "user", "right-password");
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(signIn("ann@example.com", "guess", "127.0.0.9").status, 401) << i;
    const Answer guesser = signIn("ann@example.com", "right-password", "127.0.0.9");
    EXPECT_EQ(guesser.status, 429);
    EXPECT_NE(guesser.headers.find("Retry-After: "), std::string::npos);
    EXPECT_TRUE(guesser.json().value("error").toString().startsWith("Too many failed sign-ins")) << guesser.body;
    EXPECT_EQ(signIn("ann@example.com", "right-password", "127.0.3.1").status, 200) << "the owner, elsewhere";

    int made = 0;
    Answer refused;
    for (int i = 0; i < 100 && refused.status == 0; ++i) {
        RawConnection connection(server->port(), "127.0.4.1");
        connection.send(jsonRequest("POST", "/accounts",
            text({ { "user",
                QJsonObject { { "email", QStringLiteral("new%1@example.com").arg(i) }, { "password", "secret123" },
                    { "name", "New" } } } })));
        const Answer answer = connection.read();
        if (answer.status == 201)
            ++made;
        else
            refused = answer;
    }
    EXPECT_EQ(refused.status, 429) << refused.body;
    EXPECT_NE(refused.headers.find("Retry-After: "), std::string::npos);
    EXPECT_GE(made, 10);
    EXPECT_LE(made, 50);
}

// Password work waits in a bounded queue: with every turn taken, a sign-in or a sign-up is answered
// busy at once (holding no worker in a queue of its own), and served again once a turn is free.
TEST_F(HostileTraffic, SignInsAndSignUpsPastThePasswordQueueAreAnsweredBusyAtOnce)
{
    person("ann@example.com", "user", "right-password");
    std::vector<standin::Secrets::PasswordTurn> held;
    while (auto turn = standin::Secrets::PasswordTurn::take())
        held.push_back(std::move(*turn));
    EXPECT_EQ(int(held.size()), standin::Secrets::kPasswordTurns);
    const Answer busy = signIn("ann@example.com", "right-password");
    EXPECT_EQ(busy.status, 503) << busy.body;
    EXPECT_NE(busy.headers.find("Retry-After: 1\r\n"), std::string::npos) << busy.headers;
    const std::int64_t users = count("SELECT COUNT(*) FROM users");
    RawConnection connection(server->port());
    connection.send(jsonRequest("POST", "/accounts",
        text({ { "user", QJsonObject { { "email", "new@example.com" }, { "password", "secret123" }, { "name", "N" } } } })));
    EXPECT_EQ(connection.read().status, 503);
    EXPECT_EQ(count("SELECT COUNT(*) FROM users"), users);
    held.pop_back();
    EXPECT_EQ(signIn("ann@example.com", "right-password").status, 200);
}

// Framing another reader could take otherwise is refused 400 and the connection closed; nothing behind
// it runs. A bare LF once hid a Content-Encoding (whose body was then inflated without bound) or a
// Content-Length (whose body ran as a second request) from one of the two readers of a request.
TEST_F(HostileTraffic, FramingAReaderCouldTakeOtherwiseIsRefusedAndNothingBehindItRuns)
{
    const std::string agent = person("agent@example.com", "broker");
    // What a smuggled request would do: make a tag.
    const std::string tags = R"({"tag": {"type": "Listing", "id": ["1"], "name": "smuggled", "add": true}})";
    const std::string smuggled = jsonRequest("POST", "/tags/set_tag", tags, agent);
    const std::string length = std::to_string(smuggled.size());
    const std::string adminHost = "127.0.0.1:" + std::to_string(server->port()) + "\r\n" + standin::kAdminKeyHeader
        + ": " + server->adminKey();
    // {"email": "inflated@example.com", "password": "a long password"}, compressed with gzip: a user
    // the administration call would make once the body is inflated.
    const std::string inflatedUser(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\x4a\xcd\x4d\xcc\xcc\x51\xb2\x52\x50\xca\xcc\x4b\xcb\x49\x2c"
        "\x49\x4d\x71\x48\xad\x48\xcc\x2d\xc8\x49\xd5\x4b\xce\xcf\x55\xd2\x51\x50\x2a\x48\x2c\x2e\x2e\xcf\x2f\x4a\x01"
        "\xa9\x49\x54\xc8\xc9\xcf\x4b\x57\x80\x0b\xd5\x02\x00\xee\x57\x38\x10\x40\x00\x00\x00",
        75);
    const struct
    {
        const char* what;
        std::string request;
    } cases[] = {
        { "a bare LF hiding a Content-Length",
            "POST /locked HTTP/1.1\r\nHost: x\r\nX-A: a\nContent-Length: " + length + "\r\n\r\n" + smuggled },
        { "a bare LF hiding a Content-Encoding",
            "POST /__admin/users HTTP/1.1\r\nHost: " + adminHost + "\r\nContent-Type: application/json\r\nX-A: a\n"
                "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(inflatedUser.size()) + "\r\n\r\n" + inflatedUser },
        { "a bare LF ending the request line", "GET /locked HTTP/1.1\nHost: x\r\n\r\n" + smuggled },
        { "a bare CR in a value", "GET /locked HTTP/1.1\r\nHost: x\r\nX-A: a\rContent-Length: " + length + "\r\n\r\n" + smuggled },
        { "a NUL in a value", std::string("GET /locked HTTP/1.1\r\nHost: x\r\nX-A: a") + '\0' + "b\r\n\r\n" + smuggled },
        { "chunked, then identity",
            "POST /locked HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n\r\n"
            "0\r\n\r\n" + smuggled },
        { "a coding list not ending in chunked",
            "POST /locked HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked, identity\r\n\r\n" + smuggled },
        { "no Host", "GET /locked HTTP/1.1\r\n\r\n" + smuggled },
        { "two Hosts", "GET /locked HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n" + smuggled },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server->port());
        connection.send(c.request);
        const Answer answer = connection.read();
        EXPECT_EQ(answer.status, 400) << answer.headers << answer.body;
        EXPECT_EQ(answer.json().value("success"), false);
        EXPECT_TRUE(connection.closedWithNothingMore()) << "nothing more is read or answered";
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 0) << "no smuggled request ran";
    EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1) << "the administration call behind a bare LF was not made";

    // A compressed body is refused from its head, before a byte of it comes.
    RawConnection compressed(server->port());
    compressed.send("POST /__admin/users HTTP/1.1\r\nHost: " + adminHost
        + "\r\nContent-Type: application/json\r\nContent-Encoding: GZIP\r\nContent-Length: 1048576\r\n\r\n");
    EXPECT_EQ(compressed.read().status, 415);
    EXPECT_TRUE(compressed.closedByServer());
}

// What HTTP/1.1 allows is served as it says: a transfer coding in any case, trailers (read and
// dropped), a later 1.x version as 1.1, one 100 Continue for a 1.1 client that asks for it in any
// case (and none for 1.0), and a 1.0 connection kept alive when it asks to be.
TEST_F(HostileTraffic, WhatHttpAllowsIsServed)
{
    const std::string agent = person("agent@example.com", "broker");
    const auto tagBody = [](const char* name) {
        return text({ { "tag", QJsonObject { { "type", "Listing" }, { "id", QJsonArray {} }, { "name", name }, { "add", true } } } });
    };
    const auto chunked = [&](const char* coding, const std::string& body, const std::string& trailers) {
        return "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nAuthorization: " + agent + "\r\nTransfer-Encoding: " + coding
            + "\r\n\r\n" + QByteArray::number(qsizetype(body.size()), 16).toStdString() + "\r\n" + body + "\r\n0\r\n"
            + trailers + "\r\n";
    };
    const struct
    {
        const char* what;
        std::string request;
        const char* tag;
    } cases[] = {
        { "ChUnKeD", chunked("ChUnKeD", tagBody("mixed case"), ""), "mixed case" },
        { "trailers", chunked("chunked", tagBody("trailed"), "X-Checksum: 1\r\nX-Other: 2\r\n"), "trailed" },
        { "HTTP/1.7", "GET /locked HTTP/1.7\r\nHost: x\r\n\r\n", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server->port());
        connection.send(c.request);
        const Answer answer = connection.read();
        EXPECT_EQ(answer.status, 200) << answer.body;
        if (c.tag)
            EXPECT_EQ(count("SELECT COUNT(*) FROM tags WHERE name = '" + std::string(c.tag) + "'"), 1);
        // The connection goes on.
        connection.send("GET /locked HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(connection.read().status, 200);
    }

    // One 100 Continue for an upper-case EXPECT, sent before the body, and none to HTTP/1.0.
    for (const char* version : { "HTTP/1.1", "HTTP/1.0" }) {
        SCOPED_TRACE(version);
        const std::string body = tagBody(version);
        RawConnection connection(server->port());
        connection.send(std::string("POST /tags/set_tag ") + version + "\r\nHost: x\r\nAuthorization: " + agent
            + "\r\nEXPECT: 100-CONTINUE\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
        const bool oneOne = std::string(version) == "HTTP/1.1";
        if (oneOne) {
            std::string interim;
            while (interim.find("\r\n\r\n") == std::string::npos && connection.receiveSome(interim)) { }
            EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        connection.send(body);
        std::string rest;
        ASSERT_TRUE(connection.readUntilEnd(rest));
        EXPECT_EQ(rest.find("100 Continue"), std::string::npos) << rest;
        EXPECT_EQ(rest.substr(0, 12), "HTTP/1.1 200") << rest;
    }

    // HTTP/1.0 asking to be kept alive is kept alive.
    RawConnection kept(server->port());
    for (int i = 0; i < 2; ++i) {
        kept.send("GET /locked HTTP/1.0\r\nHost: x\r\nConnection: keep-alive\r\n\r\n");
        const Answer answer = kept.read();
        ASSERT_EQ(answer.status, 200) << "request " << i;
        EXPECT_NE(answer.headers.find("Connection: keep-alive"), std::string::npos) << answer.headers;
    }
}

// A close closes in stages: the answer to a request that asked for the close is never lost to a
// reset because the client sent more meanwhile. The client reads slowly (a small window), so the
// answer is still on its way when the server is done with it.
TEST_F(HostileTraffic, AnAnswerSentBeforeACloseIsNeverResetAway)
{
    const std::string user = person("reader@example.com");
    RawConnection connection(server->port(), "127.0.0.1", 2048);
    connection.send("GET /api/report_wizard_configurations HTTP/1.1\r\nHost: x\r\nAuthorization: " + user
        + "\r\nConnection: close\r\n\r\n");
    // Once the answer is under way, more bytes the server will not read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return connection.answerWaiting(); }, kGuardSeconds * 1000));
    connection.send("GET /locked HTTP/1.1\r\nX-Pad: " + std::string(64 * 1024, 'x'));
    std::string received;
    EXPECT_TRUE(connection.readUntilEnd(received)) << "the connection was reset after " << received.size() << " bytes";
    const size_t headEnd = received.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    const size_t length = std::stoul(received.substr(received.find("Content-Length: ") + 16));
    EXPECT_GT(length, 8000u) << "an answer longer than the client's window";
    EXPECT_EQ(received.size(), headEnd + 4 + length) << "the whole answer, and one answer only";
}

// A body stopped short is given up 10 s after its last byte, whatever it had sent; and a body holds
// only what it has sent, never the length its head declares: uploads declared at the server's bound
// and not sent hold nothing, however many there are, and refuse no one.
TEST_F(HostileTraffic, BodiesStoppedShortAreGivenUpAndHoldOnlyWhatTheySent)
{
    const std::string agent = person("agent@example.com", "broker");
    // 200 KB of a JSON body, one byte short, in one go: it used to be kept 10 s and then 1 s a KB (210 s).
    RawConnection stopped(server->port());
    const std::size_t declared = 200 * 1024;
    stopped.send("POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nAuthorization: " + agent + "\r\nContent-Length: "
        + std::to_string(declared) + "\r\n\r\n" + std::string(declared - 1, ' '));
    const Answer late = stopped.read();
    EXPECT_EQ(late.status, 408) << late.body;
    EXPECT_TRUE(stopped.closedByServer());

    // Uploads at the server's bound of 32 MB, declared and not sent, ten from one peer and two from
    // another: 384 MB declared, over the 256 MB the bodies may hold together. (They once each took their
    // declared length from the budget at their head, and ten of them refused every other upload busy.)
    std::vector<std::unique_ptr<RawConnection>> held;
    const std::string upload = "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nAuthorization: " + agent
        + "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(32 * 1024 * 1024) + "\r\n\r\n";
    const auto toldToGoOn = [&](RawConnection& connection) {
        std::string interim;
        while (interim.find("\r\n\r\n") == std::string::npos && connection.receiveSome(interim)) { }
        return interim == "HTTP/1.1 100 Continue\r\n\r\n";
    };
    for (int i = 0; i < 12; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->port(), i < 10 ? "127.0.5.1" : "127.0.5.2"));
        held.back()->send(upload);
        ASSERT_TRUE(toldToGoOn(*held.back())) << "upload " << i;
    }
    EXPECT_LT(server->http().bodyBytesHeld(), std::size_t(1024 * 1024));
    // What each sends it holds: a megabyte each.
    for (auto& connection : held)
        ASSERT_TRUE(connection->send(std::string(1024 * 1024, 'p')));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return server->http().bodyBytesHeld() >= std::size_t(12 * 1024 * 1024); }, kGuardSeconds * 1000));
    EXPECT_LT(server->http().bodyBytesHeld(), std::size_t(12 * 2 * 1024 * 1024));
    held.clear();
    EXPECT_TRUE(testsupport::waitUntil([&] { return server->http().bodyBytesHeld() == 0; }, kGuardSeconds * 1000));
}

// A request's route and an administration caller are settled from its head: a body to a path no
// route has, or to an admin path without this run's key, is answered before a byte of it is read
// (such a body was read up to 2 MB before its 404, and guests' bodies to the admin paths were read
// whole, holding the bodies' budget for hours at a trickle).
TEST_F(HostileTraffic, NoRouteAndNoAdminKeyAreAnsweredFromTheHead)
{
    const struct
    {
        const char* what;
        std::string head;
        int status;
    } cases[] = {
        { "a path no route has", "POST /nowhere/at/all HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                 "Content-Length: 2000000\r\n\r\n",
            404 },
        { "an admin path without the key",
            "POST /__admin/users HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port())
                + "\r\nContent-Type: application/json\r\nContent-Length: 2000000\r\n\r\n",
            403 },
        { "an admin path with a wrong key",
            "POST /__admin/users HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) + "\r\n"
                + standin::kAdminKeyHeader + ": wrong\r\nContent-Type: application/json\r\nContent-Length: 2000000\r\n\r\n",
            403 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server->port());
        connection.send(c.head + "{");
        const Answer answer = connection.read();
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_TRUE(connection.closedByServer());
    }
    EXPECT_EQ(server->http().bodyBytesHeld(), 0u);
}

// Every busy or too-many answer says when to ask again, whichever route or fault gives it.
TEST_F(HostileTraffic, EveryBusyOrTooManyAnswerSaysWhenToAskAgain)
{
    for (const int status : { 429, 503 }) {
        standin::Fault fault;
        fault.status = status;
        server->faults().set("/locked", fault);
        const Answer answer = get("/locked");
        EXPECT_EQ(answer.status, status);
        EXPECT_NE(answer.headers.find("Retry-After: "), std::string::npos) << answer.headers;
    }
}

} // namespace
