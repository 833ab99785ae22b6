// Listing searches over a seeded market: for a table of criteria the result list ("/search/fetch",
// JSON body), the map ("/search/fetchall", query string) and the id list ("/search/fetchids") must
// give exactly the listings a direct reading of the stored documents says, in the asked order; bad
// criteria are refused with a clear error.
#include "store/Database.h"
#include "market/MarketSearch.h"

#include "support/MarketReading.h"
#include "support/StandInServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// The server seeds this many listings and SetUpTestSuite checks that as many documents are read
// back. It must stay well above the fixed positions used below (listings[7], listings[11]).
constexpr int kSeedSize = 250;

using Predicate = std::function<bool(const QJsonObject&)>;
using SortKey = std::function<std::optional<double>(const QJsonObject&)>;

// A missing, null or non-numeric value gives no key, so the sort can place it after the listings
// that have one. A stored 0 is still a number and sorts as 0.
std::optional<double> numberAt(const QJsonObject& doc, const char* key)
{
    const QJsonValue value = doc.value(key);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

QDateTime dateAt(const QJsonValue& value)
{
    // The trailing t reads the zone from the text, so two dates written at different offsets
    // compare as instants. A missing value, or text without the three millisecond digits, gives an
    // invalid date, which callers have to check for where it matters.
    return QDateTime::fromString(value.toString(), "yyyy-MM-dd'T'HH:mm:ss.zzzt");
}

QDateTime utc(const QString& text)
{
    // The zone comes from the text, not from this function: the Z at the end is what makes the
    // result UTC. Text without a zone would be read as local time.
    return QDateTime::fromString(text, Qt::ISODate);
}

// The query string of the same criteria as a body: every value and key percent-encoded once with the
// unreserved set, boundaries and columns as their bracketed keys.
QString queryOf(const QJsonObject& body)
{
    // QJsonObject iterates in key order, so the same body gives the same query string each time.
    // Boundaries and columns are expected as objects keyed by position. A boundary list given as
    // an array would yield no pairs here, which is why that shape is tested through the JSON body
    // instead.
    QStringList pairs;
    auto add = [&](const QString& key, const QString& value) {
        // Key and value are encoded separately so that the = between them stays a separator. The
        // boundary name "Park & Slope" becomes Park%20%26%20Slope; a bare & would end the pair
        // early. The encoded text is pure ASCII, so fromLatin1 loses nothing.
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value)));
    };
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() == QLatin1String("custom_boundaries")) {
            const QJsonObject boundaries = it.value().toObject();
            for (auto b = boundaries.begin(); b != boundaries.end(); ++b) {
                const QString prefix = "custom_boundaries[" + b.key() + "]";
                const QJsonObject boundary = b.value().toObject();
                // Going through QVariant turns the numeric id 0 into "0" and leaves the texts as
                // they are. A property the boundary lacks is sent with an empty value, not left
                // out.
                for (const char* key : { "id", "name", "color", "type", "display_name" })
                    add(prefix + "[" + key + "]", boundary.value(key).toVariant().toString());
                const QJsonArray vertices = boundary.value("coordinates").toArray();
                for (qsizetype j = 0; j < vertices.size(); ++j) {
                    const QString at = prefix + "[coordinates][" + QString::number(j) + "]";
                    // Seventeen significant digits bring a double back exactly, so the map and the
                    // id list test the same corners as the JSON body. The default of six digits
                    // would turn 40.712345 into 40.7123 and could move a listing across the edge.
                    add(at + "[lat]", QString::number(vertices[j].toObject().value("lat").toDouble(), 'g', 17));
                    add(at + "[lng]", QString::number(vertices[j].toObject().value("lng").toDouble(), 'g', 17));
                }
            }
        } else if (it.key() == QLatin1String("columns")) {
            const QJsonObject columns = it.value().toObject();
            for (auto c = columns.begin(); c != columns.end(); ++c) {
                add("columns[" + c.key() + "][field]", c.value().toObject().value("field").toString());
                add("columns[" + c.key() + "][dir]", c.value().toObject().value("dir").toString());
            }
        } else {
            // Plain criteria are numbers or strings: 500000 is written as 500000, and an empty
            // string still sends its key, as in nh=. A nested object or array would come out
            // empty, so any new structured criterion needs a branch of its own above.
            add(it.key(), it.value().toVariant().toString());
        }
    }
    // An empty body gives an empty string. Callers that append "&page=1" then send a query
    // starting with &, which holds an empty first pair.
    return pairs.join('&');
}

QJsonObject boundary(double south, double west, double north, double east)
{
    QJsonArray vertices;
    // The corners run around the box: south-west, south-east, north-east, north-west. The order
    // matters, since swapping two neighbours would make the outline cross itself and enclose a
    // different area. The first corner is not repeated at the end.
    for (const auto& [lat, lng] : { std::pair { south, west }, { south, east }, { north, east }, { north, west } })
        vertices.append(QJsonObject { { "lat", lat }, { "lng", lng } });
    // The name holds an ampersand on purpose for queryOf: the boundary has to survive being
    // carried in a query string.
    return QJsonObject { { "id", 0 }, { "name", "Park & Slope" }, { "color", "#37d2be" }, { "type", "custom_boundary" },
        { "display_name", "Drawn area 1" }, { "coordinates", vertices } };
}

