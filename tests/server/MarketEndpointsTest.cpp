// The market endpoints of the stand-in server, seen from outside: fixtures, paging and sorting,
// broker-only fields, the search-index answers and the refusals.
#include "http/Router.h"
#include "routes/MarketEndpoints.h"
#include "seed/SampleMarket.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <httplib.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A file that cannot be opened is recorded as a failure with its name, and the test then goes on
// with empty bytes. EXPECT is used because ASSERT needs a function that returns void.
QByteArray fixture(const char* name)
{
    QFile file(testsupport::testDataPath(u"/market/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Holds either kind of answer in one value, so callers choose with toArray() or toObject(). A body
// that is no JSON, or an error object where a list was expected, turns into an empty array in
// toArray(), which the size checks then report.
QJsonValue jsonOf(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Compact JSON bytes, used both for the bodies that post() sends and for the documents the tests
// store through the /__admin paths.
QByteArray text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray text(const QJsonArray& list)
{
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// One caller of a table of cases, and whether it may see what the case is about.
struct Caller
{
    const char* who;
    // Empty stands for a guest: post() and get() then send no authorization header at all, which
    // is a different request from one with an unknown token.
    QString token;
    bool sees;
};

// GoogleTest builds this fixture anew for each TEST_F, so a test that replaces or adds listings
// does so on its own server object. The counts and ids the tests expect, such as 24 listings from
// 1001 to 1024, come from the files loaded in SetUp.
class MarketEndpoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a server that did not
        // start or a fixture that was refused shows up here and not as a row of odd mismatches
        // later.
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
    }

    // The token goes into the authorization header bare, with no scheme word before it. Calls that
    // need another method, or a body that is no object, use server.request directly.
    testsupport::StandInServer::Reply post(const QString& path, const QJsonObject& body, const QString& token = {})
    {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!token.isEmpty())
            headers.append({ "authorization", token.toUtf8() });
        return server.request("POST", path, text(body), headers);
    }

    testsupport::StandInServer::Reply get(const QString& path, const QString& token = {})
    {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!token.isEmpty())
            headers.append({ "authorization", token.toUtf8() });
        return server.request("GET", path, {}, headers);
    }

    // An error answer repeats its status as text in the body, so a 404 must carry "404". A key
    // that is absent reads as undefined, which equals neither false nor a text, so an empty body
    // fails here too. EXPECT lets the test go on to its next case, and the body is printed when
    // the status differs.
    static void expectErrorShape(const testsupport::StandInServer::Reply& reply, int status)
    {
        EXPECT_EQ(reply.status, status) << reply.body.toStdString();
        const QJsonObject body = reply.json();
        EXPECT_EQ(body.value("success"), false);
        EXPECT_EQ(body.value("status"), QString::number(status));
        EXPECT_TRUE(body.value("error").isString());
    }

    testsupport::StandInServer server;
};

TEST_F(MarketEndpoints, FixturePathsRefuseWhatCannotBeStored)
{
    // The three refusals differ in their cause: a lone object where a list is due, an id given as
    // text, and a document with no id.
    expectErrorShape(server.request("POST", "/__admin/listings", R"({"id": 1})"), 400);
    expectErrorShape(server.request("POST", "/__admin/listings", R"([{"id": "1"}])"), 400);
    expectErrorShape(server.request("POST", "/__admin/buildings", R"([{"name": "no id"}])"), 400);
    // Two documents with one slug: nothing of the list is kept.
    expectErrorShape(
        server.request("POST", "/__admin/listings", R"([{"id": 5001, "slug": "s"}, {"id": 5002, "slug": "s"}])"), 409);
    // 5001 has nothing wrong on its own and comes first in the list, so a 404 for it shows that
    // the conflict was found before anything was kept.
    EXPECT_EQ(get("/api/v3/listings/5001").status, 404);
    // Storing a document again replaces it.
    ASSERT_EQ(server.request("POST", "/__admin/listings", R"([{"id": 1001, "listing_price": 1}])").status, 200);
    // The fixture's price for 1001 is 525000, so reading 1 shows that the later document took its
    // place.
    EXPECT_EQ(get("/api/v3/listings/1001").json().value("listing_price").toInt(), 1);
}

TEST_F(MarketEndpoints, ResultPagesPageAndSortByPriceAndListDate)
{
    struct Case
    {
        const char* field;
        const char* direction;
    };
    // Both fields run in both directions, since the price compares as a number and the date as
    // text, and a sort that ignored the direction would pass half of the cases.
    for (const Case& c : { Case { "listing_price", "asc" }, Case { "listing_price", "desc" },
             Case { "list_date", "desc" }, Case { "list_date", "asc" } }) {
        SCOPED_TRACE(std::string(c.field) + " " + c.direction);
        // Gathers both pages in the order they came, so the check below also covers the step from
        // the last listing of page 1 to the first of page 2.
        QJsonArray all;
        for (int page = 1; page <= 2; ++page) {
            // The sort keys are an object whose names are their rank: "0" is the chief key and "1"
            // breaks its ties.
            const QJsonObject body { { "columns",
                                         QJsonObject {
                                             { "0", QJsonObject { { "field", c.field }, { "dir", c.direction } } },
                                             { "1", QJsonObject { { "field", "id" }, { "dir", "desc" } } } } },
                { "page", page }, { "per_page", 20 }, { "k", 0.08 } };
            const auto reply = post("/search/fetch", body);
            ASSERT_EQ(reply.status, 200);
            const QJsonArray answer = jsonOf(reply.body).toArray();
            // The answer is a pair: a summary object first, then the listings of the page. This
            // must hold before answer[1] is read below.
            ASSERT_EQ(answer.size(), 2);
            EXPECT_EQ(answer[0].toObject().value("total_entries").toInt(), 24);
            // 24 listings at 20 to a page make two pages, the first with 20 listings and the
            // second with the remaining 4.
            EXPECT_EQ(answer[0].toObject().value("total_pages").toInt(), 2);
            EXPECT_TRUE(answer[0].toObject().value("id").isDouble());
            EXPECT_EQ(answer[1].toArray().size(), page == 1 ? 20 : 4);
            for (const QJsonValue& listing : answer[1].toArray())
                all.append(listing);
        }
        ASSERT_EQ(all.size(), 24);
        // Starts at 1 because each step compares a listing with the one before it.
        for (qsizetype i = 1; i < all.size(); ++i) {
            const QJsonValue a = all[i - 1].toObject().value(c.field);
            const QJsonValue b = all[i].toObject().value(c.field);
            // Gives a negative number, zero or a positive one, whichever type the field has. For
            // prices the second comparison yields false or true, which become 0 or 1. Ascending
            // order therefore allows no positive result and descending order no negative one.
            const int order = a.isDouble() ? (a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble())
                                           : QString::compare(a.toString(), b.toString());
            if (QLatin1String(c.direction) == QLatin1String("asc"))
                EXPECT_LE(order, 0) << i;
            else
                EXPECT_GE(order, 0) << i;
            // Ties fall back to the newest id first.
            if (order == 0) {
                // The comparison is strict, so a listing given twice in a row, say at the end of
                // page 1 and again at the start of page 2, would tie with itself and fail here.
                EXPECT_GT(all[i - 1].toObject().value("id").toInt(), all[i].toObject().value("id").toInt());
            }
        }
    }

    // The wrapped form of the criteria is read too.
    const auto wrapped = post("/search/fetch",
        QJsonObject {
            { "search_params",
                QJsonObject { { "columns",
                    QJsonObject { { "0", QJsonObject { { "field", "listing_price" }, { "dir", "desc" } } } } } } },
            { "page", 1 }, { "per_page", 5 } });
    const QJsonArray top = jsonOf(wrapped.body).toArray()[1].toArray();
    // Five of the 24 listings, so the page size beside the wrapped criteria is heeded. The dearest
    // listing, 1024, must lead, which shows that the wrapped sort was read as well.
    ASSERT_EQ(top.size(), 5);
    EXPECT_EQ(top[0].toObject().value("id").toInt(), 1024);

    // Pages count from 1, so 0 is refused rather than taken for the first page, and a page size of
    // 1000 is refused rather than cut down.
    expectErrorShape(post("/search/fetch", QJsonObject { { "page", 0 } }), 400);
    expectErrorShape(post("/search/fetch", QJsonObject { { "per_page", 1000 } }), 400);
    // Numbers may come as their text; what is no number, or a list, is refused.
    EXPECT_EQ(post("/search/fetch", QJsonObject { { "page", "2" } }).status, 200);
    expectErrorShape(post("/search/fetch", QJsonObject { { "page", "two" } }), 400);
    expectErrorShape(post("/search/fetch", QJsonObject { { "page", QJsonArray { 2 } } }), 400);
}

TEST_F(MarketEndpoints, CommissionFieldsOnlyForBrokers)
{
    const auto broker = server.createUser(QJsonObject { { "email", "bea@example.com" }, { "role", "broker" } });
    const auto client = server.createUser(QJsonObject { { "email", "cy@example.com" }, { "role", "user" } });
    // A token the server does not know is expected to get the plain guest answer, not a refusal,
    // which is why it stands among the cases that merely do not see the fields.
    const Caller cases[] = {
        { "guest", QString(), false },
        { "client", client.token, false },
        { "unknown token", QStringLiteral("not-a-token"), false },
        { "broker", broker.token, true },
    };
    for (const Caller& c : cases) {
        SCOPED_TRACE(c.who);
        const QJsonObject detail = get("/api/v3/listings/1005", c.token).json();
        // Checked first because an error body would lack the commission fields too, and could then
        // pass for a listing that hides them.
        EXPECT_EQ(detail.value("id").toInt(), 1005);
        EXPECT_EQ(detail.contains("commission_amount"), c.sees);
        EXPECT_EQ(detail.contains("commission_total"), c.sees);

        // A page of 24 takes in the whole fixture, so no listing with a commission field can sit
        // on a later page unseen.
        const auto page = post("/search/fetch", QJsonObject { { "page", 1 }, { "per_page", 24 } }, c.token);
        bool anyCommission = false;
        for (const QJsonValue& listing : jsonOf(page.body).toArray()[1].toArray()) {
            // Matches by prefix, so a commission field other than the two named above would be
            // noticed as well.
            for (const QString& key : listing.toObject().keys())
                anyCommission |= key.startsWith("commission_");
        }
        EXPECT_EQ(anyCommission, c.sees);
    }
}

TEST_F(MarketEndpoints, SearchIndexAnswersHitsInTheEngineShape)
{
    // Asks for three listings by id, dearest first, and skips one with "from". Parts named in
    // "_source" come back as stored, while those named in "fields" come back each wrapped in a
    // list.
    const QJsonObject byIds { { "index", "listings" }, { "_source", QJsonArray { "open_houses", "history" } },
        { "query",
            QJsonObject { { "filtered",
                QJsonObject { { "filter",
                    QJsonObject { { "terms", QJsonObject { { "id", QJsonArray { 1001, 1002, 1003 } } } } } } } } } },
        { "sort", QJsonObject { { "listing_price", "desc" } } }, { "from", 1 },
        { "fields", QJsonArray { "id", "listing_price", "latitude", "commission_amount", "image_list_large" } },
        { "size", 20 } };
    const auto reply = post("/report/search", byIds);
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    const QJsonObject hits = reply.json().value("hits").toObject();
    // The total counts what the filter matched before "from" and "size" cut it: three ids match,
    // yet two hits are returned.
    EXPECT_EQ(hits.value("total").toInt(), 3);
    const QJsonArray list = hits.value("hits").toArray();
    ASSERT_EQ(list.size(), 2); // from 1 skips the dearest
    const QJsonObject last = list[1].toObject();
    // A single value still arrives as a list of one, so the id reads [1001] and not 1001.
    EXPECT_EQ(last.value("fields").toObject().value("id"), (QJsonArray { 1001 }));
    EXPECT_EQ(last.value("fields").toObject().value("listing_price"), (QJsonArray { 525000 }));
    // A list-valued field lists its members, as the index keeps a field of several values.
    const QJsonArray photos = last.value("fields").toObject().value("image_list_large").toArray();
    // first() needs a list that is not empty, so this check has to be a fatal one.
    ASSERT_FALSE(photos.isEmpty());
    EXPECT_TRUE(photos.first().isString());
    // Fields the document lacks are left out, and so are broker-only ones for a guest.
    EXPECT_FALSE(last.value("fields").toObject().contains("latitude"));
    // The two open houses and two history entries are counted directly, without the extra list
    // that "fields" puts around a value.
    EXPECT_EQ(last.value("_source").toObject().value("open_houses").toArray().size(), 2);
    EXPECT_EQ(last.value("_source").toObject().value("history").toArray().size(), 2);
    // The latitude is stored as text and stays text inside its list. The index does not turn it
    // into a number.
    EXPECT_EQ(list[0].toObject().value("fields").toObject().value("latitude"), (QJsonArray { "40.7123" }));

    // Not const, because the refusals below reuse this query and change one part of it at a time.
    QJsonObject bySlug {
        { "index", "buildings" }, { "from", 0 }, { "size", 1 }, { "sort", QJsonObject { { "id", "asc" } } },
        { "query",
            QJsonObject { { "filtered",
                QJsonObject { { "filter", QJsonObject { { "term", QJsonObject { { "slug", "quay-house" } } } } } } } } }
    };
    const QJsonArray buildingHits
        = post("/report/search", bySlug).json().value("hits").toObject().value("hits").toArray();
    ASSERT_EQ(buildingHits.size(), 1);
    const QJsonObject building = buildingHits[0].toObject().value("_source").toObject();
    EXPECT_EQ(building.value("name"), QStringLiteral("Quay House"));
    // This building has no recorded sales, yet the key must be there with an empty list. An absent
    // key would read as undefined and not be equal.
    EXPECT_EQ(building.value("historicals"), QJsonArray());

    // An index other than the two known ones is refused, even though the rest of the query was
    // accepted just above.
    bySlug["index"] = "houses";
    expectErrorShape(post("/report/search", bySlug), 400);
    // The index is put back to a known one first, so that the form of the query is the sole cause
    // of the second refusal.
    bySlug["index"] = "listings";
    bySlug["query"] = QJsonObject { { "match_all", QJsonObject() } };
    expectErrorShape(post("/report/search", bySlug), 400);
}

TEST_F(MarketEndpoints, LocationsIdentifiersAndOpenHouses)
{
    const QJsonArray located = jsonOf(get("/search/fetchall?page=1&per_page=20").body).toArray();
    ASSERT_EQ(located.size(), 2);
    EXPECT_EQ(located[0].toObject().value("total_entries").toInt(), 24);
    // The page size of 20 does not cut this answer: all 24 located listings come at once, unlike
    // the pages of /search/fetch.
    ASSERT_EQ(located[1].toArray().size(), 24);
    for (const QJsonValue& item : located[1].toArray()) {
        if (item.toObject().value("id").toInt() == 1002) {
            // The location is a list of latitudes and a list of longitudes, each with one member
            // here. The outer parentheses are needed because the preprocessor would split the
            // macro's arguments at commas that stand only within braces.
            EXPECT_EQ(
                item.toObject().value("location"), (QJsonArray { QJsonArray { 40.7123 }, QJsonArray { -74.0123 } }));
        }
    }

    // Answers bare ids with no summary before them. Sorted by rising price, they run from the
    // cheapest listing, 1001, to the dearest, 1024.
    const QJsonArray ids
        = jsonOf(get("/search/fetchids?columns[0][field]=listing_price&columns[0][dir]=asc").body).toArray();
    ASSERT_EQ(ids.size(), 24);
    EXPECT_EQ(ids.first().toInt(), 1001);
    EXPECT_EQ(ids.last().toInt(), 1024);

    const QJsonArray upcoming = get("/api/listings/1001/upcoming_open_houses").json().value("open_houses").toArray();
    // Listing 1001 holds two open houses, as the search index test counts, and one of them is
    // expected here, so the others that are over must have been left out.
    ASSERT_EQ(upcoming.size(), 1);
    EXPECT_EQ(upcoming[0].toObject().value("id").toInt(), 1);
    // A stored listing with nothing upcoming answers an empty list, while an id that is not
    // stored, 77 below, answers 404.
    EXPECT_EQ(get("/api/listings/1003/upcoming_open_houses").json().value("open_houses"), QJsonArray());
    expectErrorShape(get("/api/listings/77/upcoming_open_houses"), 404);
}

TEST_F(MarketEndpoints, BuildingsByIdentifierSlugAndTypeahead)
{
    // The slug parameter says how to read the last part of the path: 0 as an identifier and 1 as a
    // slug. Other values are refused, as the case with 2 shows.
    EXPECT_EQ(get("/building/500?slug=0").json().value("name"), QStringLiteral("The Harbor"));
    EXPECT_EQ(get("/building/the-harbor-500?slug=1").json().value("id").toInt(), 500);
    // A slug may hold spaces, so the path part has to be decoded before it is looked up: this one
    // reads "mill lane 7".
    EXPECT_EQ(get("/building/mill%20lane%207?slug=1").json().value("id").toInt(), 502);
    // Every building record carries its recorded sales, possibly none.
    EXPECT_EQ(get("/building/500?slug=0").json().value("historicals"), QJsonArray());
    EXPECT_EQ(get("/building/502?slug=0").json().value("historicals").toArray().size(), 1);
    // A slug that exists still finds nothing when the path is to be read as an identifier. The
    // answer is 404, not 400, because the request itself is well formed.
    expectErrorShape(get("/building/the-harbor-500?slug=0"), 404);
    expectErrorShape(get("/building/500?slug=2"), 400);

    const QJsonObject outline = get("/api/buildings/small/500").json();
    EXPECT_EQ(outline.value("id").toInt(), 500);
    EXPECT_EQ(outline.value("color"), QStringLiteral("#aa3300"));
    EXPECT_EQ(outline.value("coordinates").toArray().size(), 3);
    // Text that is no number counts as a building that is not there, so this too is a 404.
    expectErrorShape(get("/api/buildings/small/abc"), 404);

    // Capitals in the query must not matter: "LOFTS" has to find "Mill Lane Lofts" and nothing
    // else.
    const QJsonArray lofts
        = jsonOf(post("/buildings/building_typeahead", QJsonObject { { "query", "LOFTS" } }).body).toArray();
    ASSERT_EQ(lofts.size(), 1);
    const QJsonObject entry = lofts[0].toObject();
    EXPECT_EQ(entry.value("id").toInt(), 502);
    EXPECT_EQ(entry.value("display_address"), QStringLiteral("7 Mill Lane"));
    EXPECT_EQ(entry.value("display_name"), QStringLiteral("Mill Lane Lofts"));
    EXPECT_TRUE(entry.value("active_sales").isDouble());
    // A query of blanks is accepted and finds nothing, while a body with no query at all is
    // refused below. An error object would not be equal to the empty list.
    EXPECT_EQ(jsonOf(post("/buildings/building_typeahead", QJsonObject { { "query", "  " } }).body), QJsonArray());
    expectErrorShape(post("/buildings/building_typeahead", QJsonObject {}), 400);
}

// Ids of the listings a list holds, in its order.
std::vector<int> idsIn(const QJsonValue& list)
{
    // A value that is no list gives an empty vector, and an entry without a numeric id gives 0. An
    // answer of the wrong shape therefore fails as an unequal list instead of stopping the run.
    std::vector<int> ids;
    for (const QJsonValue& item : list.toArray())
        ids.push_back(item.toObject().value("id").toInt());
    return ids;
}

// Puts one filter into the query form that /report/search reads. It asks for up to 20 hits from
// the first and gives no sort, so callers should count hits or expect a single one.
QJsonObject indexQuery(const char* index, const QJsonObject& filter)
{
    return QJsonObject { { "index", index }, { "from", 0 }, { "size", 20 },
        { "query", QJsonObject { { "filtered", QJsonObject { { "filter", filter } } } } } };
}

// A private listing of one brokerage is seen by its own people only, and every answer that names
// listings by identifier follows the rule the search follows: for anyone else it does not exist.
TEST_F(MarketEndpoints, AnotherBrokeragesPrivateListingIsHiddenFromEveryAnswer)
{
    // Three listings of brokerage 21: 7001 is private by its flag, 7004 by its scope and with its
    // brokerage id as text, and 7002 is public but carries others. 7003 exists only in the short
    // form inside 7002.
    ASSERT_EQ(server.request("POST", "/__admin/listings", text(QJsonArray {
        QJsonObject { { "id", 7001 }, { "slug", "private-7001" }, { "brokerage_id", 21 }, { "private", true },
            { "listing_price", 900000 }, { "open_houses", QJsonArray() } },
        // Says it is private only in its scope, with the flag as a number elsewhere.
        QJsonObject { { "id", 7004 }, { "brokerage_id", "21" }, { "brokerage_scope", "private" }, { "listing_price", 1 } },
        QJsonObject { { "id", 7002 }, { "slug", "public-7002" }, { "brokerage_id", 21 }, { "listing_price", 800000 },
            { "commission_amount", 3 },
            // The short forms: one of a hidden listing that does not say so, one of a visible one, and one of
            // a listing not stored that says it is private.
            { "similar_listings", QJsonArray { QJsonObject { { "id", 7001 } }, QJsonObject { { "id", 1001 } } } },
            { "other_listings_in_building",
                QJsonArray { QJsonObject { { "id", 7003 }, { "brokerage_id", 21 }, { "private", 1 } } } } },
    })).status, 200);
    // The building names its listings by id alone, so whether they may be shown has to come from
    // the stored listings 7001, 7002 and 7004.
    ASSERT_EQ(server.request("POST", "/__admin/buildings", text(QJsonArray { QJsonObject { { "id", 7100 },
        { "slug", "tower-7100" },
        { "active_and_in_contract_listings", QJsonArray { QJsonObject { { "id", 7001 } }, QJsonObject { { "id", 7002 } } } },
        { "past_listings", QJsonArray { QJsonObject { { "id", 7004 } } } } } })).status, 200);

    // The two brokers differ only in their brokerage, 21 against 22, so being a broker cannot by
    // itself open the private listings. The client has no brokerage at all.
    const auto own = server.createUser(QJsonObject { { "email", "own@example.com" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 21 }, { "name", "Own Realty" } } } });
    const auto other = server.createUser(QJsonObject { { "email", "other@example.com" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 22 }, { "name", "Other Realty" } } } });
    const auto client = server.createUser(QJsonObject { { "email", "client@example.com" } });
    const Caller cases[] = {
        { "guest", QString(), false },
        { "client without a brokerage", client.token, false },
        { "broker of another brokerage", other.token, false },
        { "broker of the listing's brokerage", own.token, true },
    };
    // A complete set of numbers, so that a refusal for 7001 can come only from the listing being
    // hidden and not from the body.
    const QJsonObject calculation { { "k", 0.1 }, { "tax_rate", 0.5 }, { "deduction", 1 } };
    for (const Caller& c : cases) {
        SCOPED_TRACE(c.who);
        // Hidden answers 404, the same as an id that does not exist, so the status does not give
        // away that the listing is there.
        const int found = c.sees ? 200 : 404;
        for (const char* path : { "/api/v3/listings/7001", "/api/v3/listings/7004",
                 "/api/listings/7001/upcoming_open_houses" }) {
            const auto reply = get(path, c.token);
            if (c.sees)
                EXPECT_EQ(reply.status, 200) << path;
            else
                expectErrorShape(reply, 404);
        }
        EXPECT_EQ(post("/listings/7001/calculate_with_params", calculation, c.token).status, found);

        // The listings a document carries.
        const QJsonObject open = get("/api/v3/listings/7002", c.token).json();
        // The visible entries keep their stored order when one before them is dropped: [7001,
        // 1001] becomes [1001].
        EXPECT_EQ(idsIn(open.value("similar_listings")), c.sees ? (std::vector { 7001, 1001 }) : std::vector { 1001 });
        // 7003 is not stored, so its own short form decides: a private flag of 1 with brokerage 21
        // hides it from others just as true would.
        EXPECT_EQ(idsIn(open.value("other_listings_in_building")), c.sees ? std::vector { 7003 } : std::vector<int> {});
        const QJsonObject building = get("/building/7100?slug=0", c.token).json();
        EXPECT_EQ(idsIn(building.value("active_and_in_contract_listings")),
            c.sees ? (std::vector { 7001, 7002 }) : std::vector { 7002 });
        EXPECT_EQ(idsIn(building.value("past_listings")), c.sees ? std::vector { 7004 } : std::vector<int> {});

        // The search, its page (where brokers get the stored text as it is) and the index.
        const auto page = post("/search/fetch",
            QJsonObject { { "price_min", 700000 }, { "price_max", 1000000 }, { "page", 1 }, { "per_page", 20 },
                { "columns", QJsonObject { { "0", QJsonObject { { "field", "listing_price" }, { "dir", "desc" } } } } } },
            c.token);
        // The price range takes in 7001 at 900000 and 7002 at 800000. Fixture listings may fall
        // into it too, so the checks below look for single ids and do not compare the whole list.
        const QJsonArray listed = jsonOf(page.body).toArray().at(1).toArray();
        const std::vector<int> listedIds = idsIn(listed);
        EXPECT_EQ(std::count(listedIds.begin(), listedIds.end(), 7001), c.sees ? 1 : 0);
        for (const QJsonValue& listing : listed) {
            if (listing.toObject().value("id").toInt() == 7002) {
                // The listings on a result page have their carried lists cut in the same way as
                // the single document: both entries for brokerage 21, one for the rest.
                EXPECT_EQ(idsIn(listing.toObject().value("similar_listings")).size(), c.sees ? 2u : 1u);
            }
        }
        // Both bounds are 1, the price of 7004, so the listing that is private by scope alone is
        // tried against the search as well.
        const QJsonArray ids = jsonOf(get("/search/fetchids?price_min=1&price_max=1", c.token).body).toArray();
        EXPECT_EQ(ids.contains(7004), c.sees);

        const QJsonObject byIds = post("/report/search",
            indexQuery("listings", QJsonObject { { "terms", QJsonObject { { "id", QJsonArray { 7001, 7002 } } } } }),
            c.token).json().value("hits").toObject();
        // The total must shrink along with the hits, since a total of 2 beside one hit would tell
        // of the hidden listing.
        EXPECT_EQ(byIds.value("total").toInt(), c.sees ? 2 : 1);
        const QJsonObject bySlug = post("/report/search",
            indexQuery("listings", QJsonObject { { "term", QJsonObject { { "slug", "private-7001" } } } }), c.token)
                                      .json().value("hits").toObject();
        EXPECT_EQ(bySlug.value("hits").toArray().size(), c.sees ? 1 : 0);
        const QJsonArray buildingHits = post("/report/search",
            indexQuery("buildings", QJsonObject { { "term", QJsonObject { { "slug", "tower-7100" } } } }), c.token)
                                            .json().value("hits").toObject().value("hits").toArray();
        // The building itself is open to everyone. Only the list of listings inside it differs
        // between callers.
        ASSERT_EQ(buildingHits.size(), 1);
        EXPECT_EQ(idsIn(buildingHits[0].toObject().value("_source").toObject().value("active_and_in_contract_listings"))
                      .size(),
            c.sees ? 2u : 1u);

        // The remaining calls act for a signed-in user, so the statuses expected below do not
        // apply to the guest.
        if (c.token.isEmpty())
            continue;
        // Tagging, the tags of an item, and links: a hidden listing is an unknown one.
        const QJsonObject tag { { "tag", QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "7001" } },
                                            { "name", "Shortlist" }, { "add", true } } } };
        // set_tag takes one name and a list of ids, add_tag below takes one id and a list of
        // names. Both must treat the hidden id as unknown.
        EXPECT_EQ(post("/tags/set_tag", tag, c.token).status, found);
        EXPECT_EQ(post("/tags/add_tag",
                      QJsonObject { { "tag",
                          QJsonObject { { "type", "Listing" }, { "id", "7001" }, { "tags", QJsonArray { "Mine" } } } } },
                      c.token)
                      .status,
            found);
        EXPECT_EQ(get("/api/v2/tags/tags_for_id?taggable_id=7001&type=Listing", c.token).status, found);
        EXPECT_EQ(post("/show/listing", QJsonObject { { "listing_id", "7001" } }, c.token).status, found);
    }

    // A listing tagged while it was public leaves the tagger's tagged items once it turns private.
    const QJsonObject tag { { "tag", QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "1002", "1003" } },
                                        { "name", "Watch" }, { "add", true } } } };
    // Done by the broker of brokerage 22 while both listings are still public, since a hidden
    // listing could not be tagged at all.
    ASSERT_EQ(post("/tags/set_tag", tag, other.token).status, 200);
    // Storing 1003 again replaces the whole document, which makes it a private listing of
    // brokerage 21 and thus hidden from the tagger.
    ASSERT_EQ(server.request("POST", "/__admin/listings", text(QJsonArray { QJsonObject { { "id", 1003 },
        { "brokerage_id", 21 }, { "private", true }, { "listing_price", 2 } } })).status, 200);
    const QJsonObject items = get("/api/v3/tags/items?tags%5B%5D=Watch", other.token).json();
    EXPECT_EQ(idsIn(items.value("taggables")), std::vector { 1002 });
    // The total has to agree with the list above. The older items path, asked next, must give the
    // same count.
    EXPECT_EQ(items.value("total_listings").toInt(), 1);
    EXPECT_EQ(get("/api/v2/tags/items?fields=id,latitude,longitude&tags%5B%5D=Watch", other.token)
                  .json().value("total").toInt(), 1);
}

