// The agent's own listings and the new-listing drafts of the stand-in server, spoken to over HTTP as
// the app would, and the reader of a draft body.
#include "routes/ListingDraftEndpoints.h"

#include "routes/AccountEndpoints.h"
#include "seed/SampleMarket.h"
#include "support/StandInServer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <httplib.h>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

using testsupport::StandInServer;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Encodes a small one-colour image in memory; `format` is a Qt image writer's name, here "JPG" or
// "PNG". Tests that must tell pictures apart pass different colours, which PNG keeps exactly, so
// the bytes differ too.
QByteArray picture(const char* format, QColor colour = Qt::red)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QJsonObject agent(const QString& email)
{
    return QJsonObject { { "first_name", "Pat" }, { "email", email } };
}

// The address is built from the id, so listing 11 stands at "11 Main St".
QJsonObject listing(int id, const QString& listDate, const QJsonArray& agents)
{
    return QJsonObject { { "id", id }, { "address", QStringLiteral("%1 Main St").arg(id) }, { "status_code", 100 },
        { "list_date", listDate }, { "agents", agents } };
}

// Starts with an empty text under each draft unit key and then sets the price last; `insert`
// replaces the value already held under a key, so the order of the two steps matters.
QJsonObject unitOf(const QString& price)
{
    QJsonObject unit;
    for (const QString& key : standin::draftUnitKeys())
        unit.insert(key, QString());
    unit.insert("listing_price", price);
    return unit;
}

// GoogleTest makes a new fixture object for each test, so each test has its own server, listings
// and accounts, and none sees the drafts of another. Two accounts are brokers; the third is a
// plain user whose address matches an agent of listings 11 and 13.
class ListingDraftEndpoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        // Bea's address is written three ways: with capitals in 11, plainly in 12 and with spaces
        // around it in 14, and 13 is not hers. The dates do not follow the ids, so newest first
        // gives 12 (March), 11 (January), 14 (the December before), an order that neither the ids
        // nor the insertion would give.
        const QJsonArray listings { listing(11, "2026-01-05", { agent("other@agents.example"), agent("Bea@Agents.example") }),
            listing(12, "2026-03-01", { agent("bea@agents.example") }),
            listing(13, "2026-02-01", { agent("other@agents.example") }),
            listing(14, "2025-12-24", { agent("  bea@agents.example ") }) };
        ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(listings).toJson()).status, 200);
        broker = server.createUser({ { "email", "bea@agents.example" }, { "role", "broker" } });
        otherBroker = server.createUser({ { "email", "cy@agents.example" }, { "role", "broker" } });
        client = server.createUser({ { "email", "other@agents.example" }, { "role", "user" } });
    }

    // Sends a request as `account`: its token goes into the authorization header as it stands,
    // with no scheme before it. The content type is JSON unless the caller uploads something else.
    StandInServer::Reply call(const QByteArray& method, const QString& path, const StandInServer::Account& account,
        const QByteArray& body = {}, const QByteArray& type = "application/json")
    {
        return server.request(
            method, path, body, { { "authorization", account.token.toUtf8() }, { "content-type", type } });
    }

    QJsonObject createDraft(const StandInServer::Account& account, const QJsonObject& body = {})
    {
        // The check is an EXPECT because GoogleTest's ASSERT macros return without a value and so
        // cannot stand in a function that returns one. On a failure the test goes on with whatever
        // JSON the reply held.
        const StandInServer::Reply reply = call("POST", "/api/listing_drafts", account, json(body));
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json();
    }

    QJsonObject upload(const StandInServer::Account& account, qint64 draft, const QString& kind, const QByteArray& bytes)
    {
        // The request is always labelled image/jpeg, even when the tests pass PNG bytes, and 201
        // is still expected: the label does not have to match the picture.
        const StandInServer::Reply reply = call("POST",
            QStringLiteral("/api/listing_drafts/%1/images?kind=%2").arg(draft).arg(kind), account, bytes, "image/jpeg");
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json();
    }

    StandInServer server;
    StandInServer::Account broker;
    StandInServer::Account otherBroker;
    StandInServer::Account client;
};