bool insideBox(const QJsonObject& doc, double south, double west, double north, double east)
{
    // A location is stored as latitude, then longitude. A document without one reads as 0, 0.
    const QJsonArray location = doc.value("location").toArray();
    const double lat = location.at(0).toDouble();
    const double lng = location.at(1).toDouble();
    // The comparisons are strict, so a point exactly on an edge counts as outside. The table's
    // boxes go one degree past the market's extent on their outer sides, which keeps the outermost
    // listings clear of this edge.
    return lat > south && lat < north && lng > west && lng < east;
}

// The words a free-text search looks in.
QString haystack(const QJsonObject& doc)
{
    // The fields are joined with line breaks so that a word cannot match across the end of one and
    // the start of the next. The text is case-folded, so the words the predicates look for must be
    // written in lower case.
    QStringList words;
    for (const char* key : { "address_with_unit", "address", "nh", "canonical_neighborhood_name",
             "marketing_description", "property_type", "brokerage_name", "building_name" })
        words.append(doc.value(key).toString());
    return words.join('\n').toCaseFolded();
}

QJsonObject columns(const char* field, const char* direction)
{
    // The keys "0" and "1" rank the columns. The second one, id descending, settles ties the same
    // way as expected() does; without a fixed tie-break, listings of equal price could come in
    // either order and the exact comparisons would have no single right answer.
    return QJsonObject { { "0", QJsonObject { { "field", field }, { "dir", direction } } },
        { "1", QJsonObject { { "field", "id" }, { "dir", "desc" } } } };
}

// Who asks, by the token sent (none for a guest).
struct Caller
{
    // Used to label failures in the trace; the rights of a caller come from the token alone.
    std::string who;
    QString token;
};

// The tests share one running server and one in-memory copy of its listings, since seeding for
// each test would repeat the same work. A test that stores listings must therefore put the old
// documents back before it ends, or the expectations of the others no longer describe the market.
class MarketSearch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Both objects are raw allocations owned by the suite and freed in TearDownTestSuite. If
        // an assertion below stops the setup early, listings may still be null.
        server = new testsupport::StandInServer({ "--seed", "--seed-size", QString::number(kSeedSize) });
        ASSERT_TRUE(server->isRunning());
        std::string error;
        auto database = standin::Database::open(server->databasePath().toStdString(), error);
        ASSERT_TRUE(database) << error;
        listings = new std::vector<QJsonObject>();
        // The documents are read straight from the database file the server uses, past the search
        // code, so the expectations do not depend on the code under test. The order by id also
        // makes positions such as listings[7] mean the same document throughout a run.
        database->query("SELECT doc FROM listings ORDER BY id", {}, [](const standin::SqlRow& row) {
            listings->push_back(QJsonDocument::fromJson(QByteArray::fromStdString(row.text(0))).object());
            return true;
        });
        ASSERT_EQ(listings->size(), size_t(kSeedSize));
    }
    static void TearDownTestSuite()
    {
        // Deleting a null pointer does nothing, so this also works after a setup that stopped
        // halfway.
        delete server;
        delete listings;
    }

    // The ids a direct reading gives: the matching documents, by the key (missing values last), then
    // the newest id first.
    static std::vector<qint64> expected(const Predicate& matches, const SortKey& key = {}, bool descending = false)
    {
        // This works on the copy taken at setup and does not see listings stored later by a test.
        return testsupport::expectedListingIds(*listings, matches, key, descending);
    }

    static std::vector<qint64> idsOf(const QJsonArray& list)
    {
        // The list and the map return listing objects while the id list returns bare numbers; both
        // shapes end up as the same vector so that the three answers can be compared directly.
        std::vector<qint64> ids;
        for (const QJsonValue& value : list)
            ids.push_back(value.isObject() ? value.toObject().value("id").toInteger() : value.toInteger());
        return ids;
    }

    static testsupport::StandInServer::Reply post(const QJsonObject& body, const QString& token = {})
    {
        QList<std::pair<QByteArray, QByteArray>> headers;
        // A guest sends no authorization header at all, as opposed to an empty one.
        if (!token.isEmpty())
            headers.append({ "authorization", token.toUtf8() });
        return server->request("POST", "/search/fetch", QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    }

    // The first page of the list (up to 20 listings) and the total it announces; the later pages cut
    // the same order (PagesCutTheSameOrder).
    static std::vector<qint64> listedIds(QJsonObject body, qint64* total)
    {
        // The body is taken by value because the paging keys are written into it; the caller's
        // criteria stay free of them and can be reused for the map and the ids.
        body["page"] = 1;
        body["per_page"] = 20;
        const auto reply = post(body);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        // The answer is a pair: an object with the totals, then the array of listings. If the
        // reply is not such an array, the reads below give a total of 0 and no ids, so the
        // caller's comparisons run on without crashing.
        const QJsonArray answer = QJsonDocument::fromJson(reply.body).array();
        *total = answer[0].toObject().value("total_entries").toInteger();
        return idsOf(answer[1].toArray());
    }

    static std::vector<qint64> mappedIds(const QJsonObject& body, qint64* total = nullptr)
    {
        // Paging values are sent although the map is not paged: the table test compares the result
        // with all matching ids, so per_page=20 must not cut it.
        const auto reply = server->request("GET", "/search/fetchall?" + queryOf(body) + "&page=1&per_page=20");
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        const QJsonArray answer = QJsonDocument::fromJson(reply.body).array();
        if (total)
            *total = answer[0].toObject().value("total_entries").toInteger();
        // Each item on the map must have a latitude and a longitude, or it could not be placed.
        for (const QJsonValue& item : answer[1].toArray())
            EXPECT_EQ(item.toObject().value("location").toArray().size(), 2);
        return idsOf(answer[1].toArray());
    }

    static std::vector<qint64> fetchedIds(const QJsonObject& body)
    {
        // The reply is a flat array of ids in the asked order and without totals, which makes it a
        // handy reference for the complete result in the tests below.
        const auto reply = server->request("GET", "/search/fetchids?" + queryOf(body));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return idsOf(QJsonDocument::fromJson(reply.body).array());
    }

    static void expectRefused(const QJsonObject& body, const QString& query)
    {
        // The same bad criterion is sent once as JSON and once as a query string, since the two
        // are read from different forms. Both have to answer 400 with a text under "error"; the
        // wording of that text is left open.
        const auto listReply = post(body);
        EXPECT_EQ(listReply.status, 400) << listReply.body.toStdString();
        EXPECT_TRUE(listReply.json().value("error").isString());
        const auto mapReply = server->request("GET", "/search/fetchall?" + query);
        EXPECT_EQ(mapReply.status, 400) << query.toStdString() << " " << mapReply.body.toStdString();
        EXPECT_TRUE(mapReply.json().value("error").isString());
    }

    // Static because googletest builds a new fixture object for each test, while the server and
    // the documents have to last for the whole suite.
    static testsupport::StandInServer* server;
    static std::vector<QJsonObject>* listings;
};