// The answers the server keeps between requests (a search's listings, a listing's answer text for each
// kind of caller, the located results) follow every write of the listings: a price moved out of the
// range, a description rewritten, a carried listing or a recorded sale turning private. Each caller
// asks before and after each write, so every kept answer is there to go stale; and a recorded sale of a
// private listing is kept from other callers even where nothing else the listing carries is hidden.
TEST_F(MarketEndpoints, KeptAnswersFollowEveryWriteOfTheListings)
{
    // Carries the id alone, so hiding it depends on the stored 7402. When 7402 turns private, the
    // kept answer of 7401 is out of date although 7401 itself did not change.
    const QJsonObject carried { { "id", 7402 } };
    QJsonObject first { { "id", 7401 }, { "brokerage_id", 22 }, { "listing_price", 12345000 },
        { "marketing_description", "First words" }, { "commission_amount", 4 }, { "location", QJsonArray { 40.7, -74 } },
        { "similar_listings", QJsonArray { carried } },
        { "historicals", QJsonArray { QJsonObject { { "listing_id", 7403 }, { "price", 1 } } } } };
    QJsonObject second { { "id", 7402 }, { "brokerage_id", 21 }, { "listing_price", 12500000 },
        { "location", QJsonArray { 40.71, -74 } } };
    // Its price of 1 lies outside the range searched below, so it shows up solely as a recorded
    // sale inside 7401 and 7404.
    QJsonObject sold { { "id", 7403 }, { "brokerage_id", 21 }, { "status_code", 500 }, { "listing_price", 1 } };
    // Carrying the sale alone.
    const QJsonObject third { { "id", 7404 }, { "brokerage_id", 22 }, { "listing_price", 12600000 },
        { "location", QJsonArray { 40.72, -74 } },
        { "historicals", QJsonArray { QJsonObject { { "listing_id", 7403 }, { "price", 1 } } } } };
    // Captures by reference and sends the documents as they stand at the time of the call, so a
    // test step changes one of them and stores again. A failed ASSERT leaves just this lambda; the
    // test itself runs on.
    auto store = [&] {
        ASSERT_EQ(
            server.request("POST", "/__admin/listings", text(QJsonArray { first, second, sold, third })).status, 200);
    };
    store();

    const auto own = server.createUser(QJsonObject { { "email", "kept-own@example.com" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 21 } } } });
    const auto other = server.createUser(QJsonObject { { "email", "kept-other@example.com" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 22 } } } });
    const auto client = server.createUser(QJsonObject { { "email", "kept-client@example.com" } });
    // Two separate flags, because commission fields depend on being a broker, while hidden
    // listings depend on belonging to brokerage 21. The broker of 22 has the first and not the
    // second.
    struct Asker
    {
        const char* who;
        QString token;
        bool broker;
        bool ofBrokerage21;
    };
    const Asker askers[] = { { "guest", QString(), false, false }, { "client", client.token, false, false },
        { "broker of 22", other.token, true, false }, { "broker of 21", own.token, true, true } };
    // The range from 12 to 13 million holds just the listings of this test, by rising price: 7401
    // at 12345000, 7402 at 12500000 and 7404 at 12600000. Whole lists can therefore be compared.
    const QJsonObject search { { "price_min", 12000000 }, { "price_max", 13000000 }, { "page", 1 }, { "per_page", 20 },
        { "columns", QJsonObject { { "0", QJsonObject { { "field", "listing_price" }, { "dir", "asc" } } } } } };
    // The same criteria as a query string, with the square brackets percent-encoded, so both paths
    // must give the same ids.
    const QString located = "/search/fetchall?price_min=12000000&price_max=13000000&page=1&per_page=20"
                            "&columns%5B0%5D%5Bfield%5D=listing_price&columns%5B0%5D%5Bdir%5D=asc";

    // What each asker is answered now: the listed ids, the first listing as listed, the located ids.
    auto expectAnswers = [&](const std::vector<int>& listedForAll, const std::vector<int>& listedForBrokerage21,
                             const char* description, bool secondHidden) {
        for (const Asker& a : askers) {
            SCOPED_TRACE(a.who);
            // Twice: the second answer is the kept one.
            for (int time = 0; time < 2; ++time) {
                const QJsonArray listed = jsonOf(post("/search/fetch", search, a.token).body).toArray().at(1).toArray();
                // Membership of brokerage 21 alone picks the list. The guest, the client and the
                // broker of 22 share the other one.
                const std::vector<int> expectedIds = a.ofBrokerage21 ? listedForBrokerage21 : listedForAll;
                EXPECT_EQ(idsIn(listed), expectedIds);
                // at(1) gives an undefined value when the answer is too short, which idsIn turns
                // into an empty list and so into a plain mismatch.
                EXPECT_EQ(idsIn(jsonOf(get(located, a.token).body).toArray().at(1)), expectedIds);
                // 7402 and 7403 turn private in the same write, so one flag covers both the
                // carried listing and the recorded sale.
                const bool seesHidden = !secondHidden || a.ofBrokerage21;
                for (const QJsonValue& value : listed) {
                    const QJsonObject listing = value.toObject();
                    if (listing.value("id").toInt() == 7404) {
                        // 7404 carries nothing hidden besides the sale, so an answer that checked
                        // only the carried listings before reusing its text would fail here.
                        EXPECT_EQ(listing.value("historicals").toArray().size(), seesHidden ? 1 : 0);
                    }
                    if (listing.value("id").toInt() != 7401)
                        continue;
                    EXPECT_EQ(listing.value("marketing_description").toString(), QString::fromLatin1(description));
                    // Both brokers see the commission, whichever brokerage they belong to. An
                    // answer text kept for one kind of caller and given to another would show up
                    // here.
                    EXPECT_EQ(listing.contains("commission_amount"), a.broker);
                    EXPECT_EQ(idsIn(listing.value("similar_listings")), seesHidden ? std::vector { 7402 } : std::vector<int> {});
                    EXPECT_EQ(listing.value("historicals").toArray().size(), seesHidden ? 1 : 0);
                }
            }
        }
    };
    // While everything is public both lists are equal. This round also fills what the server
    // keeps, which the writes below must then put out of date.
    expectAnswers({ 7401, 7402, 7404 }, { 7401, 7402, 7404 }, "First words", false);

    // The carried listing and the sold one turn private to brokerage 21.
    second["private"] = true;
    sold["private"] = true;
    store();
    // 7402 drops out for the others and stays for its own brokerage, though the search itself and
    // the price order are unchanged.
    expectAnswers({ 7401, 7404 }, { 7401, 7402, 7404 }, "First words", true);

    // The first is rewritten, then priced out of the range.
    first["marketing_description"] = "Second words";
    store();
    // Only the description changed, so the ids stay the same and an old answer text would be the
    // one thing to give itself away.
    expectAnswers({ 7401, 7404 }, { 7401, 7402, 7404 }, "Second words", true);
    first["listing_price"] = 99;
    store();
    // At 99 the first listing falls below 12000000 and leaves both lists. The description is then
    // not compared any more, since 7401 is no longer among the listings.
    expectAnswers({ 7404 }, { 7402, 7404 }, "Second words", true);
}

