// Listing links, mail to listing agents and the geography tree through the API client: against the
// stand-in server, and against a recording peer for answers the server never gives.
#include "Veltmoor/Network/APIClient.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

// A file that cannot be opened gives an empty array here instead of a failure, so a wrong name
// shows up only later, in the check that uses the content.
QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the words that came with the error. An error without that entry gives an empty string.
QString message(const platform::Error& error)
{
    return error.userInfo.value(QStringLiteral("message")).toString();
}

// How a call ended: "url <text>", "success", "tree <json>" or "error <code>".
struct Ending
{
    // Counts both kinds of report together, so a call that ended in success and in an error would
    // show as 2.
    int calls = 0;
    QString text;
    // Set by fail() alone, for tests that need more than the code, such as the domain or the
    // server's words.
    std::optional<platform::Error> error;

    void finish(const QString& t)
    {
        ++calls;
        text = t;
    }
    void fail(const platform::Error& e)
    {
        ++calls;
        error = e;
        text = QStringLiteral("error %1").arg(e.code);
    }
    // Returns at the first report. A second one could still be queued then, so tests that check
    // the count run the posted work before they read it.
    bool wait()
    {
        return testsupport::waitUntil([this] { return calls > 0; });
    }
};

// A new but equal object on each call, so a test can send one and compare the recorded body with
// another. Replacing the addressee is enough to turn an accepted mail into a refused one.
QJsonObject oneListingContact(const QString& addressee = QStringLiteral("ida.park@agents.example"))
{
    return QJsonObject { { "contact",
        QJsonObject { { "name", "Ann Lee" }, { "addressee_name", "Ida Park" },
            { "addressee", QJsonArray { addressee } }, { "subject", "12 Elm Street #4B" },
            { "message", "Still available?" }, { "email", "ann@example.com" }, { "listing_id", "101" } } } };
}

class APIClientSharing : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
        // running server, the listings and a signed-in agent.
        NetworkTestBase::SetUp();
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        // Only agents write to listing agents: Ann is one.
        ann = server.createUser(
            QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" }, { "role", "broker" } });
        // Calls go out as the manager's current user, so the token must be on the user before it
        // is handed over.
        auto user = std::make_shared<User>(ann.user);
        user->setAuthToken(ann.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        // The root URL is static and outlives the fixture. Setting it here also undoes a switch to
        // the recorder made by an earlier test.
        APIClient::setRootURL(server.rootURL());
    }
    void TearDown() override
    {
        server.clearFaults();
        NetworkTestBase::TearDown();
    }

    // The three kinds of call, each reporting how it ended.
    APIClient::RequestHandle link(Ending& ending, const QString& listingId = QStringLiteral("102"))
    {
        // The closure holds a reference to the caller's Ending, which therefore has to live until
        // the call has reported. The same goes for contact() and geographies().
        return APIClient::sharedClient().generateSharebleLink(listingId, [&ending](APIResponse<QString> r) {
            if (r.isError())
                ending.fail(r.error());
            else
                ending.finish("url " + r.value());
        });
    }
    // Both forms take the same closures but different bodies: one listing is named by listing_id
    // with its addressee, several by a comma-separated listing_ids.
    static APIClient::RequestHandle contact(Ending& ending, const QJsonObject& body, bool several = false)
    {
        auto success = [&ending] { ending.finish(QStringLiteral("success")); };
        auto failure = [&ending](const platform::Error& e) { ending.fail(e); };
        return several ? APIClient::contactBrokersForListingsV2(body, success, failure)
                       : APIClient::contactBrokersForAListingV2(body, success, failure);
    }
    // The tree is taken as a QJsonValue because an answer may be an array, an object or null, and
    // each of them is passed on.
    static void geographies(Ending& ending)
    {
        APIClient::sharedClient().getGeographies(
            [&ending](const QJsonValue& tree) { ending.finish("tree " + networktest::compact(tree)); },
            [&ending](const platform::Error& e) { ending.fail(e); });
    }

    StandInServer server;
    StandInServer::Account ann;
    // Receives nothing until a test makes its address the root URL.
    LoopbackHttpServer recorder;
};

