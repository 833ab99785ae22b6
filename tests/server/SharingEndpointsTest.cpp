// Listing links, mail to listing agents (kept in the outbox) and the geography tree of the stand-in server.
#include "support/StandInEndpointsTest.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using testsupport::StandInServer;

class SharingEndpoints : public standintest::StandInEndpointsTest
{
protected:
    void SetUp() override
    {
        StandInEndpointsTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // requests below would run on a fixture that is half set up.
        if (HasFatalFailure())
            return;
        // The tests lean on what this loads: listings 101, 102 and 103 exist, 103 has no agents,
        // and 998 and 999 are unknown.
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        // Mail to listing agents is an agent's: Ann is one.
        ann = server.createUser(
            QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" }, { "role", "broker" } });
    }

    // Sends the body with Ann's token. Tests for a missing token or another user's call
    // server.request themselves.
    StandInServer::Reply post(const QString& path, const QJsonObject& body)
    {
        return server.request("POST", path, json(body), { { "authorization", ann.token.toUtf8() } });
    }

    // Reads the stored mails afresh on each call, in the order they were sent, so tests can tell
    // the first from the second by index.
    QJsonArray outbox() { return server.adminGet("/__admin/outbox").value("mails").toArray(); }

    static QJsonObject oneListingForm(const QJsonObject& overrides = {})
    {
        QJsonObject contact { { "name", "Ann Lee" }, { "addressee_name", "Ida Park" },
            { "addressee", QJsonArray { "ida.park@agents.example" } }, { "subject", "12 Elm Street #4B" },
            { "message", "Is it still available?" }, { "email", "someone.else@example.com" }, { "listing_id", "101" } };
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            contact[it.key()] = it.value();
        return contact;
    }

    StandInServer::Account ann;
};

TEST_F(SharingEndpoints, ListingLinkPointsAtTheListingsPageOnThisSite)
{
    const StandInServer::Reply link = post("/show/listing", { { "listing_id", "102" } });
    ASSERT_EQ(link.status, 200);
    EXPECT_EQ(link.json(), QJsonObject({ { "url", server.rootURL() + "/results#listing/7-birch-lane-2" } }));

    // A well-formed id that matches no listing is 404, while one that is no number, or none at
    // all, is 400. The last request names a listing that exists, so its 401 comes from the missing
    // token alone.
    EXPECT_EQ(post("/show/listing", { { "listing_id", "999" } }).status, 404);
    EXPECT_EQ(post("/show/listing", { { "listing_id", "../etc" } }).status, 400);
    EXPECT_EQ(post("/show/listing", {}).status, 400);
    EXPECT_EQ(server.request("POST", "/show/listing", json({ { "listing_id", "101" } })).status, 401);
}

TEST_F(SharingEndpoints, MailToOneListingsAgentsInBothBodyForms)
{
    // The copy addresses travel as one text, split at the comma and trimmed: the outbox shows them
    // as an array of two.
    const StandInServer::Reply wrapped = post("/contact_broker_with_listing",
        { { "contact", oneListingForm({ { "cc", "me@example.com, boss@example.com" } }) } });
    ASSERT_EQ(wrapped.status, 200) << wrapped.body.constData();
    EXPECT_EQ(wrapped.json(), QJsonObject({ { "success", true } }));

    // The flat form of the batch sender: "subject" is the listing's text.
    const StandInServer::Reply flat = post("/contact_broker_with_listing",
        oneListingForm({ { "listing_id", "102" },
            { "addressee", QJsonArray { "ole.berg@agents.example", "ida.park@agents.example" } } }));
    ASSERT_EQ(flat.status, 200) << flat.body.constData();

    const QJsonArray mails = outbox();
    // An ASSERT, since the indexes below are valid only if both mails are there.
    ASSERT_EQ(mails.size(), 2);
    const QJsonObject first = mails.at(0).toObject();
    EXPECT_EQ(first.value("kind"), QJsonValue("contact_broker_with_listing"));
    EXPECT_EQ(first.value("to"), QJsonValue(QJsonArray { "ida.park@agents.example" }));
    EXPECT_EQ(first.value("cc"), QJsonValue(QJsonArray { "me@example.com", "boss@example.com" }));
    // The sender is the token's user, whatever address the form claims.
    EXPECT_EQ(first.value("from"), QJsonValue("ann@example.com"));
    EXPECT_EQ(first.value("message"), QJsonValue("Is it still available?"));
    // The form sends the id as the text "101"; the outbox holds it as a number.
    EXPECT_EQ(first.value("listing_ids"), QJsonValue(QJsonArray { 101 }));
    // Two addressees of one listing share a single mail, so the second entry has two recipients
    // and there is no third entry.
    EXPECT_EQ(mails.at(1).toObject().value("to").toArray().size(), 2);
}

TEST_F(SharingEndpoints, RefusesMailThatCouldReachAnyoneElse)
{
    struct Case
    {
        const char* what;
        QJsonObject contact;
        int status;
    };
    // Each row spoils one field of a valid form. Addresses that are readable but not acceptable
    // give 422, a wrong type or a missing id gives 400, and an unknown listing gives 404.
    const QList<Case> cases {
        { "not an agent of the listing", oneListingForm({ { "addressee", QJsonArray { "anyone@example.com" } } }),
            422 },
        { "no addressee", oneListingForm({ { "addressee", QJsonArray() } }), 422 },
        { "a copy address that is none", oneListingForm({ { "cc", "me@example.com,nobody" } }), 422 },
        { "addressee not texts", oneListingForm({ { "addressee", QJsonArray { 5 } } }), 400 },
        { "unknown listing", oneListingForm({ { "listing_id", "999" } }), 404 },
        { "no listing", oneListingForm({ { "listing_id", QJsonValue() } }), 400 },
    };
    // Nobody signed in: refused before anything is read.
    for (const char* path : { "/contact_broker_with_listing", "/contact_brokers_with_listings" })
        EXPECT_EQ(server.request("POST", path, json({ { "contact", oneListingForm({ { "listing_ids", "101" } }) } })).status,
            401)
            << path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInServer::Reply reply = post("/contact_broker_with_listing", { { "contact", c.contact } });
        EXPECT_EQ(reply.status, c.status) << reply.body.constData();
        EXPECT_EQ(reply.json().value("success"), QJsonValue(false));
        // The body repeats the HTTP status as text, so a 422 carries "422" and not the number.
        EXPECT_EQ(reply.json().value("status"), QJsonValue(QString::number(c.status)));
    }
    // Covers the unsigned requests as well as the table: none of them may leave a mail behind,
    // whatever status it got.
    EXPECT_TRUE(outbox().isEmpty());
}