// A search by days on the market is kept only while the clock lets in and leaves out the same listings:
// one listing's days reach the range and another's leave it a moment after the first answers.
TEST_F(MarketEndpoints, AKeptSearchByDaysOnTheMarketFollowsTheClock)
{
    // A day in milliseconds: 24 * 60 * 60 * 1000.
    constexpr qint64 kDay = 86400000;
    // The moment at which both listings pass a day's mark. It lies 1.5 seconds ahead, which is the
    // time left for storing them and asking twice before it comes.
    const qint64 soon = QDateTime::currentMSecsSinceEpoch() + 1500;
    // Written in UTC and with milliseconds, because cutting the time to whole seconds would move
    // the mark by up to a second against `soon`.
    auto listedAt = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
    };
    ASSERT_EQ(server.request("POST", "/__admin/listings", text(QJsonArray {
        // Two days on the market until `soon`, three after.
        QJsonObject { { "id", 7501 }, { "listing_price", 23456000 }, { "list_date", listedAt(soon - 3 * kDay) } },
        // Three days until `soon`, four after.
        QJsonObject { { "id", 7502 }, { "listing_price", 23456000 }, { "list_date", listedAt(soon - 4 * kDay) } },
    })).status, 200);
    // Lower and upper bound are both 3, so a listing matches for exactly the one day in which its
    // count of whole days is three.
    const QJsonObject search { { "price_min", 23000000 }, { "price_max", 24000000 }, { "list_date_min", 3 },
        { "list_date_max", 3 }, { "page", 1 }, { "per_page", 20 } };
    auto listed = [&] { return idsIn(jsonOf(post("/search/fetch", search).body).toArray().at(1)); };
    // Before `soon`, 7501 is a little short of three days and counts 2, while 7502 is a little
    // short of four and counts 3.
    EXPECT_EQ(listed(), std::vector { 7502 });
    // Asked again at once with nothing changed, so that a kept answer may be used before the clock
    // makes it wrong.
    EXPECT_EQ(listed(), std::vector { 7502 });
    // Waits a tenth of a second beyond the mark, in short sleeps, so the next question falls
    // clearly on its other side.
    while (QDateTime::currentMSecsSinceEpoch() < soon + 100)
        QThread::msleep(50);
    // No listing was written in between: the clock alone moved 7501 to 3 days and 7502 to 4, so
    // the two have changed places.
    EXPECT_EQ(listed(), std::vector { 7501 });
}