TEST_F(ListingDraftEndpoints, EveryRouteWantsASignedInUser)
{
    // No authorization header is sent. This test creates no draft, so the 401 for the paths under
    // draft 1 must not depend on the draft being found. The first pair is spelled out because the
    // braced ones after it take their type from it.
    for (const auto& [method, path] : { std::pair { "GET", "/api/my_listings" }, { "GET", "/api/listing_drafts" },
             { "POST", "/api/listing_drafts" }, { "PUT", "/api/listing_drafts/1" },
             { "POST", "/api/listing_drafts/1/images?kind=photo" }, { "GET", "/api/listing_drafts/1/images/1" } })
        EXPECT_EQ(server.request(method, path, "{}").status, 401) << method << ' ' << path;
}

TEST_F(ListingDraftEndpoints, MyListingsAreTheCallersByAddressNewestFirstAndNoneForOthers)
{
    const StandInServer::Reply mine = call("GET", "/api/my_listings", broker);
    ASSERT_EQ(mine.status, 200);
    EXPECT_EQ(mine.json().value("listing_ids").toArray(), (QJsonArray { 12, 11, 14 }));
    // An agent of no listing, and a user who is not an agent although an address matches.
    EXPECT_EQ(call("GET", "/api/my_listings", otherBroker).json().value("listing_ids").toArray(), QJsonArray());
    // This address is on listings 11 and 13, so the empty answer comes from the role and not from
    // a lack of matches.
    EXPECT_EQ(call("GET", "/api/my_listings", client).json().value("listing_ids").toArray(), QJsonArray());
}

TEST_F(ListingDraftEndpoints, ADraftIsStoredReadAsTextWhereNumbersCameAndListedNewestFirst)
{
    const QJsonObject first = createDraft(broker,
        { { "building_id", "7" }, { "address", "1 Harbor Way" }, { "neighborhood", "Old Town" },
            { "features", QJsonArray { "doorman", "outdoor space" } },
            { "unit", QJsonObject { { "num_bedrooms", 2 }, { "num_baths", "1.5" } } }, { "description", "Bright" } });
    // The values change form on the way in: the building id sent as the text "7" reads back as a
    // number, the bedrooms sent as the number 2 read back as the text "2", and a unit key that was
    // not sent, such as sqft, reads back as an empty text.
    EXPECT_EQ(first.value("status"), QLatin1String("draft"));
    EXPECT_EQ(first.value("building_id").toInteger(), 7);
    EXPECT_EQ(first.value("unit").toObject().value("num_bedrooms"), QLatin1String("2"));
    EXPECT_EQ(first.value("unit").toObject().value("sqft"), QLatin1String(""));
    EXPECT_EQ(first.value("features").toArray(), (QJsonArray { "doorman", "outdoor space" }));
    EXPECT_EQ(first.value("photos").toArray(), QJsonArray());
    // The time has milliseconds and a UTC offset without a colon, in the form
    // 2026-01-05T09:30:00.123+0000.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\+0000$"))
                    .match(first.value("updated_at").toString())
                    .hasMatch());
    // A default `QJsonValue` is null, so this sends an explicit null: a draft may be stored before
    // its building is known, and reads back as null rather than 0.
    const QJsonObject second = createDraft(broker, { { "building_id", QJsonValue() } });
    EXPECT_TRUE(second.value("building_id").isNull());

    // A change moves the older draft to the front.
    const StandInServer::Reply changed = call("PUT", QStringLiteral("/api/listing_drafts/%1").arg(first.value("id").toInteger()),
        broker, json({ { "building_id", 7 }, { "status", "submitted" }, { "unit", unitOf("950000") } }));
    // The submitted status is accepted here because the same body names a building; without one it
    // is refused with 422, as a case of the next test shows.
    ASSERT_EQ(changed.status, 200) << changed.body.toStdString();
    EXPECT_EQ(changed.json().value("status"), QLatin1String("submitted"));
    const QJsonArray drafts = call("GET", "/api/listing_drafts", broker).json().value("drafts").toArray();
    ASSERT_EQ(drafts.size(), 2);
    EXPECT_EQ(drafts.at(0).toObject().value("id"), first.value("id"));
    EXPECT_EQ(drafts.at(0).toObject().value("unit").toObject().value("listing_price"), QLatin1String("950000"));
    EXPECT_EQ(drafts.at(1).toObject().value("id"), second.value("id"));
    // Nobody else sees them.
    EXPECT_EQ(call("GET", "/api/listing_drafts", otherBroker).json().value("drafts").toArray(), QJsonArray());
}

