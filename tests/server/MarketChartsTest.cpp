// The market charts of the stand-in server: every template of the catalogue computed from a small
// seeded market, the detail lists behind each bucket, the privileges, who sees which listing, and the
// charts of the listing and building screens.
#include "seed/SampleMarketGenerator.h"
#include "support/StandInServer.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using testsupport::StandInServer;

// QJsonDocument takes an array or an object as its root, so the value's kind picks the
// constructor. A value that is neither goes through toObject() and is sent as an empty object.
QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// An empty search_params sets no criterion, so charts fetched with this state cover all the caller
// may see. The figure charts rest on that: their "filtered" value must equal their "all" value.
const QJsonObject kDefaultState { { "search_params", QJsonObject {} }, { "is_saved", "false" } };

// One seeded server serves the whole suite, because seeding for each test would be slow. Records
// and accounts added by one test stay for the tests after it, so each test uses ids and emails of
// its own and compares counts taken from the running market instead of fixed totals.
class MarketCharts : public ::testing::Test
{
protected:
    // Runs once before the first test. The agent gets both chart privileges, so it can fetch any
    // template of the catalogue; a test about refusals has to use another account.
    static void SetUpTestSuite()
    {
        server = new StandInServer({ "--seed", "--seed-size", "400" }, 60000);
        const QJsonObject brokerage { { "id", 1 }, { "name", "Veltmoor Realty" } };
        agent = new StandInServer::Account(server->createUser({ { "email", "charts-agent@agents.example" },
            { "role", "broker" }, { "brokerage", brokerage },
            { "privileges", QJsonArray { "townhouse_charts", "management_charts" } } }));
        // Created with an email alone: no role, brokerage or privileges. This is the signed-in
        // caller who is still refused the townhouse and management charts.
        client = new StandInServer::Account(server->createUser({ { "email", "charts-client@example.com" } }));
    }
    // The suite owns the server and both accounts through plain pointers, so they are freed here,
    // once the last test has run.
    static void TearDownTestSuite()
    {
        delete agent;
        delete client;
        delete server;
        server = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so a server that did not
    // start is reported as such and not as a row of failed requests.
    void SetUp() override { ASSERT_TRUE(server->isRunning()); }

    // An empty token sends no authorization header at all, which is how the tests speak as a
    // guest. Otherwise the token is the whole header value, with no scheme word before it.
    static StandInServer::Reply post(const QString& token, const QString& path, const QJsonObject& body)
    {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!token.isEmpty())
            headers.append({ "authorization", token.toUtf8() });
        return server->request("POST", path, json(body), headers);
    }

    // Asked from the server anew on each call, and without a token, since the catalogue is open to
    // guests.
    static QJsonArray catalogue()
    {
        return QJsonDocument::fromJson(server->request("GET", "/api/chart_selections").body).array();
    }

    // The definition is taken by value, so the state goes into a copy and the caller's template
    // can be used again. The answer keeps its shape: an array for a chart made of buckets, an
    // object for a premium chart. A status other than 200 fails the test but does not stop it, so
    // requests that should be refused go through post() instead.
    static QJsonValue fetch(const QString& token, QJsonObject definition, const QJsonObject& state = kDefaultState)
    {
        definition["state"] = state;
        const auto reply = post(token, "/api/report/fetch", definition);
        EXPECT_EQ(reply.status, 200) << definition["label"].toString().toStdString() << ": " << reply.body.constData();
        return QJsonDocument::fromJson(reply.body).isArray() ? QJsonValue(QJsonDocument::fromJson(reply.body).array())
                                                             : QJsonValue(QJsonDocument::fromJson(reply.body).object());
    }

    // The total of a detail query's list, as the app pages through it.
    static qint64 detailTotal(const QString& token, QJsonObject query)
    {
        query["page"] = 1;
        const auto reply = post(token, "/report/details", query);
        EXPECT_EQ(reply.status, 200) << reply.body.constData();
        // A reply without a total reads as -1, which no count can equal, so a missing list cannot
        // pass for an empty one.
        return reply.json().value("hits")["total"].toInteger(-1);
    }

    // A bucket's query without its own last clause: the query every bucket of the chart starts from.
    static QJsonObject baseOf(QJsonObject query)
    {
        // Qt's JSON containers are values: reading a member gives a copy. The shortened clause
        // list therefore has to be put back into the filters, and the filters into the query. The
        // query must have at least one clause, since the last one is removed without a check.
        QJsonObject filters = query["additional_filters"].toObject();
        QJsonArray clauses = filters["and"].toArray();
        clauses.removeLast();
        filters["and"] = clauses;
        query["additional_filters"] = filters;
        // A percentile narrows a bucket in the same way as its last clause but sits beside the
        // filters, so it is dropped separately.
        query.remove("percentile");
        return query;
    }

    static QJsonObject entry(qint64 id)
    {
        for (const QJsonValue& value : catalogue()) {
            if (value.toObject().value("id").toInteger() == id)
                return value.toObject();
        }
        // ADD_FAILURE marks the test as failed without leaving it; the caller goes on with an
        // empty object.
        ADD_FAILURE() << "no template " << id;
        return {};
    }