// Lead and future listings are each brokerage's own pipeline: only its own people whose brokerage
// privileges hold "search_in_brokerage" find them, by search or by identifier; anyone else asking for
// those statuses (a searcher of another brokerage too) simply gets none.
TEST_F(MarketEndpoints, LeadAndFutureListingsOnlyForBrokerageSearchers)
{
    // 7201 and 7202 belong to the pipeline of brokerage 31. 7203 has status 100 and no brokerage,
    // so it is open to everyone, but it carries 7201 in its short form.
    ASSERT_EQ(server.request("POST", "/__admin/listings", text(QJsonArray {
        QJsonObject { { "id", 7201 }, { "status_code", 25 }, { "listing_price", 641111 }, { "brokerage_id", 31 },
            { "location", QJsonArray { 40.71, -73.95 } } },
        // The status as text, as some documents carry it.
        QJsonObject { { "id", 7202 }, { "status_code", "50" }, { "listing_price", 642222 }, { "brokerage_id", 31 },
            { "location", QJsonArray { 40.72, -73.95 } } },
        QJsonObject { { "id", 7203 }, { "status_code", 100 }, { "listing_price", 643333 },
            { "location", QJsonArray { 40.73, -73.95 } },
            { "similar_listings", QJsonArray { QJsonObject { { "id", 7201 }, { "status_code", 25 } } } } },
    })).status, 200);
    const QJsonObject own { { "id", 31 }, { "name", "Pipeline Realty" } };
    const auto searcher = server.createUser(QJsonObject { { "email", "lead@example.com" }, { "role", "broker" },
        { "brokerage", own }, { "brokerage_privileges", QJsonArray { "search_in_brokerage" } } });
    // Each of the next three users lacks one thing the searcher has: the privilege, the right
    // brokerage, or a brokerage at all. That shows that both conditions are needed together.
    const auto broker = server.createUser(QJsonObject { { "email", "nolead@example.com" }, { "role", "broker" },
        { "brokerage", own }, { "brokerage_privileges", QJsonArray { "other_privilege" } } });
    const auto otherSearcher = server.createUser(QJsonObject { { "email", "otherlead@example.com" },
        { "role", "broker" }, { "brokerage", QJsonObject { { "id", 32 }, { "name", "Rival Realty" } } },
        { "brokerage_privileges", QJsonArray { "search_in_brokerage" } } });
    const auto noBrokerage = server.createUser(QJsonObject { { "email", "nobrokerage@example.com" },
        { "role", "broker" }, { "brokerage_privileges", QJsonArray { "search_in_brokerage" } } });
    const Caller cases[] = {
        { "guest", QString(), false },
        { "broker of the brokerage without the privilege", broker.token, false },
        { "user who searches in the brokerage", searcher.token, true },
        { "user who searches in another brokerage", otherSearcher.token, false },
        { "user who searches in no brokerage", noBrokerage.token, false },
    };
    // The price range fits the three listings, at 641111, 642222 and 643333, and keeps the lists
    // exact. Falling price puts them in the order 7203, 7202, 7201.
    const QJsonObject criteria { { "status_code", "25,50,100" }, { "price_min", 641000 }, { "price_max", 644000 },
        { "columns", QJsonObject { { "0", QJsonObject { { "field", "listing_price" }, { "dir", "desc" } } } } } };
    for (const Caller& c : cases) {
        SCOPED_TRACE(c.who);
        // Callers without the right still get 200 with the public 7203: asking for the other
        // statuses is not refused, it just finds nothing.
        const std::vector<int> want = c.sees ? std::vector { 7203, 7202, 7201 } : std::vector { 7203 };
        QJsonObject body = criteria;
        body["page"] = 1;
        body["per_page"] = 20;
        EXPECT_EQ(idsIn(jsonOf(post("/search/fetch", body, c.token).body).toArray().at(1)), want);
        EXPECT_EQ(idsIn(jsonOf(get("/search/fetchall?status_code=25,50,100&price_min=641000&price_max=644000"
                                   "&columns[0][field]=listing_price&columns[0][dir]=desc&page=1&per_page=20",
                                    c.token)
                                   .body)
                             .toArray()
                             .at(1)),
            want);
        if (c.sees)
            EXPECT_EQ(get("/api/v3/listings/7201", c.token).status, 200);
        else
            expectErrorShape(get("/api/v3/listings/7201", c.token), 404);
        // The open listing must not give away the lead it carries, so the filter applies inside a
        // document as well as to the results.
        EXPECT_EQ(idsIn(get("/api/v3/listings/7203", c.token).json().value("similar_listings")),
            c.sees ? std::vector { 7201 } : std::vector<int> {});
    }
}