TEST_F(ListingDraftEndpoints, RefusedBodiesSayWhyAndStoreNothing)
{
    const QJsonObject draft = createDraft(broker);
    const QString path = QStringLiteral("/api/listing_drafts/%1").arg(draft.value("id").toInteger());
    // Each body has one thing wrong, so its refusal can only come from that. The lengths are one
    // past the limits, 2,001 and 10,001; the accepted save after the loop uses exactly 2,000 and
    // 10,000. No picture is uploaded in this test, so 999 names none of the draft's.
    const struct
    {
        const char* what;
        QJsonObject body;
    } cases[] = {
        { "an unknown feature", { { "features", QJsonArray { "moat" } } } },
        { "a feature in capitals", { { "features", QJsonArray { "Doorman" } } } },
        { "an address over 2,000 characters", { { "address", QString(2001, 'a') } } },
        { "a unit text over 2,000 characters", { { "unit", QJsonObject { { "unit", QString(2001, '4') } } } } },
        { "a description over 10,000 characters", { { "description", QString(10001, 'd') } } },
        { "a submitted draft without a building", { { "status", "submitted" } } },
        { "a status of its own", { { "status", "published" } } },
        { "a picture not of this draft", { { "photos", QJsonArray { 999 } } } },
        { "a text that is an object", { { "neighborhood", QJsonObject() } } },
    };
    for (const auto& refused : cases) {
        // Both ways in are tried with each body, creating a draft and changing the existing one,
        // so the two must apply the same rules.
        for (const auto& [method, target] : { std::pair<QByteArray, QString> { "POST", "/api/listing_drafts" }, { "PUT", path } }) {
            const StandInServer::Reply reply = call(method, target, broker, json(refused.body));
            EXPECT_EQ(reply.status, 422) << refused.what << ' ' << method.constData();
            EXPECT_FALSE(reply.json().value("error").toString().isEmpty()) << refused.what;
        }
    }
    // Within the limits is fine.
    EXPECT_EQ(call("PUT", path, broker, json({ { "address", QString(2000, 'a') }, { "description", QString(10000, 'd') } })).status, 200);
    // Only the draft made at the start is left: the nine refused POSTs added none, and the
    // accepted save changed that draft instead of adding another.
    EXPECT_EQ(call("GET", "/api/listing_drafts", broker).json().value("drafts").toArray().size(), 1);
}