    // Set in SetUpTestSuite and shared by all tests of the suite. They are static because
    // GoogleTest makes a new fixture object for each test.
    static inline StandInServer* server = nullptr;
    static inline StandInServer::Account* agent = nullptr;
    static inline StandInServer::Account* client = nullptr;
};

// Casting to qint64 cuts off the fraction, so 12.0 comes back equal while 12.5 becomes 12 and
// differs. A number sent as a string fails at isDouble().
bool isWhole(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() == double(qint64(value.toDouble()));
}

// Every template answers over the default search in the shape its cell type calls for, with buckets
// whose lists hold what they count, and the charts that split the records add up to the search.
TEST_F(MarketCharts, EveryTemplateOfTheCatalogueIsComputedFromTheMarket)
{
    const QJsonArray templates = catalogue();
    // The size of the catalogue is fixed here, so adding or removing a template means changing
    // this number. It also keeps the loop below from passing on an empty or shortened list.
    ASSERT_EQ(templates.size(), 38);
    const QString token = agent->token;
    for (const QJsonValue& value : templates) {
        const QJsonObject definition = value.toObject();
        const QString chart = definition["chart"].toString();
        const QString type = definition["chart_type"].toString();
        SCOPED_TRACE(definition["label"].toString().toStdString() + " (" + chart.toStdString() + ")");
        const QJsonValue answer = fetch(token, definition);
        // A beta template is answered with an empty array and status 200, not with an error, so
        // there are no buckets to look at.
        if (definition["beta"].toBool()) {
            EXPECT_EQ(answer, QJsonValue(QJsonArray()));
            continue;
        }
        if (type == "premium") {
            const QJsonObject premium = answer.toObject();
            // QJsonObject returns its keys sorted, so the expected list is in alphabetical order.
            // The order in which the server wrote them does not matter.
            ASSERT_EQ(premium.keys(), QStringList({ "price", "price_per_br", "price_per_sqft" }));
            for (const QString& metric : premium.keys()) {
                const QJsonArray buckets = premium[metric].toArray();
                ASSERT_EQ(buckets.size(), 2);
                EXPECT_TRUE(isWhole(buckets[0]["value"]) && isWhole(buckets[1]["value"]));
                // One group, one list, under every metric.
                EXPECT_EQ(buckets[0]["detail_query"], premium["price"][0]["detail_query"]);
                EXPECT_EQ(buckets[1]["detail_query"], premium["price"][1]["detail_query"]);
            }
            // Just the plain price has to be above zero in both groups; the per-bedroom and
            // per-foot values are checked for being whole numbers.
            EXPECT_GT(premium["price"][0]["value"].toDouble(), 0);
            EXPECT_GT(premium["price"][1]["value"].toDouble(), 0);
            continue;
        }
        const QJsonArray buckets = answer.toArray();
        ASSERT_FALSE(buckets.isEmpty());
        if (type == "figure") {
            ASSERT_EQ(buckets.size(), 2);
            EXPECT_EQ(buckets[0]["key"], "filtered");
            EXPECT_EQ(buckets[1]["key"], "all");
            EXPECT_GT(buckets[0]["value"].toDouble(), 0);
            // The default search holds the whole market.
            EXPECT_EQ(buckets[0]["value"], buckets[1]["value"]);
            continue;
        }
        // Stacked trend bars carry a pair of numbers for each property type, and get checks of
        // their own below.
        const bool stacked = type == "trends" && chart.contains("Stacked");
        // True where a bucket's value is the number of records in its list, so that it can be
        // compared with the list's total. The names left out have values that are not that number.
        // A stacked chart counts by its ending: "StackedYearlyTrendBarCounts" qualifies, while the
        // same name without "Counts" would not.
        const bool counts = !(chart.contains("Volume") || chart == "VolumePie" || chart.startsWith("TopTen")
            || (stacked && !chart.endsWith("Counts")) || chart.contains("TrendLine") || chart == "Percentiles");
        qint64 sum = 0;
        for (const QJsonValue& bucket : buckets) {
            ASSERT_TRUE(bucket["key"].isString());
            ASSERT_TRUE(bucket["detail_query"].isObject());
            if (type == "bar" || type == "map") {
                EXPECT_TRUE(isWhole(bucket["count"]));
                EXPECT_TRUE(bucket["formats"].isArray());
            }
            if (type == "pie" && (chart == "MustHave" || chart == "GarageMultiPie"))
                EXPECT_EQ(buckets.size(), 2);
            // Pie pieces must not carry the fields that belong to the other cell types: "count"
            // goes with bars and maps, "date" with trends.
            if (type == "pie")
                EXPECT_FALSE(bucket.toObject().contains("date") || bucket.toObject().contains("count"));
            if (type == "trends") {
                EXPECT_TRUE(bucket["date"].isString());
                EXPECT_TRUE(bucket["formats"].isArray());
            }
            if (stacked) {
                // Each type holds the bottom and top of its piece, stacked in the order Co-Op,
                // Condo, Townhouse. With 3, 5 and 2 records the pairs are [0, 3], [3, 8] and [8,
                // 10], and the bar's value is 10.
                const QJsonObject values = bucket["values"].toObject();
                const qint64 c = values["Co-Op"][1].toInteger();
                // A piece's own size is its top less its bottom: 8 - 3 = 5 in the example. The
                // Co-Op piece needs no subtraction because it starts at 0.
                const qint64 d = values["Condo"][1].toInteger() - values["Condo"][0].toInteger();
                const qint64 t = values["Townhouse"][1].toInteger() - values["Townhouse"][0].toInteger();
                EXPECT_EQ(values["Co-Op"][0].toInteger(), 0);
                // Each bottom has to equal the top of the piece below, so the bar has neither gaps
                // nor overlaps.
                EXPECT_EQ(values["Condo"][0].toInteger(), c);
                EXPECT_EQ(values["Townhouse"][0].toInteger(), c + d);
                EXPECT_EQ(bucket["value"].toInteger(), c + d + t);
                // Every type has closings in every period up to the market's own day; a period after it
                // (the year or quarter the clock has reached since) has none yet.
                const QDate periodStart = QDate::fromString(bucket["date"].toString().left(10), Qt::ISODate);
                // Just the first ten characters of the date are read, so "2025-01-01T00:00:00"
                // gives the day 2025-01-01 and no time zone can move it.
                EXPECT_TRUE(periodStart.isValid()) << bucket["date"].toString().toStdString();
                // Top-ten charts are exempt, since their bars are not periods of the whole market
                // and need not hold all three types.
                if (!chart.startsWith("TopTen") && periodStart <= standin::sampleMarketDay()) {
                    EXPECT_GT(c, 0) << bucket["key"].toString().toStdString();
                    EXPECT_GT(d, 0) << bucket["key"].toString().toStdString();
                    EXPECT_GT(t, 0) << bucket["key"].toString().toStdString();
                }
                // The type of a piece is the cell's to add.
                for (const QJsonValue& clause : bucket["detail_query"]["additional_filters"]["and"].toArray())
                    EXPECT_FALSE(clause["terms"].toObject().contains("property_type_code"));
            }
            // The trend bars are years or quarters, as the cell that draws them reads the keys and
            // names them under the bars ("Most recent 10 years shown"): a median line is drawn by year.
            if (chart == "TrendLine") {
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}$")).match(bucket["key"].toString()).hasMatch())
                    << bucket["key"].toString().toStdString();
                EXPECT_LE(buckets.size(), 10);
            }
            if (chart == "RangedTrendLine") {
                // The pair is the low and high end of the range for that type. Equal ends are
                // allowed.
                for (const char* group : { "Condo", "Co-Op", "Townhouse" })
                    EXPECT_LE(bucket["values"][group][0].toDouble(), bucket["values"][group][1].toDouble());
            }
            // Each piece's list holds what the piece counts; a percentile piece every record of the bars.
            const QJsonObject query = bucket["detail_query"].toObject();
            // A percentile bar's value is not a number of records, so the list is held against its
            // separate "count" field.
            if (chart == "Percentiles") {
                EXPECT_TRUE(query["percentile"].isDouble());
                EXPECT_EQ(detailTotal(token, query), bucket["count"].toInteger());
            } else if (counts) {
                // One more request goes out for each bucket here, so the number of requests in
                // this test grows with the buckets of the catalogue's charts.
                EXPECT_EQ(detailTotal(token, query), bucket["value"].toInteger()) << bucket["key"].toString().toStdString();
            } else if (stacked && chart.endsWith("Counts")) {
                EXPECT_EQ(detailTotal(token, query), bucket["value"].toInteger());
            }
            sum += bucket["value"].toInteger();
        }
        if (chart == "TrendLine") {
            // Comparing the keys as text gives the order of the years because each was checked
            // above to be exactly four digits. The strict comparison also rules out a year that
            // appears twice.
            for (qsizetype i = 1; i < buckets.size(); ++i)
                EXPECT_LT(buckets[i - 1]["key"].toString(), buckets[i]["key"].toString()) << "the years in order";
        }
        // A single empty bucket is fine, but a chart whose buckets are all empty is not. Charts
        // left out here may add up to zero, or have values whose sum says nothing.
        if (!stacked && type != "trends" && chart != "Agents" && chart != "Brokerages" && chart != "Percentiles"
            && chart != "PropertyTypes")
            EXPECT_GT(sum, 0);
        // Charts that split the records: the pieces add up to the search.
        const bool partitions = counts && chart != "PropertyTypes" && chart != "Agents" && chart != "Brokerages"
            && type != "trends";
        // The buckets of one chart differ in their last clause, so the first one without it gives
        // the query of the whole chart. Pieces of 10, 7 and 3 must then match a list of 20; a
        // record counted twice, or falling between the pieces, breaks the sum.
        if (partitions)
            EXPECT_EQ(sum, detailTotal(token, baseOf(buckets[0]["detail_query"].toObject())));
    }
}