// Counts and lists tell nothing of listings hidden from the caller: the typeahead's active counts, the
// recorded sales of a building (each names its listing by "listing_id") and a tag's "taggings_count",
// for people of two brokerages, one of them searching in its brokerage, and for others.
TEST_F(MarketEndpoints, CountsAndRecordedSalesTellNothingOfListingsHiddenFromTheCaller)
{
    // Adds the common fields to the owner's ones and gives each listing its own price, such as
    // 707301 for 7301. All of them are sales in building 7300.
    const auto inBuilding = [](int id, int status, const QJsonObject& owner) {
        QJsonObject doc = owner;
        doc["id"] = id;
        doc["status_code"] = status;
        doc["sale_or_rental"] = "S";
        doc["building_id"] = 7300;
        doc["listing_price"] = 700000 + id;
        return doc;
    };
    // In the building, 7301 is active and private to brokerage 21, 7302 active and public, 7303
    // closed to others by its scope, and 7304 a lead of brokerage 21. 7310 and 7311 stand outside
    // it and are used for the tags.
    ASSERT_EQ(server.request("POST", "/__admin/listings", text(QJsonArray {
        inBuilding(7301, 100, QJsonObject { { "brokerage_id", 21 }, { "private", true } }),
        inBuilding(7302, 100, QJsonObject { { "brokerage_id", 22 } }),
        inBuilding(7303, 500, QJsonObject { { "brokerage_id", 22 }, { "brokerage_scope", "private" } }),
        inBuilding(7304, 25, QJsonObject { { "brokerage_id", 21 } }),
        QJsonObject { { "id", 7310 }, { "brokerage_id", 21 }, { "listing_price", 1 } },
        QJsonObject { { "id", 7311 }, { "brokerage_id", 22 }, { "listing_price", 2 } },
    })).status, 200);
    // Takes any JSON value for the listing, since stored sales name it as text or as a number. An
    // undefined value leaves the key out, which makes a sale that names no listing.
    const auto sale = [](int id, const QJsonValue& listing) {
        QJsonObject recorded { { "id", id }, { "address", "3 Pierhead Row" }, { "sale_price", 500000 + id } };
        if (!listing.isUndefined())
            recorded["listing_id"] = listing;
        return recorded;
    };
    QJsonObject privateSale = sale(5, "9999"); // of a listing not stored, which says whose it is
    privateSale["brokerage_id"] = 21;
    privateSale["private"] = true;
    // The building claims 4 active sales. None of the callers below is to be told that number: the
    // count has to come from the listings the caller may see.
    ASSERT_EQ(server.request("POST", "/__admin/buildings", text(QJsonArray { QJsonObject { { "id", 7300 },
        { "slug", "pierhead7300" }, { "name", "Pierhead Lofts" }, { "active_sales", 4 },
        { "historicals", QJsonArray { sale(1, "7303"), sale(2, 7304), sale(3, QJsonValue(QJsonValue::Undefined)), sale(4, "7302"),
                             privateSale } } } })).status, 200);

    const QJsonObject first { { "id", 21 }, { "name", "First Realty" } };
    const QJsonObject second { { "id", 22 }, { "name", "Second Realty" } };
    const auto firstBroker = server.createUser(
        QJsonObject { { "email", "first@example.com" }, { "role", "broker" }, { "brokerage", first } });
    const auto secondBroker = server.createUser(
        QJsonObject { { "email", "second@example.com" }, { "role", "broker" }, { "brokerage", second } });
    const auto firstSearcher = server.createUser(QJsonObject { { "email", "searcher@example.com" },
        { "role", "broker" }, { "brokerage", first }, { "brokerage_privileges", QJsonArray { "search_in_brokerage" } } });
    const auto client = server.createUser(QJsonObject { { "email", "client@example.com" } });
    const struct
    {
        const char* who;
        QString token;
        // Counts 7302 for everyone and 7301 for the two people of the first brokerage. The lead
        // 7304 does not add to it, not even for the searcher who may see it.
        int activeSales;
        // Sales 3 and 4 name no listing or a public one, so everyone gets them. Sale 1 belongs to
        // 7303 of the second brokerage, sale 5 says it is the first's, and sale 2 needs the
        // searcher's right to the lead 7304.
        std::vector<int> recordedSales;
        // Of the tagged listings 7310 and 7311, those still counted once 7310 is private and 7311 a lead
        // of the second brokerage (the tagged building counts besides).
        int tagged;
    } cases[] = {
        { "guest", QString(), 1, { 3, 4 }, 0 },
        { "client", client.token, 1, { 3, 4 }, 0 },
        { "broker of the first brokerage", firstBroker.token, 2, { 3, 4, 5 }, 1 },
        { "broker of the second brokerage", secondBroker.token, 1, { 1, 3, 4 }, 0 },
        // The first brokerage's own lead (7304) is hers to see; the second's (7311) is not.
        { "first brokerage's searcher", firstSearcher.token, 2, { 2, 3, 4, 5 }, 1 },
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        const QJsonArray found
            = jsonOf(post("/buildings/building_typeahead", QJsonObject { { "query", "pierhead" } }, c.token).body)
                  .toArray();
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].toObject().value("active_sales").toInt(), c.activeSales);
        EXPECT_EQ(idsIn(get("/building/7300?slug=0", c.token).json().value("historicals")), c.recordedSales);
        // The same list is asked for by id, by slug and through the index, since a sale hidden on
        // one path and shown on another would still be told.
        EXPECT_EQ(idsIn(get("/building/pierhead7300?slug=1", c.token).json().value("historicals")), c.recordedSales);
        const QJsonArray hits = post("/report/search",
            indexQuery("buildings", QJsonObject { { "term", QJsonObject { { "slug", "pierhead7300" } } } }), c.token)
                                    .json().value("hits").toObject().value("hits").toArray();
        ASSERT_EQ(hits.size(), 1);
        EXPECT_EQ(idsIn(hits[0].toObject().value("_source").toObject().value("historicals")), c.recordedSales);
    }

    // Everybody tags the two listings while they are public, and the building.
    for (const auto& c : cases) {
        if (c.token.isEmpty())
            continue;
        SCOPED_TRACE(c.who);
        for (const auto& [type, ids] : { std::pair { "Listing", QJsonArray { "7310", "7311" } },
                 std::pair { "Building", QJsonArray { "7300" } } }) {
            ASSERT_EQ(post("/tags/set_tag",
                          QJsonObject { { "tag", QJsonObject { { "type", type }, { "id", ids }, { "name", "Watch" },
                                                     { "add", true } } } },
                          c.token)
                          .status,
                200);
        }
    }
    // Writes both listings after the tags were set. The taggings remain from before, so the counts
    // below can be right only if they are worked out for the caller.
    ASSERT_EQ(server.request("POST", "/__admin/listings", text(QJsonArray {
        QJsonObject { { "id", 7310 }, { "brokerage_id", 21 }, { "private", true }, { "listing_price", 1 } },
        QJsonObject { { "id", 7311 }, { "brokerage_id", 22 }, { "status_code", 25 }, { "listing_price", 2 } },
    })).status, 200);
    for (const auto& c : cases) {
        if (c.token.isEmpty())
            continue;
        SCOPED_TRACE(c.who);
        const QJsonArray tags = jsonOf(get("/tags", c.token).body).toArray();
        // Each user sees one tag, although "Watch" was set twice, for the listings and for the
        // building: the second call joined the tag of that name.
        ASSERT_EQ(tags.size(), 1);
        // The added 1 is the building, which stays visible. The first brokerage's people also
        // count their private 7310. The second brokerage's broker counts neither listing, since
        // 7311 is now a lead and that user lacks the privilege to search in the brokerage.
        EXPECT_EQ(tags[0].toObject().value("taggings_count").toInt(), c.tagged + 1);
        // The same count wherever a tag is answered, and it is what the tag's items list holds.
        const QJsonObject items = get("/api/v3/tags/items?tags%5B%5D=Watch", c.token).json();
        // Listings and buildings have separate totals, while the tag has one count for both, so
        // the two have to be added.
        EXPECT_EQ(items.value("total_listings").toInt() + items.value("total_buildings").toInt(), c.tagged + 1);
        for (const QJsonValue& item : items.value("taggables").toArray())
            EXPECT_EQ(item.toObject().value("tags")[0].toObject().value("taggings_count").toInt(), c.tagged + 1);
        EXPECT_EQ(get("/building/7300?slug=0", c.token).json().value("tags")[0].toObject().value("taggings_count").toInt(),
            c.tagged + 1);
        EXPECT_EQ(jsonOf(get("/api/v2/tags/tags_for_id?taggable_id=7300&type=Building", c.token).body)[0]
                      .toObject()
                      .value("taggings_count")
                      .toInt(),
            c.tagged + 1);
        const auto tagId = tags[0].toObject().value("id").toInt();
        // Changes the alert and nothing about the tagged items, so the answer to the write must
        // state the same count as the reads before it. It goes straight through server.request
        // because the helpers send just POST and GET.
        const auto patched = server.request("PATCH", QStringLiteral("/tags/%1").arg(tagId),
            text(QJsonObject { { "alert", true } }), { { "authorization", c.token.toUtf8() } });
        EXPECT_EQ(patched.json().value("taggings_count").toInt(), c.tagged + 1);
    }
}