// Follows pictures through their life: an upload stores one without placing it, a save places
// those it names, and a later save deletes those it no longer names.
TEST_F(ListingDraftEndpoints, PicturesAreKeptInTheOrderASaveGivesAndThoseLeftOutGo)
{
    const qint64 draft = createDraft(broker).value("id").toInteger();
    // Kept in a variable because the download is compared with it byte for byte further down: the
    // server must hand back the upload itself, not an image encoded again.
    const QByteArray jpeg = picture("JPG");
    const QJsonObject a = upload(broker, draft, "photo", jpeg);
    const QJsonObject b = upload(broker, draft, "photo", picture("PNG", Qt::blue));
    const QJsonObject plan = upload(broker, draft, "floorplan", picture("PNG", Qt::green));
    EXPECT_EQ(a.value("kind"), QLatin1String("photo"));
    EXPECT_TRUE(a.value("url").toString().startsWith(server.rootURL() + "/api/listing_drafts/"));

    // A picture waits unplaced until a save names it.
    EXPECT_EQ(call("GET", "/api/listing_drafts", broker).json().value("drafts").toArray().at(0).toObject().value("photos"),
        QJsonArray());
    const QString path = QStringLiteral("/api/listing_drafts/%1").arg(draft);
    StandInServer::Reply saved = call("PUT", path, broker,
        json({ { "photos", QJsonArray { b.value("id"), a.value("id") } }, { "floorplans", QJsonArray { plan.value("id") } } }));
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    // The save names b before a, the reverse of the upload order, so this order can only come from
    // the save.
    EXPECT_EQ(saved.json().value("photos").toArray(), (QJsonArray { b.value("id"), a.value("id") }));
    EXPECT_EQ(saved.json().value("floorplans").toArray(), (QJsonArray { plan.value("id") }));

    // The reply gives an absolute URL while `call` takes a path on the server, so only the path
    // part is used.
    const QString imagePath = QUrl(a.value("url").toString()).path();
    const StandInServer::Reply bytes = call("GET", imagePath, broker);
    ASSERT_EQ(bytes.status, 200);
    EXPECT_EQ(bytes.body, jpeg);
    // Another agent gets 404, the same answer as for a picture that does not exist, and so does
    // not learn that it does.
    EXPECT_EQ(call("GET", imagePath, otherBroker).status, 404);

    // A photo may not be named as a floor plan; the refusal changes nothing.
    EXPECT_EQ(call("PUT", path, broker, json({ { "floorplans", QJsonArray { a.value("id") } } })).status, 422);
    EXPECT_EQ(call("GET", imagePath, broker).status, 200);
    // Left out: deleted.
    saved = call("PUT", path, broker, json({ { "photos", QJsonArray { a.value("id") } } }));
    ASSERT_EQ(saved.status, 200);
    // The save had no `floorplans` member at all, and that counts as an empty list, so the plan
    // goes just as b does, which was missing from the `photos` given. A caller who wants to keep
    // both kinds must send both lists.
    EXPECT_EQ(saved.json().value("floorplans").toArray(), QJsonArray());
    EXPECT_EQ(call("GET", QUrl(b.value("url").toString()).path(), broker).status, 404);
    EXPECT_EQ(call("GET", QUrl(plan.value("url").toString()).path(), broker).status, 404);
}

TEST_F(ListingDraftEndpoints, UploadsMustBeJpegOrPngUnderTenMegabytesToTheOwnersDraft)
{
    const qint64 draft = createDraft(broker).value("id").toInteger();
    const QString path = QStringLiteral("/api/listing_drafts/%1/images?kind=photo").arg(draft);
    EXPECT_EQ(call("POST", path, broker, "GIF89a not this", "image/gif").status, 415);
    // An empty body labelled image/jpeg is refused as well, so the label alone does not make an
    // upload a picture.
    EXPECT_EQ(call("POST", path, broker, QByteArray(), "image/jpeg").status, 415);
    QByteArray large = picture("JPG");
    // The zeros go after a real JPEG, so the bytes still begin like a picture and the refusal is
    // about size, 413, not type, 415. They make up 10 MiB by themselves, which puts the whole over
    // that by the length of the JPEG.
    large.append(QByteArray(10 * 1024 * 1024, '\0'));
    EXPECT_EQ(call("POST", path, broker, large, "image/jpeg").status, 413);
    // The picture itself is acceptable, so the 404 comes from the draft belonging to someone else.
    // The save that follows is answered the same way.
    EXPECT_EQ(call("POST", path, otherBroker, picture("JPG"), "image/jpeg").status, 404);
    EXPECT_EQ(call("PUT", QStringLiteral("/api/listing_drafts/%1").arg(draft), otherBroker, "{}").status, 404);
    // The owner, the draft and the picture are all in order here; only the kind is unknown, which
    // is a refused value and hence 422.
    EXPECT_EQ(call("POST", QStringLiteral("/api/listing_drafts/%1/images?kind=cover").arg(draft), broker,
                  picture("JPG"), "image/jpeg")
                  .status,
        422);
}