// Two templates, one over listings and one over closings, are fetched with and without a
// neighborhood, so the search is shown to reach both data sets.
TEST_F(MarketCharts, TheSearchNarrowsEveryDataSet)
{
    // One neighborhood: fewer listings, fewer closings, each piece still its own list.
    const QJsonObject state { { "search_params", QJsonObject { { "nh", "105" } } } };
    for (const qint64 id : { 11, 20 }) {
        const QJsonObject definition = entry(id);
        const QJsonArray everywhere = fetch(agent->token, definition).toArray();
        const QJsonArray one = fetch(agent->token, definition, state).toArray();
        // With a single neighborhood searched, exactly one bucket may remain; the others must be
        // gone, not answered with a zero.
        ASSERT_EQ(one.size(), 1) << id;
        // The strict comparison needs records outside this neighborhood as well. The sum is taken
        // over the unfiltered chart from the same running server, so it holds whatever other tests
        // have added.
        EXPECT_LT(one[0]["value"].toInteger(), [&] {
            qint64 sum = 0;
            for (const QJsonValue& bucket : everywhere)
                sum += bucket["value"].toInteger();
            return sum;
        }());
        EXPECT_EQ(detailTotal(agent->token, one[0]["detail_query"].toObject()), one[0]["value"].toInteger());
    }
    // A price ceiling narrows the closings by their price.
    const QJsonArray cheap = fetch(agent->token, entry(19), { { "price_max", "900000" } }).toArray();
    ASSERT_FALSE(cheap.isEmpty());
    // The ceiling was given directly in the state, not inside search_params, and has to take
    // effect from there too.
    EXPECT_LE(cheap[4]["value"].toDouble(), 900000);
}