TEST_F(APIClientSharing, AgainstTheServer)
{
    Ending shared;
    link(shared);
    ASSERT_TRUE(shared.wait());
    EXPECT_EQ(shared.text, "url " + server.rootURL() + "/results#listing/7-birch-lane-2");

    Ending unknown;
    link(unknown, "999");
    ASSERT_TRUE(unknown.wait());
    EXPECT_EQ(unknown.text, "error 404");

    Ending one;
    contact(one, oneListingContact());
    ASSERT_TRUE(one.wait());
    EXPECT_EQ(one.text, "success");

    Ending several;
    contact(several,
        QJsonObject { { "contact",
            QJsonObject { { "name", "Ann" }, { "listing_ids", "101,102" }, { "subject", "Two" }, { "message", "Hi" },
                { "cc", "me@example.com" } } } },
        true);
    ASSERT_TRUE(several.wait());
    EXPECT_EQ(several.text, "success");
    // One mail for each listing, each copied to the sender and to the copies asked for.
    const QJsonArray mails = server.adminGet("/__admin/outbox").value("mails").toArray();
    // One mail from the single contact above and two from "101,102". The single one is at index 0,
    // so the loop starts at 1.
    ASSERT_EQ(mails.size(), 3);
    for (int i : { 1, 2 }) {
        EXPECT_EQ(mails.at(i).toObject().value("cc"), QJsonValue(QJsonArray { "ann@example.com", "me@example.com" }));
        EXPECT_EQ(mails.at(i).toObject().value("listing_ids"), QJsonValue(QJsonArray { i == 1 ? 101 : 102 }));
    }

    // The server's refusal reaches the error callback with its status and words.
    Ending refused;
    // Differs from the accepted mail in the address alone, so the refusal can only come from that.
    contact(refused, oneListingContact("stranger@example.com"));
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(refused.text, "error 422");
    EXPECT_EQ(message(*refused.error), "Not an agent of this listing: stranger@example.com");

    const QJsonArray tree = QJsonDocument::fromJson(fixture("geographies.json")).array();
    // The tree is posted inside an object under "geographies", while the client is expected to
    // hand back the bare array.
    ASSERT_EQ(
        server.request("POST", "/__admin/geographies", QJsonDocument(QJsonObject { { "geographies", tree } }).toJson())
            .status,
        200);
    Ending geo;
    geographies(geo);
    ASSERT_TRUE(geo.wait());
    EXPECT_EQ(geo.text, "tree " + networktest::compact(tree));
}