TEST_F(ListingDraftEndpoints, PicturesUploadedAtOnceByManyAgentsEachAnswerTheUploadersOwnPicture)
{
    // Three agents upload to their own drafts from several connections at once. Every answer must
    // name the picture that request stored: its id distinct from every other answer's, readable by
    // the uploader alone, holding the uploaded bytes.
    const StandInServer::Account third = server.createUser({ { "email", "dee@agents.example" }, { "role", "broker" } });
    const std::vector<StandInServer::Account> agents { broker, otherBroker, third };
    // Three agents with six connections of 20 uploads each make 18 threads and 360 pictures.
    constexpr int kThreadsPerAgent = 6;
    constexpr int kUploadsPerThread = 20;
    // A draft for each connection, as a draft holds fewer pictures than an agent's connections send here.
    std::vector<qint64> drafts;
    // The drafts lie agent by agent, so the one for connection t of an agent is at agent * 6 + t:
    // agent 1, connection 2 has index 8. The uploads and the threads below both rely on this
    // layout.
    for (const StandInServer::Account& agent : agents) {
        for (int t = 0; t < kThreadsPerAgent; ++t)
            drafts.push_back(createDraft(agent).value("id").toInteger());
    }
    // One planned upload and its outcome. The agent, draft and bytes are set before the threads
    // start; status and id are written by the single thread that sends it. A status of 0 means
    // that no HTTP answer came.
    struct Upload
    {
        size_t agent = 0;
        qint64 draft = 0;
        QByteArray bytes;
        int status = 0;
        qint64 id = 0;
    };
    // Filled completely before the first thread starts and not resized afterwards, since the
    // threads hold references to its elements.
    std::vector<Upload> uploads;
    for (size_t agent = 0; agent < agents.size(); ++agent) {
        // Dividing i by 20 picks the connection: for agent 1, i = 45 gives connection 2 and so
        // draft 8. The colour holds the agent in red and i, at most 119, in blue, so no two of the
        // 360 pictures are alike and a mix-up shows in the bytes.
        for (int i = 0; i < kThreadsPerAgent * kUploadsPerThread; ++i)
            uploads.push_back({ agent, drafts[agent * kThreadsPerAgent + size_t(i / kUploadsPerThread)],
                picture("PNG", QColor::fromRgb(int(agent) << 16 | i)) });
    }
    const std::string host = server.rootURL().toStdString();
    std::vector<std::thread> threads;
    for (size_t agent = 0; agent < agents.size(); ++agent) {
        for (int t = 0; t < kThreadsPerAgent; ++t) {
            // `agent` and `t` are captured by value because the loops move on while the thread
            // runs. The rest is captured by reference and outlives the threads, which are joined
            // before the test ends. Each thread has its own client, and so a connection of its
            // own.
            threads.emplace_back([&, agent, t] {
                httplib::Client connection(host);
                const std::string path
                    = "/api/listing_drafts/" + std::to_string(drafts[agent * kThreadsPerAgent + size_t(t)]) + "/images?kind=photo";
                const httplib::Headers headers { { "authorization", agents[agent].token.toStdString() } };
                // The first of this connection's 20 uploads, by the same layout as above: agent 1,
                // connection 2 starts at 120 + 40 = 160 and takes 160 to 179. The ranges do not
                // overlap, so the threads write to `uploads` without a lock.
                const size_t first = agent * kThreadsPerAgent * kUploadsPerThread + size_t(t) * kUploadsPerThread;
                for (size_t u = first; u < first + kUploadsPerThread; ++u) {
                    Upload& upload = uploads[u];
                    const auto answer = connection.Post(path, headers, upload.bytes.toStdString(), "image/png");
                    upload.status = answer ? answer->status : 0;
                    if (answer)
                        upload.id = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body))["id"].toInteger();
                }
            });
        }
    }
    // The results are plain fields, so they may be read only after the threads that write them are
    // joined.
    for (std::thread& thread : threads)
        thread.join();

    std::set<qint64> answered;
    int notOwn = 0;
    for (const Upload& upload : uploads) {
        // Fatal, because an upload that was not stored has no id worth checking in the steps
        // below.
        ASSERT_EQ(upload.status, 201);
        EXPECT_TRUE(answered.insert(upload.id).second) << "picture " << upload.id << " was answered twice";
        const StandInServer::Reply stored
            = call("GET", QStringLiteral("/api/listing_drafts/%1/images/%2").arg(upload.draft).arg(upload.id),
                agents[upload.agent]);
        // Mismatches are counted and checked once after the loop, so a failure tells how many
        // answers were wrong instead of printing image bytes for each.
        if (stored.status != 200 || stored.body != upload.bytes)
            ++notOwn;
    }
    EXPECT_EQ(notOwn, 0) << "answers that named a picture the request did not store";
}