// A chart over listings counts what the list of the same search finds, criterion by criterion, with
// every key as the app writes it into the state.
TEST_F(MarketCharts, AListingChartCountsWhatTheListOfItsSearchFinds)
{
    // A box from 40.70 to 40.75 north and 74.02 to 73.98 west, which cuts out part of the city.
    // The four corners are given once each; the first is not repeated to close the ring.
    const QJsonObject ring { { "id", 0 }, { "name", "polygon_0" }, { "type", "custom_boundary" },
        { "coordinates",
            QJsonArray { QJsonObject { { "lat", 40.70 }, { "lng", -74.02 } },
                QJsonObject { { "lat", 40.75 }, { "lng", -74.02 } },
                QJsonObject { { "lat", 40.75 }, { "lng", -73.98 } },
                QJsonObject { { "lat", 40.70 }, { "lng", -73.98 } } } } };
    // Each row goes to the list and to the chart unchanged. Some bounds are strings and others
    // numbers, at times within one row ("2" and 4), so both readers have to accept the two forms
    // alike. The row with the defaults must stay first, because the others are measured against
    // its total.
    const struct
    {
        const char* name;
        QJsonObject params;
    } cases[] = {
        { "the defaults", {} },
        { "a neighborhood", { { "nh", "105" } } },
        { "a drawn boundary", { { "custom_boundaries", QJsonObject { { "0", ring } } } } },
        { "a price range", { { "price_min", 1000000 }, { "price_max", 3000000 } } },
        { "two bedrooms and up", { { "beds_min", "2" }, { "beds_max", 4 } } },
        { "one to two bedrooms", { { "beds_min", "1" }, { "beds_max", "2" } } },
        { "baths", { { "baths_min", "1.5" }, { "baths_max", "1.5" } } },
        { "square feet", { { "sqft_min", 800 }, { "sqft_max", 2000 } } },
        { "rooms", { { "num_rooms_min", 3 }, { "num_rooms_max", 6 } } },
        { "coops", { { "property_type_code", "550" } } },
        { "rentals", { { "sale_or_rental", "R" } } },
        { "public listings", { { "brokerage_scope", "public" } } },
        { "sponsor units", { { "sponsored", "true" } } },
        { "a doorman", { { "must_have_doorman", "true" } } },
        { "price per bedroom", { { "listing_price_per_br_min", 400000 }, { "listing_price_per_br_max", 900000 } } },
        { "price per foot", { { "listing_price_per_sqft_min", 1000 }, { "listing_price_per_sqft_max", 2000 } } },
        { "days on market", { { "list_date_min", 0 }, { "list_date_max", 60 } } },
        { "monthlies", { { "total_monthlies_min", 0 }, { "total_monthlies_max", 4000 } } },
        { "financing",
            { { "max_financing_pct_min", 50 }, { "max_financing_pct_max", 80 },
                { "max_financing_pct_nil", "false" } } },
        { "year built", { { "year_built_min", 1900 }, { "year_built_max", 1950 }, { "year_built_nil", "false" } } },
        { "floor", { { "floor_number_min", 3 }, { "floor_number_max", 10 }, { "floor_number_nil", "false" } } },
        { "text", { { "text_search", "park" } } },
        { "sold", { { "status_code", "500,600" } } },
        { "lofts", { { "configuration", "loft" } } },
    };
    // The template's range takes in every listing date, so only the search narrows.
    QJsonObject doormen = entry(1);
    doormen["date_start"] = "1990-01-01T00:00:00.000-0500";
    doormen["date_end"] = "2100-01-01T00:00:00.000-0500";
    // Counts the rows that find fewer listings than the defaults. Without it the test would also
    // pass if list and chart both ignored a criterion. There are 24 rows and the first is the
    // measure itself, so at least 21 of the other 23 have to narrow.
    int narrowed = 0;
    // -1 means that no total has been taken yet. Zero would not do, as it is a possible total.
    qint64 everything = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject body = c.params;
        body["page"] = 1;
        // One listing per page is enough, because just the total of the search is read and not the
        // listings.
        body["per_page"] = 1;
        const auto listed = post(agent->token, "/search/fetch", body);
        ASSERT_EQ(listed.status, 200) << listed.body.constData();
        // The first element of the answer holds the paging figures, the second the listings. A
        // missing total becomes -1, which the sum of the pieces cannot match.
        const qint64 total = QJsonDocument::fromJson(listed.body).array().at(0)["total_entries"].toInteger(-1);
        qint64 counted = 0;
        // The list takes the criteria at the top level of the body, while the chart takes them
        // under search_params in its state. The chart splits the listings into those with and
        // without a doorman, so its pieces together make up the whole search.
        for (const QJsonValue& piece :
            fetch(agent->token, doormen, QJsonObject { { "search_params", c.params } }).toArray())
            counted += piece["value"].toInteger();
        EXPECT_EQ(counted, total);
        if (everything < 0)
            everything = total;
        else if (total < everything)
            ++narrowed;
    }
    // Nearly every criterion narrows the sample market (the rentals' prices and types are another list).
    EXPECT_GE(narrowed, int(std::size(cases)) - 3);
}