TEST_F(SharingEndpoints, MailToTheAgentsOfSeveralListingsIsOneMailPerListingEachCopiedToTheSender)
{
    // The form leaves the sender's own address out of "cc": the server copies the sender on every mail.
    const StandInServer::Reply sent = post("/contact_brokers_with_listings",
        { { "contact",
            QJsonObject { { "name", "Ann" }, { "listing_ids", "101,102,101" }, { "subject", "Two flats" },
                { "message", "Both, please" }, { "cc", "boss@example.com,ANN@example.com" } } } });
    ASSERT_EQ(sent.status, 200) << sent.body.constData();
    const QJsonArray mails = outbox();
    // Three ids were sent, but 101 is repeated and counts once, which leaves one mail for 101 and
    // one for 102.
    ASSERT_EQ(mails.size(), 2);
    // Each listing's agents on their own mail: nobody sees who was written to about the other flat.
    const QJsonObject first = mails.at(0).toObject();
    const QJsonObject second = mails.at(1).toObject();
    EXPECT_EQ(first.value("to"), QJsonValue(QJsonArray { "ida.park@agents.example" }));
    EXPECT_EQ(first.value("listing_ids"), QJsonValue(QJsonArray { 101 }));
    EXPECT_EQ(second.value("to"), QJsonValue(QJsonArray { "ole.berg@agents.example", "ida.park@agents.example" }));
    EXPECT_EQ(second.value("listing_ids"), QJsonValue(QJsonArray { 102 }));
    for (const QJsonObject& mail : { first, second }) {
        EXPECT_EQ(mail.value("kind"), QJsonValue("contact_brokers_with_listings"));
        EXPECT_EQ(mail.value("cc"), QJsonValue(QJsonArray { "ann@example.com", "boss@example.com" }));
        EXPECT_EQ(mail.value("from"), QJsonValue("ann@example.com"));
        EXPECT_EQ(mail.value("subject"), QJsonValue("Two flats"));
        EXPECT_EQ(mail.value("message"), QJsonValue("Both, please"));
    }

    // A listing without agents is passed over; with none left there is nobody to write to.
    ASSERT_EQ(post("/contact_brokers_with_listings",
                  { { "contact", QJsonObject { { "listing_ids", "103,101" }, { "subject", "s" }, { "message", "m" } } } })
                  .status,
        200);
    // Two mails from before plus one for 101; listing 103 added none.
    EXPECT_EQ(outbox().size(), 3);
    EXPECT_EQ(
        post("/contact_brokers_with_listings", { { "contact", QJsonObject { { "listing_ids", "103" } } } }).status,
        422);
    // One bad listing or one bad copy address stops them all.
    EXPECT_EQ(
        post("/contact_brokers_with_listings", { { "contact", QJsonObject { { "listing_ids", "101,998" } } } }).status,
        404);
    // Both listings are good here, so the 422 is due to the copy address "nobody".
    EXPECT_EQ(post("/contact_brokers_with_listings",
                  { { "contact", QJsonObject { { "listing_ids", "101,102" }, { "cc", "boss@example.com,nobody" } } } })
                  .status,
        422);
    // No ids at all is a malformed request, 400, unlike 103 above, a known listing with nobody to
    // write to, 422.
    EXPECT_EQ(
        post("/contact_brokers_with_listings", { { "contact", QJsonObject { { "listing_ids", "" } } } }).status, 400);
    // Still three. Listing 101 came first in the refused lists and could have been mailed on its
    // own, so the whole request has to be checked before the first mail is stored.
    EXPECT_EQ(outbox().size(), 3);
}