testsupport::StandInServer* MarketSearch::server = nullptr;
std::vector<QJsonObject>* MarketSearch::listings = nullptr;

struct SearchCase
{
    // Shown in failures, and also read by the table test: a name containing "open houses" must
    // find something, and one containing "by address" gets its expected order from a text sort.
    // Renaming such a case changes what is checked.
    const char* name;
    // The criteria without paging; the helpers add page and per_page themselves.
    QJsonObject body;
    Predicate matches;
    // Left empty, the matches are expected by newest id first, which is also the order the
    // searches without columns must give.
    SortKey key = {};
    bool descending = false;
};

// The searches the app makes, over every criterion and order, each with what a direct reading of the
// stored documents says it must find.
std::vector<SearchCase> searchTable(const std::vector<QJsonObject>& listings)
{
    // The market's extent, for boundaries drawn over part of it.
    const auto extent = testsupport::marketExtent(listings);
    // Plain copies: lambdas below capture them (a structured binding is no variable to every compiler).
    const double south = extent.south, north = extent.north, west = extent.west, east = extent.east;
    // The middle of the extent splits the market into quarters, so a box drawn up to it takes in
    // one part and leaves the rest out. With latitudes from 40.6 to 40.8 the line falls at 40.7.
    const double midLat = (south + north) / 2;
    const double midLng = (west + east) / 2;
    // Ids are taken from stored listings rather than written down, so each of these criteria is
    // known to match at least the listing it came from.
    const qint64 someBuilding = listings[7].value("building_id").toInteger();
    const qint64 someNeighborhood = listings[3].value("neighborhood_id").toInteger();
    const qint64 otherNeighborhood = listings[11].value("neighborhood_id").toInteger();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The open houses' weeks: the stand-in moves them on to lie ahead of the day it runs, so the window is
    // read from the market's own first open house, never from a day written here.
    QDate firstOpenHouse;
    for (const QJsonObject& d : listings) {
        for (const QJsonValue& openHouse : d.value("open_houses").toArray()) {
            // The day is taken after converting to UTC, because the window below is built from UTC
            // midnight. A start at 23:30 with offset -0500 belongs to the next day, at 04:30 UTC.
            const QDate day = dateAt(openHouse.toObject().value("start_time")).toUTC().date();
            // The first readable day is accepted because firstOpenHouse starts out invalid; after
            // that an earlier day replaces it. Unreadable start times are skipped.
            if (day.isValid() && (!firstOpenHouse.isValid() || day < firstOpenHouse))
                firstOpenHouse = day;
        }
    }
    const QDate lastOpenHouse = firstOpenHouse.addDays(40);
    // Bounds written at offsets of their own: from the first day's midnight at +0100 to the last's end at -0500.
    const QDateTime openHousesFrom = QDateTime(firstOpenHouse, QTime(0, 0), Qt::UTC).addSecs(-3600);
    // The offsets are undone by hand to get instants. Midnight at +0100 is 23:00 UTC the day
    // before, hence the 3600 seconds taken off above; 23:59:59 at -0500 is 04:59:59 UTC the day
    // after, hence five hours added here.
    const QDateTime openHousesTo = QDateTime(lastOpenHouse, QTime(23, 59, 59), Qt::UTC).addSecs(5 * 3600);
    // A missing count reads as 0 and so passes for a studio. On the criteria side, a beds_max of 4
    // stands for no upper limit: the case asking for 2 to 4 expects beds(d) >= 2, so a home with
    // five bedrooms belongs in it.
    auto beds = [](const QJsonObject& d) { return d.value("num_bedrooms").toDouble(); };
    auto baths = [](const QJsonObject& d) { return d.value("num_baths").toDouble(); };
    auto price = [](const QJsonObject& d) { return d.value("listing_price").toDouble(); };

    // The predicates capture by value because the cases are used after this function has returned;
    // a reference to midLat or price would dangle by then.
    return {
        { "no criteria", {}, [](const QJsonObject&) { return true; } },
        { "the app's defaults",
            QJsonObject { { "price_min", 0 }, { "price_max", 500000000 }, { "beds_min", 0.0 }, { "beds_max", 4.0 },
                { "baths_min", 0.0 }, { "baths_max", 4.0 }, { "listing_price_per_sqft_min", 0 },
                { "listing_price_per_sqft_max", 1000000 }, { "total_monthlies_min", 0 },
                { "total_monthlies_max", 1000000 }, { "max_financing_pct_nil", "true" }, { "year_built_nil", "true" },
                { "floor_number_nil", "true" }, { "brokerage_scope", "private,public,other" },
                { "property_type_code", "540,550,530,560,580" }, { "sale_or_rental", "S" },
                { "status_code", "100,200" }, { "nh", "" }, { "columns", columns("list_date", "desc") } },
            [](const QJsonObject& d) {
                // Three of the criteria decide the outcome. The others are expected to leave no
                // listing out: the ranges stand at their widest, the _nil flags let unknown values
                // through, and the empty nh names no neighborhood.
                return d.value("sale_or_rental") == "S"
                    && QList<int> { 540, 550, 530, 560, 580 }.contains(d.value("property_type_code").toInt())
                    && QList<int> { 100, 200 }.contains(d.value("status_code").toInt());
            },
            [](const QJsonObject& d) {
                // Sorting by milliseconds since the epoch orders the dates as instants, whatever
                // offset each was written with.
                return std::optional(double(dateAt(d.value("list_date")).toMSecsSinceEpoch()));
            },
            true },
        { "price range, cheapest first",
            QJsonObject {
                { "price_min", 500000 }, { "price_max", 1500000 }, { "columns", columns("listing_price", "asc") } },
            [=](const QJsonObject& d) { return price(d) >= 500000 && price(d) <= 1500000; },
            [=](const QJsonObject& d) { return std::optional(price(d)); } },
        { "two or three bedrooms", QJsonObject { { "beds_min", "2" }, { "beds_max", "3" } },
            [=](const QJsonObject& d) { return beds(d) >= 2 && beds(d) <= 3; } },
        { "two bedrooms or more, most bedrooms first",
            QJsonObject { { "beds_min", "2" }, { "beds_max", 4 }, { "columns", columns("beds", "desc") } },
            [=](const QJsonObject& d) { return beds(d) >= 2; },
            [=](const QJsonObject& d) { return std::optional(beds(d)); }, true },
        { "a studio only, any baths",
            QJsonObject { { "beds_min", "0" }, { "beds_max", "0" }, { "baths_min", "Any" }, { "baths_max", "4" } },
            [=](const QJsonObject& d) { return beds(d) == 0; } },
        { "one and a half baths, most baths first",
            QJsonObject { { "baths_min", "1.5" }, { "baths_max", "1.5" }, { "columns", columns("baths", "desc") } },
            [=](const QJsonObject& d) { return baths(d) == 1.5; } },
        { "coops and condops for rent", QJsonObject { { "property_type_code", "550,530" }, { "sale_or_rental", "R" } },
            [](const QJsonObject& d) {
                // The codes within one list are alternatives, while separate criteria must all
                // hold: a coop for sale fails on the second condition.
                return QList<int> { 550, 530 }.contains(d.value("property_type_code").toInt())
                    && d.value("sale_or_rental") == "R";
            } },
        { "sold and off the market", QJsonObject { { "status_code", "500,600,640" } },
            [](const QJsonObject& d) {
                return QList<int> { 500, 600, 640 }.contains(d.value("status_code").toInt());
            } },
        { "a doorman and no gym", QJsonObject { { "must_have_doorman", "true" }, { "must_have_gym", "false" } },
            [](const QJsonObject& d) {
                // Sending "false" is itself a condition and differs from leaving the criterion
                // out: a listing with a gym must be missing from the result. A document that lacks
                // the field reads as false and counts as having no gym.
                return d.value("must_have_doorman").toBool() && !d.value("must_have_gym").toBool();
            } },
        { "two neighborhoods", QJsonObject { { "nh", QString("%1,%2").arg(someNeighborhood).arg(otherNeighborhood) } },
            [=](const QJsonObject& d) {
                const qint64 n = d.value("neighborhood_id").toInteger();
                return n == someNeighborhood || n == otherNeighborhood;
            } },
        { "a drawn boundary over the south-west",
            QJsonObject {
                { "custom_boundaries", QJsonObject { { "0", boundary(south - 1, west - 1, midLat, midLng) } } } },
            [=](const QJsonObject& d) { return insideBox(d, south - 1, west - 1, midLat, midLng); } },
        { "a boundary or a chosen building",
            QJsonObject {
                { "custom_boundaries", QJsonObject { { "0", boundary(midLat, midLng, north + 1, east + 1) } } },
                { "building_id", QString::number(someBuilding) } },
            [=](const QJsonObject& d) {
                // A boundary and a building widen each other: a listing in the chosen building is
                // found even when it lies outside the drawn area.
                return insideBox(d, midLat, midLng, north + 1, east + 1)
                    || d.value("building_id").toInteger() == someBuilding;
            } },
        { "a neighborhood within a boundary",
            QJsonObject { { "nh", QString::number(someNeighborhood) },
                { "custom_boundaries", QJsonObject { { "0", boundary(south - 1, west - 1, midLat, east + 1) } } } },
            [=](const QJsonObject& d) {
                // Unlike a building, a neighborhood is narrowed by a boundary, so both conditions
                // have to hold. Merging this rule with the one above would break one of the two
                // cases.
                return d.value("neighborhood_id").toInteger() == someNeighborhood
                    && insideBox(d, south - 1, west - 1, midLat, east + 1);
            } },
        { "open houses in the coming weeks",
            QJsonObject { { "open_house_dates_min", firstOpenHouse.toString(Qt::ISODate) + "T00:00:00.000+0100" },
                { "open_house_dates_max", lastOpenHouse.toString(Qt::ISODate) + "T23:59:59.000-0500" } },
            [=](const QJsonObject& d) {
                for (const QJsonValue& openHouse : d.value("open_houses").toArray()) {
                    const QDateTime start = dateAt(openHouse.toObject().value("start_time"));
                    // One open house within the window is enough, and both ends of the window
                    // belong to it.
                    if (start >= openHousesFrom && start <= openHousesTo)
                        return true;
                }
                return false;
            } },
        { "price drops since a day, whatever the dates without activities",
            QJsonObject {
                { "listing_updates", "price_drop" }, { "listing_updates_min_date", "2026-09-01T00:00:00.000+0000" } },
            [](const QJsonObject& d) {
                const QJsonArray history = d.value("history").toArray();
                // Each entry is compared with the one before it, so the loop starts at the second,
                // and a history of one entry or none has no drop. The date that counts is that of
                // the lower price: 900000 followed by 850000 entered on 2026-09-10 matches, while
                // the same step entered in August does not.
                for (qsizetype i = 1; i < history.size(); ++i) {
                    const QJsonObject entry = history[i].toObject();
                    if (entry.value("price").toDouble() < history[i - 1].toObject().value("price").toDouble()
                        && dateAt(entry.value("created_at")) >= utc("2026-09-01T00:00:00Z"))
                        return true;
                }
                return false;
            } },
        { "activity dates alone filter nothing",
            QJsonObject { { "listing_updates_min_date", "2030-01-01T00:00:00.000+0000" } },
            [](const QJsonObject&) { return true; } },
        { "built from 1950, unknown years left out",
            QJsonObject { { "year_built_min", 1950 }, { "year_built_nil", "false" } },
            [](const QJsonObject& d) {
                // An unknown year must fail here because year_built_nil is "false".
                return d.value("year_built").isDouble() && d.value("year_built").toDouble() >= 1950;
            } },
        { "floors 3 to 10",
            QJsonObject { { "floor_number_min", 3 }, { "floor_number_max", 10 }, { "floor_number_nil", "true" } },
            [](const QJsonObject& d) {
                const QJsonValue floor = d.value("floor_number");
                // With floor_number_nil set to "true" an unknown floor passes. It has to be tested
                // first: read as a number it would be 0 and fall below 3.
                return !floor.isDouble() || (floor.toDouble() >= 3 && floor.toDouble() <= 10);
            } },
        { "area and price per square foot, by address",
            QJsonObject { { "sqft_min", 700 }, { "sqft_max", 1600 }, { "listing_price_per_sqft_max", 1200 },
                { "columns", columns("bbl", "asc") } },
            [](const QJsonObject& d) {
                // Missing values read as 0 and act differently on the two criteria: an unknown
                // area fails the minimum of 700, while an unknown price per square foot passes the
                // maximum of 1200.
                const double sqft = d.value("sqft").toDouble();
                return sqft >= 700 && sqft <= 1600 && d.value("listing_price_per_sqft").toDouble() <= 1200;
            } },
        { "listed within the last 30 days", QJsonObject { { "list_date_min", 0 }, { "list_date_max", 30 } },
            [=](const QJsonObject& d) {
                // The range counts whole days of age, rounded down: 30 days and 23 hours is 30 and
                // still in, 31 days is out. Rounding with floor also keeps out a listing dated
                // half a day ahead, since -0.5 becomes -1; plain truncation would make it 0 and
                // let it in.
                const double days = std::floor(dateAt(d.value("list_date")).msecsTo(now) / 86400000.0);
                return days >= 0 && days <= 30;
            } },
        { "loft configuration", QJsonObject { { "configuration", "loft" } },
            [](const QJsonObject& d) { return d.value("loft").toBool(); } },
        { "free text, any word", QJsonObject { { "text_search", "\u201CQuayside\u201D studio" } },
            [](const QJsonObject& d) { return haystack(d).contains("quayside") || haystack(d).contains("studio"); } },
        { "free text, all words", QJsonObject { { "text_search", "bright studio" }, { "all_words_search", "true" } },
            [](const QJsonObject& d) { return haystack(d).contains("bright") && haystack(d).contains("studio"); } },
        { "sponsored sales", QJsonObject { { "sponsored", "true" } },
            [](const QJsonObject& d) { return d.value("sponsored").toBool(); } },
        { "a guest has no brokerage of its own", QJsonObject { { "brokerage_scope", "private,public" } },
            [](const QJsonObject&) { return false; } },
        { "another user's id changes nothing", QJsonObject { { "user_id", "1" }, { "brokerage_scope", "other" } },
            [](const QJsonObject&) { return true; } },
        { "most rooms first", QJsonObject { { "num_rooms_min", 3.0 }, { "columns", columns("num_rooms", "desc") } },
            [](const QJsonObject& d) { return d.value("num_rooms").toDouble() >= 3; },
            [](const QJsonObject& d) { return numberAt(d, "num_rooms"); }, true },
    };
}