TEST_F(MarketCharts, TownhouseAndBrokerageDataNeedTheirPrivileges)
{
    const QJsonObject brokerage { { "id", 1 }, { "name", "Veltmoor Realty" } };
    // Two more accounts with one privilege each. The suite's agent has both, so it could not show
    // that holding one of them leaves the other kind of chart closed.
    const auto townhouses = server->createUser({ { "email", "townhouses@agents.example" }, { "role", "broker" },
        { "brokerage", brokerage }, { "privileges", QJsonArray { "townhouse_charts" } } });
    const auto management = server->createUser({ { "email", "management@agents.example" }, { "role", "broker" },
        { "brokerage", brokerage }, { "privileges", QJsonArray { "management_charts" } } });
    const struct
    {
        const char* who;
        QString token;
        // The status expected for an open chart, a townhouse chart and a management chart, in that
        // order.
        int plain, houses, management;
    } cases[] = {
        { "guest", QString(), 200, 403, 403 },
        { "client", client->token, 200, 403, 403 },
        { "townhouse charts only", townhouses.token, 200, 200, 403 },
        { "management charts only", management.token, 200, 403, 200 },
        { "both", agent->token, 200, 200, 200 },
    };
    const QJsonObject plain = entry(1);
    const QJsonObject houses = entry(34);
    // A second townhouse template, held to the same answers as the first for each of these
    // callers.
    const QJsonObject housesOfListings = entry(30);
    const QJsonObject own = entry(36);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        // Returns the bare status, because fetch() would report the expected 403 as a failure.
        auto status = [&](QJsonObject definition) {
            definition["state"] = kDefaultState;
            return post(c.token, "/api/report/fetch", definition).status;
        };
        EXPECT_EQ(status(plain), c.plain);
        EXPECT_EQ(status(houses), c.houses);
        EXPECT_EQ(status(housesOfListings), c.houses);
        EXPECT_EQ(status(own), c.management);
        // A refusal has to carry a JSON body with success set to false, not just the status.
        if (c.management == 403) {
            QJsonObject body = own;
            body["state"] = kDefaultState;
            EXPECT_EQ(post(c.token, "/api/report/fetch", body).json().value("success"), QJsonValue(false));
        }
        // The lists behind the charts ask the same.
        EXPECT_EQ(post(c.token, "/report/details", { { "index", "houses" }, { "page", 1 } }).status, c.houses);
        // The townhouse list is asked for by its index, the management list by a category on the
        // listings index, so the privilege check has to look at both fields.
        EXPECT_EQ(post(c.token, "/report/details", { { "index", "listings" }, { "category", "management" }, { "page", 1 } }).status,
            c.management);
    }
    // The catalogue is for everyone.
    EXPECT_EQ(server->request("GET", "/api/chart_selections").status, 200);
}

// The first detail query anywhere in a chart's answer.
QJsonObject firstDetailQuery(const QJsonValue& value)
{
    // Searches depth first, and an object's own query comes before those of its members. For a
    // premium answer this goes through "price", the first key in sorted order, to the query of its
    // first bucket.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.value("detail_query").isObject())
            return object.value("detail_query").toObject();
        for (const QJsonValue& member : object) {
            if (const QJsonObject found = firstDetailQuery(member); !found.isEmpty())
                return found;
        }
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) {
            if (const QJsonObject found = firstDetailQuery(element); !found.isEmpty())
                return found;
        }
    }
    // An empty object stands for "none found", which is also how the recursion tells that a branch
    // had nothing.
    return {};
}