TEST_F(APIClientSharing, RefusalsFromTheServer)
{
    // A client may not write to listing agents: both forms end in the refusal and nothing is sent.
    const auto client = server.createUser(QJsonObject { { "email", "cal@example.com" }, { "role", "user" } });
    auto user = std::make_shared<User>(client.user);
    user->setAuthToken(client.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    // The single form sends the same body that succeeds for Ann in the test above; here the
    // signed-in role is what differs.
    for (bool several : { false, true }) {
        Ending refused;
        contact(refused,
            several ? QJsonObject { { "contact", QJsonObject { { "listing_ids", "101" }, { "subject", "s" } } } }
                    : oneListingContact(),
            several);
        ASSERT_TRUE(refused.wait());
        EXPECT_EQ(refused.text, "error 403") << several;
    }
    EXPECT_TRUE(server.adminGet("/__admin/outbox").value("mails").toArray().isEmpty());
    // Back to the agent, since the next mail is to be refused for its listing and would otherwise
    // end in 403 like the two before.
    auto agent = std::make_shared<User>(ann.user);
    agent->setAuthToken(ann.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(agent);

    Ending noAgents;
    contact(noAgents, QJsonObject { { "contact", QJsonObject { { "name", "Ann" }, { "listing_ids", "103" } } } }, true);
    ASSERT_TRUE(noAgents.wait());
    EXPECT_EQ(noAgents.text, "error 422");
    EXPECT_EQ(message(*noAgents.error), "These listings have no agent to write to");

    // A malformed id is told apart from an unknown one: this ends in 400, while "999" ends in 404.
    Ending badLink;
    link(badLink, "12; DROP");
    ASSERT_TRUE(badLink.wait());
    EXPECT_EQ(badLink.text, "error 400");

    server.setFault("/api/geographies", QJsonObject { { "status", 503 } });
    Ending geo;
    geographies(geo);
    ASSERT_TRUE(geo.wait());
    EXPECT_EQ(geo.text, "error 503");
}

TEST_F(APIClientSharing, EveryAnswerEndsInOneReport)
{
    enum Call { Link, Contact, Geographies };
    struct Case
    {
        Call call;
        int status;
        const char* answer;
        QString expected;
    };
    // A link needs an object with a string under "url". For mail, a "success" of false is 100, a
    // missing one -1, and a "status" in the body wins over "success": true. Geographies accept
    // JSON of different kinds, and an empty 204 becomes null. An HTTP status of 500 is an error
    // even when the body would do.
    const QList<Case> cases {
        { Link, 200, R"({"url": "https://x.example/results#listing/a"})", "url https://x.example/results#listing/a" },
        { Link, 200, R"({"link": "https://x.example"})", "error 90001" },
        { Link, 200, R"({"url": 12})", "error 90001" },
        { Link, 200, R"(["https://x.example"])", "error 90001" },
        { Link, 500, R"({"url": "https://x.example"})", "error 500" },
        { Contact, 200, R"({"success": true})", "success" },
        { Contact, 200, R"({"success": false})", "error 100" },
        { Contact, 200, R"({})", "error -1" },
        { Contact, 200, R"([])", "error 90001" },
        { Contact, 200, R"("sent")", "error 90001" },
        // A body that is no JSON at all is the transport's decoding error, as for every call of the core;
        // the parse error is for JSON of the wrong kind.
        { Contact, 200, "<html>Mail sent</html>", "error -1017" },
        { Contact, 200, R"({"status": "503", "error": "Mail is down", "success": true})", "error 503" },
        { Geographies, 200, R"([{"id": 1}])", R"(tree [{"id":1}])" },
        { Geographies, 200, R"({"cities": []})", R"(tree {"cities":[]})" },
        { Geographies, 204, "", "tree null" },
        { Geographies, 500, R"({"success": false, "status": "500", "error": "Down"})", "error 500" },
    };
    APIClient::setRootURL(recorder.rootURL());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        recorder.answer(c.status, c.answer);
        Ending ending;
        if (c.call == Link)
            link(ending);
        else if (c.call == Contact)
            contact(ending, oneListingContact());
        else
            geographies(ending);
        ASSERT_TRUE(ending.wait());
        // Runs what is already queued, so that a second callback would be counted before the next
        // line looks.
        EXPECT_TRUE(testsupport::runPostedSoFar());
        EXPECT_EQ(ending.calls, 1);
        EXPECT_EQ(ending.text, c.expected);
        if (c.expected == "error 90001") {
            EXPECT_EQ(ending.error->domain, "CouldNotParseResponseError");
        }
    }

    // The bodies go as given: the link names its listing, the mail is the caller's own object.
    ASSERT_GE(recorder.requests.size(), 6);
    EXPECT_EQ(recorder.requests.at(0).method, "POST");
    EXPECT_EQ(
        networktest::parseJson(recorder.requests.at(0).body), QJsonValue(QJsonObject { { "listing_id", "102" } }));
    EXPECT_TRUE(recorder.requests.at(5).target.startsWith("/contact_broker_with_listing?"));
    EXPECT_EQ(networktest::parseJson(recorder.requests.at(5).body), QJsonValue(oneListingContact()));
}

TEST_F(APIClientSharing, CancelledCallsReportTheCancellation)
{
    // The delay keeps the answer from arriving before cancel() is called.
    for (const char* path : { "/show/listing", "/contact_broker_with_listing" })
        server.setFault(path, QJsonObject { { "delay_ms", 800 } });
    Ending shared;
    link(shared)->cancel();
    Ending mailed;
    contact(mailed, oneListingContact())->cancel();
    ASSERT_TRUE(shared.wait());
    ASSERT_TRUE(mailed.wait());
    EXPECT_TRUE(testsupport::runPostedSoFar());
    // Cancelling is no silent end: the error callback still runs, once, with code -999.
    EXPECT_EQ(shared.text, "error -999");
    EXPECT_EQ(mailed.text, "error -999");
    EXPECT_EQ(shared.calls, 1);
    EXPECT_EQ(mailed.calls, 1);
}

} // namespace