TEST_F(MarketEndpoints, PriceRecalculationNeedsThreeNumbers)
{
    const QJsonObject answer = post("/listings/1001/calculate_with_params",
        QJsonObject { { "k", 0.1 }, { "tax_rate", 0.5 },
            { "deduction", 1 } }).json();
    // Worked from the price of 1001: 525000 * 0.1 * 0.5 is 26250, given as a negative adjustment,
    // and 525000 - 26250 leaves 498750.
    EXPECT_EQ(answer.value("adjustments").toDouble(), -26250);
    EXPECT_EQ(answer.value("adjusted").toDouble(), 498750);
    // Here a number as text is not accepted in place of a number, unlike the page of a search, and
    // the other two numbers are absent as well.
    expectErrorShape(post("/listings/1001/calculate_with_params", QJsonObject { { "k", "0.1" } }), 400);
    // The same numbers that worked above, so the 404 is due to the listing 77 alone.
    expectErrorShape(post("/listings/77/calculate_with_params",
                         QJsonObject { { "k", 0.1 }, { "tax_rate", 0.5 }, { "deduction", 1 } }),
        404);
}

} // namespace

namespace {

// Every stored photo address (a quoted placeholder origin) is rooted on the request's origin, wherever it
// stands in the text and however many in a row, whether the origin is shorter than the placeholder (written
// in place) or longer (written out anew); the placeholder's name anywhere else is left as it is.
TEST(MarketText, PhotoAddressesAreRootedOnTheRequestsOrigin)
{
    // The opening quote is part of what is looked for. It is what tells an address to be rewritten
    // from the same name within other text.
    const std::string stored = std::string("\"") + standin::kSamplePhotoOrigin;
    // Puts the quoted origin at the very start, inside a list, twice in a row and at the very end.
    // The one after "x has no quote right before it and must come through unchanged.
    const std::string text = stored + "/a.jpg\",{\"p\":[" + stored + "/b.jpg\"," + stored + stored + "/c.jpg\"]},\"x"
        + standin::kSamplePhotoOrigin + "\"," + stored;
    // One host much shorter than the placeholder, one with a port, and one longer, so that both
    // ways of writing the text are taken.
    for (const std::string host : { "x", "127.0.0.1:8787", "a-host-name-longer-than-the-stored-origin.example:8787" }) {
        SCOPED_TRACE(host);
        // The request is built by hand and carries nothing but its Host header, so the new origin
        // can come from there alone and no server has to run.
        httplib::Request http;
        http.set_header("Host", host);
        const standin::ApiRequest request { http, {}, {}, {} };
        // The expected text is put together by plain search and append, into a new string, so it
        // does not depend on how the tested function goes about it.
        std::string expected;
        for (std::size_t from = 0;;) {
            const std::size_t at = text.find(stored, from);
            // Comes before the check for the end, so the rest of the text after the last match is
            // added too. At the end `at` is npos, and substr cuts the huge length to what is left.
            expected += text.substr(from, at - from);
            if (at == std::string::npos)
                break;
            expected += "\"http://" + host;
            // Goes on right behind the match. Two origins in a row then give an empty piece
            // between them, and the second is still found.
            from = at + stored.size();
        }
        httplib::Response response;
        standin::sendMarketText(request, response, text);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, expected);
    }
}

} // namespace