// The privilege follows what is computed, not the "category" the caller sends: every template of the
// catalogue that needs one, with its category left out, emptied or named as an open one, still needs
// it, and so do the lists behind its pieces with theirs taken out. The one exception computes exactly
// an open template, and then answers what that one answers.
TEST_F(MarketCharts, APrivilegeIsDecidedByWhatIsComputedWhateverCategoryTheCallerSends)
{
    const QJsonArray all = catalogue();
    // These four fields name what a template computes. Category and label are left out, so two
    // templates that differ in nothing else get the same key.
    auto computation = [](const QJsonObject& t) {
        return QStringList { t["search_index"].toString(), t["chart_type"].toString(), t["chart"].toString(),
            t["field"].toString() };
    };
    // The open templates by what they compute. emplace keeps the first one where several share a
    // key, which is enough, as they compute the same.
    std::map<QStringList, QJsonObject> open;
    for (const QJsonValue& value : all) {
        const QString category = value["category"].toString();
        if (category != "houses" && category != "management")
            open.emplace(computation(value.toObject()), value.toObject());
    }
    const QJsonObject brokerage { { "id", 1 }, { "name", "Veltmoor Realty" } };
    // Keyed by the category's name, so the loop can pick the account that holds the needed
    // privilege and the one that holds just the other.
    const std::map<QString, StandInServer::Account> holders {
        { "houses",
            server->createUser({ { "email", "only-houses@agents.example" }, { "role", "broker" }, { "brokerage", brokerage },
                { "privileges", QJsonArray { "townhouse_charts" } } }) },
        { "management",
            server->createUser({ { "email", "only-management@agents.example" }, { "role", "broker" },
                { "brokerage", brokerage }, { "privileges", QJsonArray { "management_charts" } } }) },
    };
    int privileged = 0, detailQueries = 0;
    for (const QJsonValue& value : all) {
        const QJsonObject full = value.toObject();
        const QString category = full["category"].toString();
        if (category != "houses" && category != "management")
            continue;
        ++privileged;
        SCOPED_TRACE(full["label"].toString().toStdString() + " (" + category.toStdString() + ")");
        const QString other = category == "houses" ? "management" : "houses";
        const auto sameAsOpen = open.find(computation(full));
        // In each lambda the comma operator changes the copy and then returns it. The three forms
        // are a category that is absent, empty, and set to "listings".
        const std::function<QJsonObject(QJsonObject)> variants[] = {
            [](QJsonObject t) { return t.remove("category"), t; },
            [](QJsonObject t) { return t["category"] = "", t; },
            [](QJsonObject t) { return t["category"] = "listings", t; },
        };
        for (const auto& variant : variants) {
            QJsonObject body = variant(full);
            body["state"] = kDefaultState;
            SCOPED_TRACE(json(body).toStdString());
            const auto guest = post(QString(), "/api/report/fetch", body);
            // The same computation is also offered openly, so a guest is let in and must get the
            // open template's answer. Both sides are turned into QVariant because one is a
            // document and the other a value.
            if (sameAsOpen != open.end()) {
                EXPECT_EQ(guest.status, 200);
                EXPECT_EQ(QJsonDocument::fromJson(guest.body).toVariant(), fetch(QString(), sameAsOpen->second).toVariant());
                continue;
            }
            EXPECT_EQ(guest.status, 403) << guest.body.constData();
            EXPECT_EQ(post(client->token, "/api/report/fetch", body).status, 403);
            // Holding the wrong privilege must help no more than holding none.
            EXPECT_EQ(post(holders.at(other).token, "/api/report/fetch", body).status, 403);
            EXPECT_EQ(post(holders.at(category).token, "/api/report/fetch", body).status, 200);
        }

        // The list behind a piece, with the category taken out of its query (what an open template
        // computes has open lists).
        QJsonObject query = firstDetailQuery(fetch(agent->token, full));
        // Some answers have no list to follow, such as the empty array of a beta template, and the
        // lists of an open computation are open as well.
        if (query.isEmpty() || sameAsOpen != open.end())
            continue;
        ++detailQueries;
        query.remove("category");
        query["page"] = 1;
        EXPECT_EQ(post(QString(), "/report/details", query).status, 403) << json(query).constData();
        EXPECT_EQ(post(client->token, "/report/details", query).status, 403);
        EXPECT_EQ(post(holders.at(category).token, "/report/details", query).status, 200);
    }
    // These lower bounds keep the test from passing without testing anything, for instance if the
    // categories were renamed and the loop skipped each template.
    EXPECT_GE(privileged, 9);
    EXPECT_GE(detailQueries, 5);
}