// For each case the expected ids are worked out once, and the three endpoints are then held to
// that same vector, order included.
TEST_F(MarketSearch, ListMapAndIdsGiveWhatTheStoredListingsSay)
{
    for (const SearchCase& c : searchTable(*listings)) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> want = expected(c.matches, c.key, c.descending);
        // The weeks of open houses ahead hold some, whatever the day the suite runs on.
        if (QLatin1String(c.name).contains(QLatin1String("open houses")))
            EXPECT_FALSE(want.empty());
        if (QLatin1String(c.name).contains(QLatin1String("by address"))) {
            // Addresses sort as text: compare the set, and the order through the documents.
            std::vector<QJsonObject> docs;
            for (const QJsonObject& doc : *listings) {
                if (c.matches(doc))
                    docs.push_back(doc);
            }
            std::stable_sort(docs.begin(), docs.end(), [](const QJsonObject& a, const QJsonObject& b) {
                // Addresses are compared with case folded, and equal ones fall back to the newest
                // id first, the same tie-break the second column asks for.
                const int order = QString::compare(a.value("address_with_unit").toString().toCaseFolded(),
                    b.value("address_with_unit").toString().toCaseFolded());
                return order != 0 ? order < 0 : a.value("id").toInteger() > b.value("id").toInteger();
            });
            // The ids from expected() were in plain id order, as this case has no numeric key, so
            // they are replaced by the ones in address order.
            want.clear();
            for (const QJsonObject& doc : docs)
                want.push_back(doc.value("id").toInteger());
        }
        // Starting from -1, a value no search can announce, keeps an unset total from passing for
        // an empty result.
        qint64 listTotal = -1;
        qint64 mapTotal = -1;
        // The list is compared with the first page alone, but its total with the whole result: 57
        // matches mean 20 ids here and a total of 57. Taking the smaller of the two sizes keeps
        // the end iterator valid when fewer than 20 match.
        EXPECT_EQ(listedIds(c.body, &listTotal),
            std::vector<qint64>(want.begin(), want.begin() + std::min<size_t>(want.size(), 20)));
        EXPECT_EQ(listTotal, static_cast<qint64>(want.size()));
        EXPECT_EQ(mappedIds(c.body, &mapTotal), want);
        EXPECT_EQ(mapTotal, static_cast<qint64>(want.size()));
        EXPECT_EQ(fetchedIds(c.body), want);
    }
}