TEST(ListingDraftBody, NumbersMayComeAsTextAndEverythingElseIsRefused)
{
    std::string error;
    // Calls the reader directly, with no server. Spaces around a number are ignored, so " 12 "
    // reads as 12, and a list may mix texts and numbers: "3" and 4 give 3 and 4.
    auto body = standin::readDraftBody(QJsonObject { { "building_id", " 12 " }, { "photos", QJsonArray { "3", 4 } } }, error);
    ASSERT_TRUE(body) << error;
    EXPECT_EQ(body->buildingId, 12);
    EXPECT_EQ(body->photos, (QList<std::int64_t> { 3, 4 }));
    // In turn: a word for a number, an id of 0, the same picture twice, a bare text where a list
    // belongs, a list where the unit object belongs, and a bare text for the features. A single
    // value is not taken as a list of one, even when it would be valid inside one.
    for (const QJsonObject& refused : { QJsonObject { { "building_id", "twelve" } }, QJsonObject { { "building_id", 0 } },
             QJsonObject { { "photos", QJsonArray { 3, 3 } } }, QJsonObject { { "photos", "3" } },
             QJsonObject { { "unit", QJsonArray() } }, QJsonObject { { "features", "gym" } } })
        EXPECT_FALSE(standin::readDraftBody(refused, error)) << QJsonDocument(refused).toJson().toStdString();
}

TEST(DemoAgentListings, TheFirstSeedMakesTheDemoAgentASecondAgentOfTwelveActiveListings)
{
    // Uses a server of its own rather than the fixture, because the seeding is asked for by these
    // start options. The password given here is the one the sign-in below must use.
    StandInServer server({ "--seed", "--seed-size", "400", "--demo-password", "demo-pass-word" });
    ASSERT_TRUE(server.isRunning());
    const auto signedIn = server.request("POST", "/accounts/sign_in",
        json({ { "user", QJsonObject { { "email", standin::kDemoAgentEmail }, { "password", "demo-pass-word" } } } }),
        { { "content-type", "application/json" } });
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.toStdString();
    const QByteArray token = signedIn.json().value("authentication_token").toString().toUtf8();
    const QJsonArray ids
        = server.request("GET", "/api/my_listings", {}, { { "authorization", token } }).json().value("listing_ids").toArray();
    // Checked before the loop, which would pass without testing anything if the list were empty.
    ASSERT_EQ(ids.size(), standin::kDemoAgentListingCount);
    for (const QJsonValue& id : ids) {
        const auto detail = server.request("GET", QStringLiteral("/api/v3/listings/%1").arg(id.toInteger()), {}, { { "authorization", token } });
        ASSERT_EQ(detail.status, 200) << detail.body.toStdString();
        const QJsonObject doc = detail.json();
        EXPECT_EQ(doc.value("status_code").toInt(), 100);
        const QJsonArray agents = doc.value("agents").toArray();
        // With a single agent, first and last would be the same entry, and the two checks below
        // would contradict each other.
        ASSERT_GE(agents.size(), 2);
        // The listing's own agent stays first; the demo agent joins last.
        EXPECT_NE(agents.first().toObject().value("email"), QLatin1String(standin::kDemoAgentEmail));
        EXPECT_EQ(agents.last().toObject().value("email"), QLatin1String(standin::kDemoAgentEmail));
    }
}

} // namespace