// A private listing counts in its own brokerage's charts only.
TEST_F(MarketCharts, APrivateListingIsNeverCountedForAnotherBrokerage)
{
    // The listing has a doorman, so it falls into the first piece of the doorman chart, and its
    // list date has to lie within that template's range. Outside it the owner's chart would not
    // count the listing either.
    const QJsonObject listing { { "id", 880001 }, { "brokerage_id", 21 }, { "private", true }, { "listing_price", 750000 },
        { "status_code", 100 }, { "sale_or_rental", "S" }, { "property_type_code", 540 }, { "num_bedrooms", 2 },
        { "sqft", 900 }, { "must_have_doorman", true }, { "neighborhood_id", 105 }, { "nh", "Lantern Wharf" },
        { "list_date", "2025-03-01T10:00:00.000+0000" } };
    ASSERT_EQ(server->request("POST", "/__admin/listings", json(QJsonArray { listing })).status, 200);
    // Two brokers who differ in their brokerage alone, so any difference between their charts
    // comes from who owns the listing.
    const auto own = server->createUser({ { "email", "own-charts@agents.example" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 21 }, { "name", "Own Realty" } } } });
    const auto other = server->createUser({ { "email", "other-charts@agents.example" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 22 }, { "name", "Other Realty" } } } });
    const QJsonObject doorman = entry(1);
    const QJsonArray seenByOwn = fetch(own.token, doorman).toArray();
    const QJsonArray seenByOther = fetch(other.token, doorman).toArray();
    const QJsonArray seenByGuest = fetch(QString(), doorman).toArray();
    // Exactly one more, not just more: the owner sees everything the other broker sees, plus this
    // listing.
    EXPECT_EQ(seenByOwn[0]["value"].toInteger(), seenByOther[0]["value"].toInteger() + 1);
    EXPECT_EQ(seenByGuest[0]["value"], seenByOther[0]["value"]);
    // The second piece holds listings without a doorman, which the new one does not touch.
    EXPECT_EQ(seenByOwn[1]["value"], seenByOther[1]["value"]);
    // Nor listed behind a piece, even when the other brokerage sends the owner's query.
    EXPECT_EQ(detailTotal(other.token, seenByOwn[0]["detail_query"].toObject()), seenByOther[0]["value"].toInteger());
}

TEST_F(MarketCharts, BadRequestsAreRefusedWithTheReadersMessage)
{
    const QJsonObject doorman = entry(1);
    QJsonObject withoutState = doorman;
    // Sent with post() because fetch() would add the missing state.
    EXPECT_EQ(post(agent->token, "/api/report/fetch", withoutState).status, 400);
    QJsonObject refusedState = doorman;
    refusedState["state"] = QJsonObject { { "price_min", "cheap" } };
    const auto refused = post(agent->token, "/api/report/fetch", refusedState);
    EXPECT_EQ(refused.status, 400);
    // The message has to name the criterion that could not be read, not just say that the request
    // was bad.
    EXPECT_TRUE(refused.json().value("error").toString().contains("price_min"));
    // Each key is removed on its own from a template that is otherwise complete, so the refusal
    // can come from nothing else.
    for (const char* key : { "search_index", "chart_type" }) {
        QJsonObject body = doorman;
        body.remove(key);
        body["state"] = kDefaultState;
        EXPECT_EQ(post(agent->token, "/api/report/fetch", body).status, 400) << key;
    }
    QJsonObject unknown = doorman;
    // A chart type the server does not know is answered with an empty chart, unlike a missing one,
    // which is refused with 400.
    unknown["chart_type"] = "hologram";
    EXPECT_EQ(fetch(agent->token, unknown), QJsonValue(QJsonArray()));

    // Dates that do not read are the default range; a stored tile's own keys are no part of the template.
    QJsonObject tile = doorman;
    tile["date_start"] = "the dawn of time";
    tile["date_end"] = "";
    tile["position"] = 3;
    tile["data"] = QJsonValue::Null;
    tile["visual_report_id"] = "12";
    // The whole answers are compared, detail queries included, so the extra keys may not leak into
    // the queries either.
    EXPECT_EQ(fetch(agent->token, tile), fetch(agent->token, doorman));
    // A narrower range counts fewer listings, both ends included.
    QJsonObject narrow = doorman;
    // The offsets differ because New York is on winter time in January and on daylight time in
    // June. The range ends in the last millisecond of June, which keeps all of that day inside.
    narrow["date_start"] = "2025-01-01T00:00:00.000-0500";
    narrow["date_end"] = "2025-06-30T23:59:59.999-0400";
    const QJsonArray some = fetch(agent->token, narrow).toArray();
    const QJsonArray all = fetch(agent->token, doorman).toArray();
    // The pieces are compared as a sum, since a narrower range might leave one of the two
    // unchanged.
    EXPECT_LT(some[0]["value"].toInteger() + some[1]["value"].toInteger(),
        all[0]["value"].toInteger() + all[1]["value"].toInteger());
    EXPECT_EQ(detailTotal(agent->token, some[0]["detail_query"].toObject()), some[0]["value"].toInteger());
}