TEST_F(MarketSearch, PagesCutTheSameOrder)
{
    const QJsonObject criteria { { "status_code", "100,200" }, { "columns", columns("listing_price", "desc") } };
    // The complete id list serves as the reference order that the page below must be a slice of.
    const std::vector<qint64> all = fetchedIds(criteria);
    // The slice further down reaches to position 14, so fewer ids would make its iterators run
    // past the end. This has to be an assertion that stops the test.
    ASSERT_GT(all.size(), size_t(14));
    QJsonObject body = criteria;
    body["page"] = 2;
    body["per_page"] = 7;
    const QJsonArray answer = QJsonDocument::fromJson(post(body).body).array();
    ASSERT_EQ(answer.size(), 2);
    EXPECT_EQ(answer[0].toObject().value("total_entries").toInteger(), static_cast<qint64>(all.size()));
    // Adding 6 before dividing by 7 rounds up: 49 listings make 7 pages, 50 make 8.
    EXPECT_EQ(answer[0].toObject().value("total_pages").toInt(), static_cast<int>((all.size() + 6) / 7));
    // Page 2 with seven to a page covers positions 7 to 13, counted from 0.
    EXPECT_EQ(idsOf(answer[1].toArray()), std::vector<qint64>(all.begin() + 7, all.begin() + 14));
    // A page past the end is empty, not an error.
    body["page"] = 1000;
    const QJsonArray beyond = QJsonDocument::fromJson(post(body).body).array();
    EXPECT_TRUE(beyond[1].toArray().isEmpty());
}

