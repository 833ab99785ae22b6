// What one request may cost the stand-in, whatever it sends: a request naming thousands of listings
// reads only what its answer shows, and a list or body longer than the app ever sends is refused on
// every route before anything is parsed or done.
#include "http/Router.h"
#include "VeltmoorServer.h"

#include "support/Slowdown.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include "support/InProcessStandIn.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <set>
#include <string>

using standin::Access;
using standin::VeltmoorServer;

namespace {

using standintest::json;

using standintest::text;

// The server on a thread of this process with the market fixtures (24 listings, some of them private
// or the brokerages' own) and a client and an agent.
class RequestBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standintest::startServer(dir, server);
        if (HasFatalFailure())
            return;
        for (const char* kind : { "listings", "buildings" }) {
            QFile file(testsupport::testDataPath(u"/market/") + QLatin1String(kind) + QLatin1String(".json"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const auto loaded = client().Post(
                std::string("/__admin/") + kind, file.readAll().toStdString(), "application/json");
            ASSERT_TRUE(loaded && loaded->status == 200) << (loaded ? loaded->body : "no answer");
        }
        clientToken = person("client@example.com", "user");
        agentToken = person("agent@example.com", "broker");
    }

    httplib::Client client() const { return standintest::client(*server); }

    std::string person(const char* email, const char* role)
    {
        return standintest::createUser(*server, { { "email", email }, { "password", "a long password" }, { "role", role } })
            .token;
    }

    QJsonObject search(const QJsonObject& body)
    {
        const auto result = client().Post("/report/search", text(body), "application/json");
        EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
        return json(result).value("hits").toObject();
    }

    static void expectRefusal(const httplib::Result& result, int status, const std::string& what)
    {
        ASSERT_TRUE(result) << what << ": no answer";
        EXPECT_EQ(result->status, status) << what << ": " << result->body.substr(0, 300);
        const QJsonObject body = json(result);
        EXPECT_EQ(body.value("success"), false) << what;
        EXPECT_EQ(body.value("status"), QString::number(status)) << what;
        EXPECT_TRUE(body.value("error").isString()) << what;
    }

    testsupport::TempDir dir;
    std::unique_ptr<VeltmoorServer> server;
    std::string clientToken;
    std::string agentToken;
};

QJsonObject byIds(const QJsonArray& ids, const QString& field, const QString& direction, int size)
{
    // The sort's name for a field the answer gives by its document name.
    const QString shown = field == QLatin1String("beds") ? QStringLiteral("num_bedrooms") : field;
    return QJsonObject { { "index", "listings" },
        { "query",
            QJsonObject { { "filtered",
                QJsonObject { { "filter", QJsonObject { { "terms", QJsonObject { { "id", ids } } } } } } } } },
        { "sort", QJsonObject { { field, direction } } }, { "fields", QJsonArray { shown } }, { "from", 0 },
        { "size", size } };
}

// Every id from 1 to 20,000, which takes in the fixtures' 1001 to 1024, and those again.
QJsonArray manyIds()
{
    QJsonArray ids;
    for (int id = 1; id <= 20000; ++id)
        ids.append(id);
    for (int id = 1001; id <= 1024; ++id)
        ids.append(id);
    return ids;
}

// The value of a hit's field as the answer gives it (the first of its list), undefined when it has none.
QJsonValue fieldOf(const QJsonObject& hit, const QString& field)
{
    const QJsonArray values = hit.value("fields").toObject().value(field).toArray();
    return values.isEmpty() ? QJsonValue(QJsonValue::Undefined) : values.first();
}

// Hits sorted as asked: by the field (numbers by value, texts by text, absent values last whichever
// the direction), then newest id first.
void expectSorted(const QJsonArray& hits, const QString& field, bool descending)
{
    for (qsizetype i = 1; i < hits.size(); ++i) {
        const QJsonValue a = fieldOf(hits[i - 1].toObject(), field);
        const QJsonValue b = fieldOf(hits[i].toObject(), field);
        const qint64 idA = hits[i - 1].toObject().value("_id").toString().toLongLong();
        const qint64 idB = hits[i].toObject().value("_id").toString().toLongLong();
        SCOPED_TRACE("hits " + std::to_string(idA) + " and " + std::to_string(idB));
        if (a.isUndefined() || b.isUndefined()) {
            EXPECT_FALSE(a.isUndefined() && !b.isUndefined()) << "an absent value goes last";
            if (a.isUndefined() && b.isUndefined())
                EXPECT_GT(idA, idB);
            continue;
        }
        const int order = a.isDouble() && b.isDouble()
            ? (a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0)
            : QString::compare(a.toVariant().toString(), b.toVariant().toString());
        if (order == 0)
            EXPECT_GT(idA, idB);
        else
            EXPECT_EQ(order < 0, !descending) << a.toVariant().toString().toStdString() << " then "
                                              << b.toVariant().toString().toStdString();
    }
}

std::vector<std::string> hitIds(const QJsonObject& hits)
{
    std::vector<std::string> ids;
    for (const QJsonValue& hit : hits.value("hits").toArray())
        ids.push_back(hit.toObject().value("_id").toString().toStdString());
    return ids;
}

// 20,000 ids, most of them of no listing, some twice: the answer is that of the listings they name,
// once each, in the order asked, and making it reads no more from the database than the page it shows
// (it used to look every id up, and keep every document it found, on every request).
TEST_F(RequestBounds, ReportSearchByManyIdsReadsOnlyThePageItAnswers)
{
    QJsonArray fixtureIds;
    for (int id = 1001; id <= 1024; ++id)
        fixtureIds.append(id);
    struct Case
    {
        const char* field;
        const char* direction;
    };
    // The app's sort pairs, the search API's own names, and a field no listing value is kept for.
    for (const Case& c : { Case { "list_date", "desc" }, Case { "listing_price", "asc" },
             Case { "listing_price", "desc" }, Case { "bbl", "asc" }, Case { "num_bedrooms", "desc" },
             Case { "num_baths", "desc" }, Case { "num_rooms", "desc" }, Case { "beds", "asc" },
             Case { "id", "asc" }, Case { "sqft", "desc" } }) {
        SCOPED_TRACE(std::string(c.field) + " " + c.direction);
        const QJsonObject exact = search(byIds(fixtureIds, c.field, c.direction, 100));
        const QJsonObject many = search(byIds(manyIds(), c.field, c.direction, 100));
        EXPECT_GT(exact.value("total").toInt(), 10);
        EXPECT_EQ(many.value("total"), exact.value("total"));
        EXPECT_EQ(hitIds(many), hitIds(exact));
        expectSorted(many.value("hits").toArray(), c.field == std::string("beds") ? "num_bedrooms" : c.field,
            c.direction == std::string("desc"));
    }

    const std::uint64_t before = server->database().statementsRun();
    const QJsonObject one = search(byIds(manyIds(), "list_date", "desc", 1));
    EXPECT_EQ(one.value("hits").toArray().size(), 1);
    EXPECT_LE(server->database().statementsRun() - before, 3u) << "statements run for one page of one hit";
}

// A list as long as the bound is served the same bounded way: a detail list filtered by 50,000 wanted
// values (it compared every record with every value) finds what the few values that match find, numbers
// sent as text alike; a drawn boundary of the most vertices a search takes is searched, one more is refused.
TEST_F(RequestBounds, ListsAtTheBoundAreServedAndWhatTheyMatchIsKept)
{
    auto detailIds = [&](const QJsonArray& wanted) {
        const QJsonObject query { { "index", "listings" }, { "page", 1 },
            { "additional_filters",
                QJsonObject { { "and", QJsonArray { QJsonObject { { "terms", QJsonObject { { "id", wanted } } } } } } } } };
        const auto result = client().Post("/report/details", text(query), "application/json");
        EXPECT_TRUE(result && result->status == 200) << (result ? result->body.substr(0, 300) : "no answer");
        std::set<qint64> ids;
        for (const QJsonValue& hit : json(result).value("hits").toObject().value("hits").toArray())
            ids.insert(hit.toObject().value("_id").toString().toLongLong());
        return ids;
    };
    const QJsonArray few { 1003, "1005", " 1007 ", 1009.0 };
    QJsonArray many = few;
    for (int i = 0; many.size() < qsizetype(standin::kMaxListItems); ++i)
        many.append(i % 2 ? QJsonValue(3000 + i) : QJsonValue(QStringLiteral("x%1").arg(i)));
    const std::set<qint64> expected { 1003, 1005, 1007, 1009 };
    EXPECT_EQ(detailIds(few), expected);
    EXPECT_EQ(detailIds(many), expected);

    auto boundary = [](int vertices) {
        QJsonArray coordinates;
        for (int i = 0; i < vertices; ++i) {
            const double angle = 2 * M_PI * i / vertices;
            coordinates.append(QJsonObject { { "lat", 40.72 + 0.2 * std::sin(angle) }, { "lng", -73.98 + 0.2 * std::cos(angle) } });
        }
        return text(QJsonObject { { "page", 1 }, { "per_page", 20 },
            { "custom_boundaries", QJsonObject { { "0", QJsonObject { { "coordinates", coordinates } } } } } });
    };
    // Listings named in a text joined by ",": each read once however often it is named (none of the
    // fixtures has an agent to write to), and no more of them than a body's list holds.
    auto mailAbout = [&](size_t count) {
        std::string ids = "1001";
        for (size_t i = 1; i < count; ++i)
            ids += ",1001";
        return client().Post("/contact_brokers_with_listings", { { "authorization", agentToken } },
            text({ { "contact", QJsonObject { { "name", "Al" }, { "listing_ids", QString::fromStdString(ids) },
                                    { "subject", "s" }, { "message", "m" } } } }),
            "application/json");
    };
    expectRefusal(mailAbout(standin::kMaxListItems), 422, "one listing named 50,000 times");
    expectRefusal(mailAbout(standin::kMaxListItems + 1), 413, "listings past the bound");

    const auto most = client().Post("/search/fetch", boundary(2000), "application/json");
    ASSERT_TRUE(most);
    EXPECT_EQ(most->status, 200) << most->body.substr(0, 300);
    expectRefusal(client().Post("/search/fetch", boundary(2001), "application/json"), 400, "2,001 vertices");
}

// Every route that reads a JSON body refuses, before it reads anything of it, a list longer than any the
// app sends (as an array, or as an object keyed by position) and a body larger than any it sends, with
// the error body and 413; the fixtures' paths excepted. The caller is one the route lets in, so that the
// refusal is the list's.
TEST_F(RequestBounds, EveryRouteRefusesAListOrABodyLongerThanTheAppSends)
{
    std::string longArray = "{\"ids\": [";
    for (size_t i = 0; i <= standin::kMaxListItems; ++i)
        longArray += i == 0 ? "1" : ",1";
    longArray += "], \"tag\": {\"id\": [1]}}";
    std::string longObject = "{\"custom_boundaries\": {\"0\": {\"coordinates\": {";
    for (size_t i = 0; i <= standin::kMaxListItems; ++i)
        longObject += (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\":1";
    longObject += "}}}}";
    std::string huge = "{\"name\": \"" + std::string(standin::kMaxJsonBodyBytes, 'a') + "\"}";
    // A list as long as the bound is no refusal: it is read, and the route answers as it does.
    std::string atTheBound = "{\"index\": \"listings\", \"query\": {\"filtered\": {\"filter\": {\"terms\": {\"id\": [";
    for (size_t i = 1; i <= standin::kMaxListItems; ++i)
        atTheBound += (i == 1 ? "" : ",") + std::to_string(i);
    atTheBound += "]}}}}}";
    ASSERT_EQ(client().Post("/report/search", atTheBound, "application/json")->status, 200);

    int routes = 0;
    for (const auto& route : server->router().routeTable()) {
        if (!route.jsonBody || route.access == Access::Admin || route.method == "GET")
            continue;
        std::string path;
        for (const QString& segment : QString::fromStdString(route.pattern).mid(1).split('/'))
            path += "/" + (segment.startsWith(':') ? std::string("1") : segment.toStdString());
        httplib::Headers headers;
        if (route.access == Access::Broker)
            headers.emplace("authorization", agentToken);
        else if (route.access != Access::Public && route.access != Access::UserOrGuest)
            headers.emplace("authorization", clientToken);
        for (const std::string* body : std::initializer_list<const std::string*> { &longArray, &longObject, &huge }) {
            httplib::Request request;
            request.method = route.method;
            request.path = path;
            request.headers = headers;
            request.headers.emplace("Content-Type", "application/json");
            request.body = *body;
            expectRefusal(client().send(request), 413,
                route.method + " " + route.pattern + (body == &huge ? " (large body)" : " (long list)"));
        }
        ++routes;
    }
    EXPECT_GT(routes, 40);
    // A list in a query string is bounded by the length of the request line.
    std::string nh = "/search/fetchids?nh=1";
    while (nh.size() < 20000)
        nh += ",1";
    expectRefusal(client().Get(nh), 414, "a long query");
}

} // namespace