TEST_F(MarketCharts, TheListingAndBuildingScreensChartsComeFromTheMarket)
{
    // A listing of the market with similar listings: its premium against them, and their price per foot.
    const QJsonArray candidates = QJsonDocument::fromJson(server->request("POST", "/search/fetch",
        json(QJsonObject { { "status_code", "100" }, { "sale_or_rental", "S" }, { "property_type_code", "540" },
            { "page", 1 }, { "per_page", 50 } })).body).array()[1].toArray();
    // These outlive the loop because the rest of the test works with the listing at which it
    // stopped: its premium answer, its id, and later its building.
    QJsonObject search;
    QJsonObject first;
    QString listingId;
    // The first with a similar listing (same neighborhood, type, bedrooms and side of the market).
    for (const QJsonValue& listing : candidates) {
        listingId = QString::number(listing["id"].toInteger());
        const auto reply = post(QString(), "/report/listing_graph", { { "property_id", listingId }, { "index", 0 } });
        ASSERT_EQ(reply.status, 200) << reply.body.constData();
        first = reply.json();
        const QJsonObject& answer = first;
        search = listing.toObject();
        // A listing with nothing similar gets an empty array as its chart, which toObject() turns
        // into an empty object, so the search goes on to the next candidate.
        if (!answer["chart"].toObject().isEmpty())
            break;
    }
    const QJsonObject& answer = first;
    EXPECT_TRUE(answer["query"]["id"].isDouble());
    EXPECT_EQ(answer["query"]["chart_type"], "premium");
    EXPECT_TRUE(answer["state"].isObject());
    const QJsonObject chart = answer["chart"].toObject();
    // Reached with an empty chart when none of the page's listings, at most 50, has a similar one.
    // Stopping here names that cause before the checks below fail for it.
    ASSERT_FALSE(chart.isEmpty()) << "no similar listings";
    {
        EXPECT_TRUE(chart["address"].isString());
        for (const char* metric : { "price", "price_per_sqft", "price_per_br" }) {
            const QJsonArray buckets = chart[metric].toArray();
            ASSERT_EQ(buckets.size(), 2);
            EXPECT_EQ(buckets[0]["detail_query"]["title"], chart["address"]);
            EXPECT_EQ(buckets[1]["detail_query"]["title"], "Similar Listings");
        }
        // The first group is the listing itself, so its list holds exactly one record, and a guest
        // may open it.
        EXPECT_EQ(detailTotal(QString(), chart["price"][0]["detail_query"].toObject()), 1);
        const QJsonObject percentiles
            = post(QString(), "/report/listing_graph", { { "property_id", listingId }, { "index", 1 } }).json();
        EXPECT_EQ(percentiles["query"]["chart"], "Percentiles");
        const QJsonArray bars = percentiles["chart"].toArray();
        ASSERT_EQ(bars.size(), 5);
        EXPECT_EQ(detailTotal(QString(), bars[0]["detail_query"].toObject()), bars[0]["count"].toInteger());
    }

    // A listing alone of its kind, and a building without closings or listings: empty charts.
    ASSERT_EQ(server->request("POST", "/__admin/listings", json(QJsonArray { QJsonObject { { "id", 880100 },
        { "listing_price", 500000 }, { "status_code", 100 }, { "sale_or_rental", "S" }, { "property_type_code", 540 },
        { "num_bedrooms", 9 }, { "neighborhood_id", 9999 }, { "list_date", "2025-03-01T10:00:00.000+0000" } } })).status, 200);
    ASSERT_EQ(server->request("POST", "/__admin/buildings", json(QJsonArray { QJsonObject { { "id", 880200 },
        { "address", "1 Empty Lane" } } })).status, 200);
    // Both charts of both screens answer with an empty array, not with an error or an empty
    // object. Nine bedrooms in neighborhood 9999 leave the listing without anything similar, and
    // the new building has neither closings nor listings.
    for (const int index : { 0, 1 }) {
        EXPECT_EQ(post(QString(), "/report/listing_graph", { { "property_id", "880100" }, { "index", index } }).json().value("chart"),
            QJsonValue(QJsonArray()));
        EXPECT_EQ(post(QString(), "/report/building_graph", { { "property_id", "880200" }, { "index", index } }).json().value("chart"),
            QJsonValue(QJsonArray()));
    }

    // A building of the market with closings and listings.
    const QJsonObject building = QJsonDocument::fromJson(server->request("GET", "/building/" + search["building_id"].toVariant().toString()).body).object();
    // The building comes from the listing found above, so it is known to have at least that one
    // listing on the market.
    ASSERT_FALSE(building.isEmpty());
    const QString buildingId = QString::number(building["id"].toInteger());
    const QJsonObject sales = post(QString(), "/report/building_graph", { { "property_id", buildingId }, { "index", 0 } }).json();
    // On this screen index 0 is the chart of closings by year and index 1 the listings by
    // bedrooms.
    EXPECT_EQ(sales["query"]["chart"], "StackedYearlyTrendBarCounts");
    const QJsonObject listings = post(QString(), "/report/building_graph", { { "property_id", buildingId }, { "index", 1 } }).json();
    EXPECT_EQ(listings["query"]["chart"], "BedroomsPie");
    qint64 onMarket = 0;
    for (const QJsonValue& bucket : listings["chart"].toArray())
        onMarket += bucket["value"].toInteger();
    // The listing that led to this building is on the market itself, so the pieces cannot all be
    // empty.
    EXPECT_GT(onMarket, 0);
    qint64 closings = 0;
    for (const QJsonValue& bucket : sales["chart"].toArray())
        closings += bucket["value"].toInteger();
    qint64 recorded = 0;
    // The dates are compared as text with a bare year: for 2025 the bound is "2021", which
    // "2021-03-05" passes as the longer string with the same start, while "2020-12-31" sorts
    // before it. That takes in the current year and the four before it.
    for (const QJsonValue& sale : building["historicals"].toArray())
        recorded += sale["sale_date"].toString() >= QString::number(QDate::currentDate().year() - 4) ? 1 : 0;
    // An upper limit only: the chart may hold fewer closings than the building's record for these
    // years, but none beyond it.
    EXPECT_LE(closings, recorded);
}

} // namespace