TEST_F(MarketSearch, TheCriteriaAlsoComeWrappedAndInBothBoundaryShapes)
{
    // The saved form of a boundary keys its vertices by position, out of order in the text.
    QJsonObject keyed = boundary(0, -180, 90, 180);
    const QJsonArray vertices = keyed.value("coordinates").toArray();
    keyed["coordinates"]
        = QJsonObject { { "2", vertices[2] }, { "0", vertices[0] }, { "3", vertices[3] }, { "1", vertices[1] } };
    // The criteria sit inside search_params while the paging stays beside it, and the boundaries
    // come as an array instead of an object keyed by position. All of it has to be understood in
    // one request.
    const QJsonObject wrapped { { "search_params", QJsonObject { { "custom_boundaries", QJsonArray { keyed } } } },
        { "page", 1 }, { "per_page", 5 } };
    const auto reply = post(wrapped);
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    // The announced total is compared, not the number of listings returned, because the page holds
    // no more than five.
    EXPECT_EQ(QJsonDocument::fromJson(reply.body).array()[0].toObject().value("total_entries").toInt(),
        static_cast<int>(expected([](const QJsonObject&) { return true; }).size()));
    // A "+" offset sent unencoded reads as the space it decodes to, and still means "+".
    const auto plain = server->request("GET", "/search/fetchids?open_house_dates_min=2026-12-01T00:00:00.000+0100");
    // Here %2B decodes to a real plus sign, which makes this reply the reference for the unencoded
    // one.
    const auto encoded = server->request("GET", "/search/fetchids?open_house_dates_min=2026-12-01T00:00:00.000%2B0100");
    // Two refusals could also have equal bodies, so the status is checked before the bodies are
    // compared.
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, encoded.body);
}