TEST_F(SharingEndpoints, OnlyAgentsMailListingAgents)
{
    const StandInServer::Account client
        = server.createUser(QJsonObject { { "email", "cal@example.com" }, { "role", "user" } });
    // Created without a role: an account whose role was never given is refused just like a plain
    // user.
    const StandInServer::Account unknown = server.createUser(QJsonObject { { "email", "uma@example.com" } });
    // Both accounts try the wrapped form, the flat form and the form for several listings, so
    // neither the path nor the body's shape gets round the role check.
    for (const StandInServer::Account* who : { &client, &unknown }) {
        for (const auto& [path, body] : { std::pair { "/contact_broker_with_listing", QJsonObject { { "contact", oneListingForm() } } },
                 { "/contact_broker_with_listing", oneListingForm() },
                 { "/contact_brokers_with_listings",
                     QJsonObject { { "contact", QJsonObject { { "listing_ids", "101" }, { "subject", "s" } } } } } }) {
            const StandInServer::Reply reply
                = server.request("POST", path, json(body), { { "authorization", who->token.toUtf8() } });
            // These senders hold valid tokens, hence 403 and not the 401 given to a request
            // without one.
            EXPECT_EQ(reply.status, 403) << who->email.toStdString() << ' ' << path << ' ' << reply.body.constData();
            EXPECT_EQ(reply.json().value("success"), QJsonValue(false));
        }
    }
    EXPECT_TRUE(outbox().isEmpty());
}

TEST_F(SharingEndpoints, ASenderIsStoppedAfterTwentyMailsAMinute)
{
    int accepted = 0;
    int lastStatus = 0;
    // One send more than the limit: the first 20 answer 200 and the 21st answers 429. Checking the
    // count together with the last status shows that the refused send was the final one. The loop
    // has to finish within the minute for the limit to be reached.
    for (int i = 0; i < 21; ++i) {
        lastStatus = post("/contact_broker_with_listing", { { "contact", oneListingForm() } }).status;
        accepted += lastStatus == 200 ? 1 : 0;
    }
    EXPECT_EQ(accepted, 20);
    EXPECT_EQ(lastStatus, 429);
    // The refused send is not stored either.
    EXPECT_EQ(outbox().size(), 20);
}

TEST_F(SharingEndpoints, GeographyTreeIsAnsweredAsStored)
{
    const StandInServer::Reply empty = server.request("GET", "/api/geographies");
    ASSERT_EQ(empty.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(empty.body).array(), QJsonArray());

    const QJsonArray tree = QJsonDocument::fromJson(fixture("geographies.json")).array();
    // Makes sure the fixture was read and holds something; an empty tree would equal the answer
    // from before the load and prove nothing.
    ASSERT_EQ(tree.size(), 1);
    ASSERT_EQ(server.request("POST", "/__admin/geographies", json({ { "geographies", tree } })).status, 200);
    // Compared as parsed arrays, so spacing and the order of keys in the answer do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(server.request("GET", "/api/geographies").body).array(), tree);
    // The tree has to be an array; an object in its place is refused.
    EXPECT_EQ(server.request("POST", "/__admin/geographies", json({ { "geographies", QJsonObject() } })).status, 400);
}

} // namespace