TEST_F(MarketSearch, BadCriteriaAreRefusedWithAClearError)
{
    struct Case
    {
        const char* name;
        QJsonObject body;
        // Written out by hand and not built with queryOf, which reads vertices as numbers: it
        // would send the word "north" as 0 and add a longitude of 0 where none was given, turning
        // both bad vertices into valid ones.
        QString query;
    };
    const Case cases[] = {
        { "price as a word", { { "price_max", "cheap" } }, "price_max=cheap" },
        { "unknown sale kind", { { "sale_or_rental", "X" } }, "sale_or_rental=X" },
        { "status list with a word", { { "status_code", "100,active" } }, "status_code=100,active" },
        { "flag neither true nor false", { { "must_have_doorman", "maybe" } }, "must_have_doorman=maybe" },
        { "unknown brokerage scope", { { "brokerage_scope", "everyone" } }, "brokerage_scope=everyone" },
        { "unknown activity", { { "listing_updates", "renamed" } }, "listing_updates=renamed" },
        { "unknown configuration", { { "configuration", "igloo" } }, "configuration=igloo" },
        { "date in another form", { { "open_house_dates_min", "01/03/2019" } }, "open_house_dates_min=01%2F03%2F2019" },
        { "sort direction", { { "columns", columns("listing_price", "sideways") } },
            "columns%5B0%5D%5Bfield%5D=listing_price&columns%5B0%5D%5Bdir%5D=sideways" },
        { "vertex without longitude",
            { { "custom_boundaries",
                QJsonObject {
                    { "0", QJsonObject { { "coordinates", QJsonArray { QJsonObject { { "lat", 40.7 } } } } } } } } },
            "custom_boundaries%5B0%5D%5Bcoordinates%5D%5B0%5D%5Blat%5D=40.7" },
        { "vertex as a word",
            { { "custom_boundaries",
                QJsonObject { { "0",
                    QJsonObject {
                        { "coordinates", QJsonArray { QJsonObject { { "lat", "north" }, { "lng", 1 } } } } } } } } },
            "custom_boundaries%5B0%5D%5Bcoordinates%5D%5B0%5D%5Blat%5D=north" },
        { "page zero", { { "page", 0 } }, "page=0" },
    };
    for (const Case& c : cases) {
        // Names the case in each failure message, as the checks themselves sit in a shared helper.
        SCOPED_TRACE(c.name);
        expectRefused(c.body, c.query);
    }
}

// The index answers byte for byte what testing every listing answers (a second server on the same
// market, told to test every listing): the whole table, every order either way, later pages, for a
// guest, a broker, a broker who searches in the brokerage and a user of no brokerage. Some listings
// of two brokerages turn private, one goes into the pipeline and some turn public again first,
// stored through the indexed server, which keeps its index in step while the other reads afresh.
TEST_F(MarketSearch, TheIndexAnswersByteForByteWhatTestingEveryListingAnswers)
{
    const qint64 firstBrokerage = (*listings)[0].value("brokerage_id").toInteger();
    qint64 secondBrokerage = firstBrokerage;
    // Looks for the first listing of another brokerage. If there is none, the two ids stay equal
    // and the assertion below stops the test, since the two brokers are meant to belong to
    // different brokerages.
    for (const QJsonObject& doc : *listings) {
        if (doc.value("brokerage_id").toInteger() != firstBrokerage) {
            secondBrokerage = doc.value("brokerage_id").toInteger();
            break;
        }
    }
    ASSERT_NE(firstBrokerage, secondBrokerage);
    // Taken before anything is stored, so that the end of the test can show the market is back as
    // a guest saw it.
    const std::vector<qint64> everyVisible = fetchedIds({});
    auto store = [](const QJsonArray& docs) {
        // An assertion inside a lambda leaves the lambda and not the test, and it needs the void
        // return type.
        ASSERT_EQ(
            server->request("POST", "/__admin/listings", QJsonDocument(docs).toJson(QJsonDocument::Compact)).status,
            200);
    };
    QJsonArray changed;
    QJsonArray original;
    // Takes every fourth listing, positions 0 to 248, which makes 63 documents. Each is kept
    // unchanged in original before it is edited, for the restore at the end.
    for (size_t i = 0; i < listings->size(); i += 4) {
        QJsonObject doc = (*listings)[i];
        original.append(doc);
        const qint64 brokerage = doc.value("brokerage_id").toInteger();
        if (brokerage == firstBrokerage || brokerage == secondBrokerage || i % 12 == 0)
            doc["private"] = true;
        // Positions 0, 40, 80 and so on up to 240 get status 25, which is why the searches by
        // order below list 25 among their status codes.
        if (i % 40 == 0)
            doc["status_code"] = 25;
        changed.append(doc);
    }
    store(changed);
    // A second write onto the first: every third of them public again.
    QJsonArray again;
    // Position k in changed is listing 4k, so this picks listings 0, 12, 24 and onward, the same
    // ones the i % 12 test above made private. The listings still private afterwards belong to the
    // two brokerages. The copies come from changed, so a status of 25 set there is kept.
    for (qsizetype i = 0; i < changed.size(); i += 3) {
        QJsonObject doc = changed[i].toObject();
        doc["private"] = false;
        again.append(doc);
    }
    store(again);

    // The first broker and the second belong to different brokerages, and the second also has the
    // privilege to search in its own. Answers that depend on who asks can thus differ between the
    // callers, and each must agree between the two servers.
    const Caller callers[] = {
        { "guest", QString() },
        { "broker",
            server
                ->createUser(QJsonObject { { "email", "index-broker@example.com" }, { "role", "broker" },
                    { "brokerage", QJsonObject { { "id", firstBrokerage } } } })
                .token },
        { "broker searching in the brokerage",
            server
                ->createUser(QJsonObject { { "email", "index-searcher@example.com" }, { "role", "broker" },
                    { "brokerage", QJsonObject { { "id", secondBrokerage } } },
                    { "brokerage_privileges", QJsonArray { "search_in_brokerage" } } })
                .token },
        { "user of no brokerage", server->createUser(QJsonObject { { "email", "index-client@example.com" } }).token },
    };
    // Started on the same database file after the listings are stored and the users created, so it
    // begins with the changed market and is sent the same tokens.
    testsupport::StandInServer scan({ "--db", server->databasePath(), "--search-by-scan" });
    // Photo addresses name the server that answers.
    auto unrooted = [](QByteArray body, const testsupport::StandInServer& from) {
        // Both root addresses are replaced by the same word, since otherwise each answer with a
        // photo would differ. The body is a copy because replace edits it in place.
        return body.replace(from.rootURL().toUtf8(), "ORIGIN");
    };
    ASSERT_TRUE(scan.isRunning());

    std::vector<std::pair<std::string, QJsonObject>> searches;
    // Just the criteria are taken from the table. Its predicates describe the market before the
    // changes and what a guest sees, so here the scanning server provides the expected answer.
    for (const SearchCase& c : searchTable(*listings))
        searches.emplace_back(c.name, c.body);
    for (const char* field : { "list_date", "listing_price", "bbl", "beds", "baths", "num_rooms", "id" }) {
        for (const char* direction : { "asc", "desc" })
            searches.emplace_back(std::string("by ") + field + " " + direction,
                QJsonObject { { "status_code", "25,50,100,200,600" }, { "columns", columns(field, direction) } });
    }
    // The scopes are tried alone and combined, because private listings make the result depend on
    // the caller's brokerage. The price range adds a second condition.
    for (const char* scope : { "private", "public", "private,public", "other", "public,other" })
        searches.emplace_back(std::string("scope ") + scope,
            QJsonObject { { "brokerage_scope", scope }, { "price_min", 300000 }, { "price_max", 4000000 },
                { "columns", columns("listing_price", "desc") } });

    size_t found = 0;
    for (const auto& [name, search] : searches) {
        for (const Caller& caller : callers) {
            SCOPED_TRACE(name + " / " + caller.who);
            QList<std::pair<QByteArray, QByteArray>> headers;
            if (!caller.token.isEmpty())
                headers.append({ "authorization", caller.token.toUtf8() });
            // The second pair asks for positions 14 to 20, a slice from the middle of the order,
            // where an index that stops after the first page would show.
            for (const auto& [page, perPage] : { std::pair { 1, 20 }, std::pair { 3, 7 } }) {
                QJsonObject body = search;
                body["page"] = page;
                body["per_page"] = perPage;
                // The body is turned to text once, so both servers are sent the same bytes.
                const QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
                const auto indexed = server->request("POST", "/search/fetch", text, headers);
                ASSERT_EQ(indexed.status, 200) << indexed.body.toStdString();
                EXPECT_EQ(unrooted(indexed.body, *server),
                    unrooted(scan.request("POST", "/search/fetch", text, headers).body, scan));
            }
            for (const char* path : { "/search/fetchall?", "/search/fetchids?" }) {
                // The paging values go to the id list as well as to the map, so both servers must
                // treat them alike there too.
                const QString query = path + queryOf(search) + "&page=1&per_page=20";
                const auto indexed = server->request("GET", query, {}, headers);
                ASSERT_EQ(indexed.status, 200) << indexed.body.toStdString();
                EXPECT_EQ(
                    unrooted(indexed.body, *server), unrooted(scan.request("GET", query, {}, headers).body, scan));
                // Written as QJsonDocument writes the same values.
                EXPECT_EQ(QJsonDocument::fromJson(indexed.body).toJson(QJsonDocument::Compact), indexed.body);
                found += size_t(QJsonDocument::fromJson(indexed.body).array().size());
            }
        }
    }
    EXPECT_GT(found, size_t(0));

    // The market as it was for the other tests, and the index with it.
    store(original);
    // Compares the order as well as the ids, through the indexed server that took all the writes.
    EXPECT_EQ(fetchedIds({}), everyVisible);
}

// What a search keeps for the next asker lives with the market it searched, and goes with it: a kept
// answer that owned its market back would keep both, and every listing text made for them, for good.
TEST_F(MarketSearch, WhatASearchKeepsGoesWithTheMarketItSearched)
{
    std::string error;
    // The search runs inside the test process here, without the server, because the lifetime of
    // its objects has to be observed directly.
    auto database = standin::Database::open(server->databasePath().toStdString(), error);
    ASSERT_TRUE(database) << error;
    // A weak pointer watches the text without keeping it alive; a shared one would itself prevent
    // the release that is being tested.
    std::weak_ptr<const std::string> kept;
    {
        // The inner block ends the life of the search and of both results before the last check,
        // while the database lives on.
        standin::MarketSearch search(*database);
        const auto first = search.search(standin::SearchCriteria {}, standin::SearchCaller {});
        // An empty result would let the comparison of ids below pass without showing anything.
        ASSERT_GT(first->size(), size_t(0));
        // The function makes the text when none is kept under "page" yet. The returned pointer is
        // not held on to, so from here on the text lives through what the search and its result
        // keep.
        kept = first->text("page", [] { return std::string("made first"); });
        // Asked again, the search answers from what it kept.
        const auto again = search.search(standin::SearchCriteria {}, standin::SearchCaller {});
        // The second function would return another text, so getting "made first" shows that it was
        // not used and that the later search reached the same kept answer.
        EXPECT_EQ(*again->text("page", [] { return std::string("made again"); }), "made first");
        EXPECT_EQ(again->ids(), first->ids());
        // Shows that the text is still held while the search lives; without this, the check after
        // the block could pass because nothing had been kept at all.
        EXPECT_FALSE(kept.expired());
    }
    // If the answer and its market owned each other, their counts would never reach zero and the
    // text would still be there.
    EXPECT_TRUE(kept.expired());
}

} // namespace
