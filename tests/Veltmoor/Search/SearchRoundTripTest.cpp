// Searches built in code, sent to the stand-in server both ways (the list's JSON body to "/search/fetch",
// the map's query string to "/search/fetchall?"): both must return exactly the listings a direct reading
// of the market says match, the list in the order of the search's sort.
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"

#include "support/MarketReading.h"
#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>

namespace {

constexpr int kSeedSize = 200;
// Handed to the server when it starts and used again to sign in, so both places must read this one
// constant.
const QString kDemoPassword = QStringLiteral("round-trip-demo");

using Predicate = std::function<bool(const QJsonObject&)>;
using Beds = SearchModel::BedroomsValues;
using Baths = SearchModel::BathroomsValues;

// Reads a timestamp with milliseconds and a zone offset. A missing or differently written value
// gives an invalid date, which the open house scan checks for.
QDateTime dateAt(const QJsonValue& value)
{
    return QDateTime::fromString(value.toString(), "yyyy-MM-dd'T'HH:mm:ss.zzzt");
}

// Keeps the reply's order and any repeated id, so comparisons can notice a wrong order or a
// listing sent twice.
std::vector<qint64> idsOf(const QJsonArray& list)
{
    std::vector<qint64> ids;
    for (const QJsonValue& value : list)
        ids.push_back(value.toObject().value("id").toInteger());
    return ids;
}

// Shares one running server and one reading of its market among the tests, since both are costly
// to set up and neither is changed by them. State held in singletons is reset around each test
// instead.
class SearchRoundTrip : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new testsupport::StandInServer(
            { "--seed", "--seed-size", QString::number(kSeedSize), "--demo-password", kDemoPassword });
        ASSERT_TRUE(server->isRunning());
        // The whole market, read page by page with no criteria at all.
        market = new std::vector<QJsonObject>();
        // Stops at the first page with fewer than 100 listings. The cap of nine pages ends the
        // loop even if the server ignored the page number; the 900 listings collected then would
        // fail the size check below.
        for (int page = 1; page < 10; ++page) {
            const auto reply = server->request("POST", "/search/fetch",
                QJsonDocument(QJsonObject { { "page", page }, { "per_page", 100 } }).toJson(QJsonDocument::Compact));
            ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
            // The reply is an array: a summary with total_entries comes first, the listings
            // second. The helpers below rely on the same layout.
            const QJsonArray listings = QJsonDocument::fromJson(reply.body).array().at(1).toArray();
            for (const QJsonValue& listing : listings)
                market->push_back(listing.toObject());
            if (listings.size() < 100)
                break;
        }
        // A guest reads all of it but the brokerages' lead and future listings.
        ASSERT_LT(market->size(), size_t(kSeedSize));
        // With 200 seeded listings this asks for more than 180, so a market that was read only in
        // part can't pass as the whole.
        ASSERT_GT(market->size(), size_t(kSeedSize) * 9 / 10);
        for (const QJsonObject& listing : *market)
            ASSERT_TRUE(testsupport::isVisibleListing(listing, false)) << listing.value("id").toInteger();
    }
    static void TearDownTestSuite()
    {
        // Deleting a null pointer does nothing, so this also works when the setup stopped before
        // the market was allocated.
        delete server;
        delete market;
    }
    void SetUp() override
    {
        // No tree: a search that names no place goes out for anywhere.
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
        // The market was read without signing in, so the searches must start without a user as
        // well, or the two sides could see different listings.
        UserManager::sharedManager().purgeCurrentUser();
    }
    void TearDown() override { SearchModelManager::resetSharedForTesting(); }

    // Matching listings by the sort's key (missing values last), then the newest id first.
    static std::vector<qint64> expected(const Predicate& matches, const testsupport::ListingSortKey& key, bool descending)
    {
        return testsupport::expectedListingIds(*market, matches, key, descending);
    }

    // Collects the list's pages in server order until total_entries is reached. If the total is 45
    // and the pages bring 20, 20 and 5 ids, the third page ends the loop. An empty page ends it
    // too, and the caller's comparison then reports what is missing.
    static std::vector<qint64> listed(SearchModel& search, PropertySortingKey sort)
    {
        std::vector<qint64> ids;
        for (int page = 1; page < 20; ++page) {
            const QJsonObject body = search.searchJsonParams(page, sort);
            const auto reply = server->request("POST", "/search/fetch", QJsonDocument(body).toJson(QJsonDocument::Compact));
            // An ASSERT can't be used in a function that returns a value. If the reply isn't JSON,
            // the total reads as 0, the loop ends after this page and the id comparison fails as
            // well.
            EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
            const QJsonArray answer = QJsonDocument::fromJson(reply.body).array();
            const std::vector<qint64> pageIds = idsOf(answer.at(1).toArray());
            ids.insert(ids.end(), pageIds.begin(), pageIds.end());
            if (qint64(ids.size()) >= answer.at(0).toObject().value("total_entries").toInteger() || pageIds.empty())
                break;
        }
        return ids;
    }

    // Sends a single request without paging. Page 1 and size 20 are passed in, yet the caller
    // expects all matches in the one answer, so a map reply cut to a page would fail for larger
    // results. The order is left to the caller, which sorts before comparing.
    static std::vector<qint64> mapped(SearchModel& search, PropertySortingKey sort)
    {
        const auto reply = server->request("GET", "/search/fetchall?" + search.httpParams(1, 20, sort));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        std::vector<qint64> ids = idsOf(QJsonDocument::fromJson(reply.body).array().at(1).toArray());
        return ids;
    }

    static testsupport::StandInServer* server;
    static std::vector<QJsonObject>* market;
};

// Static members need a definition outside the class; they stay null until the suite's setup fills
// them.
testsupport::StandInServer* SearchRoundTrip::server = nullptr;
std::vector<QJsonObject>* SearchRoundTrip::market = nullptr;

} // namespace

TEST_F(SearchRoundTrip, ListAndMapReturnWhatTheMarketSays)
{
    const auto extent = testsupport::marketExtent(*market);
    // Plain copies: lambdas below capture them (a structured binding is no variable to every compiler).
    const double south = extent.south, north = extent.north, west = extent.west, east = extent.east;
    // The midpoints split the market's extent, so the south-west box takes in part of the listings
    // and not all of them.
    const double midLat = (south + north) / 2;
    const double midLng = (west + east) / 2;
    auto inside = [=](const QJsonObject& d) {
        const QJsonArray location = d.value("location").toArray();
        const double lat = location[0].toDouble();
        const double lng = location[1].toDouble();
        // The outer edges lie one degree beyond the market, so no listing sits on them; only the
        // two inner edges decide. This must describe the same box as the polygon in the boundary
        // case.
        return lat > south - 1 && lat < midLat && lng > west - 1 && lng < midLng;
    };
    // Restates a new search's status filter in raw codes. Cases that choose their own statuses
    // must leave it out.
    auto defaults = [](const QJsonObject& d) {
        return QList<int> { 100, 200 }.contains(d.value("status_code").toInt());
    };
    // Restates the default side of the market and the property types a search covers when none is
    // chosen.
    auto forSale = [](const QJsonObject& d) {
        return d.value("sale_or_rental") == "S"
            && QList<int> { 540, 550, 530, 560, 580 }.contains(d.value("property_type_code").toInt());
    };
    auto beds = [](const QJsonObject& d) { return d.value("num_bedrooms").toDouble(); };
    auto baths = [](const QJsonObject& d) { return d.value("num_baths").toDouble(); };
    auto price = [](const QJsonObject& d) { return d.value("listing_price").toDouble(); };
    // The key for cases that name none. Milliseconds since the epoch fit exactly in a double, so
    // no two dates merge.
    auto listDate = [](const QJsonObject& d) { return std::optional(double(dateAt(d.value("list_date")).toMSecsSinceEpoch())); };
    // The open houses' weeks: the stand-in moves them on to lie ahead of the day it runs, so the window is
    // read from the market's own first open house, never from a day written here.
    QDate firstOpenHouse;
    for (const QJsonObject& d : *market) {
        for (const QJsonValue& openHouse : d.value("open_houses").toArray()) {
            // Takes the day in local time because the window below is built from local times; a
            // start near midnight could otherwise fall on the neighbouring day.
            const QDate day = dateAt(openHouse.toObject().value("start_time")).toLocalTime().date();
            if (day.isValid() && (!firstOpenHouse.isValid() || day < firstOpenHouse))
                firstOpenHouse = day;
        }
    }
    // Without an open house the window would be built from an invalid date and the case would mean
    // nothing.
    ASSERT_TRUE(firstOpenHouse.isValid());
    const QDateTime openFrom(firstOpenHouse, QTime(10, 0));
    const QDateTime openTo(firstOpenHouse.addDays(40), QTime(10, 0));

    // Pairs a change to a search with the same condition written against raw listing fields.
    // Keeping the two apart matters: if the predicate asked the model, a mistake in the model
    // would show up on both sides and cancel out.
    struct Case
    {
        const char* name;
        std::function<void(SearchModel&)> setUp;
        Predicate matches;
        PropertySortingKey sort = PropertySortingKey::dateAdded;
        // Left empty, it means the list date. The key and the direction below shape only the
        // expected order, while sort is what the server receives, so the three must agree:
        // priceLowestFirst goes with the price and false.
        std::function<std::optional<double>(const QJsonObject&)> key;
        bool descending = true;
    };
    const QList<Case> cases {
        { "the defaults, newest first", [](SearchModel&) {}, [&](const QJsonObject& d) { return defaults(d) && forSale(d); } },
        { "a price range, cheapest first", [](SearchModel& s) { s.setAskingPriceRange(VLRange<qint64>(500000, 1500000)); },
            [&](const QJsonObject& d) { return defaults(d) && forSale(d) && price(d) >= 500000 && price(d) <= 1500000; },
            PropertySortingKey::priceLowestFirst, [&](const QJsonObject& d) { return std::optional(price(d)); }, false },
        { "two or three bedrooms, most bedrooms first",
            [](SearchModel& s) {
                s.setBedrooms(QList<Beds> { Beds::three, Beds::two });
                // With the range off, the choice means just the values picked, here 2 and 3. With
                // it on, a single two stands for two and up.
                s.setUseBedroomsRange(false);
            },
            [&](const QJsonObject& d) { return defaults(d) && forSale(d) && beds(d) >= 2 && beds(d) <= 3; },
            PropertySortingKey::beds, [&](const QJsonObject& d) { return std::optional(beds(d)); } },
        { "one and a half baths, any bedrooms",
            [](SearchModel& s) {
                // 1.5 has an exact binary form, so the predicate can compare it with ==.
                s.setBathrooms(QList<Baths> { Baths::oneAndHalf });
                s.setUseBathroomsRange(false);
                // Choosing any must not narrow the result, which is why the predicate says nothing
                // about bedrooms.
                s.setBedrooms(QList<Beds> { Beds::any });
            },
            [&](const QJsonObject& d) { return defaults(d) && forSale(d) && baths(d) == 1.5; } },
        { "coops for rent",
            [](SearchModel& s) {
                s.setPropertyTypes({ *PropertyType::fromRawValue(550) });
                s.setSaleOrRental("R");
            },
            [&](const QJsonObject& d) {
                // Spelled out because forSale demands "S" and would reject the rentals this case
                // is looking for.
                return defaults(d) && d.value("property_type_code").toInt() == 550 && d.value("sale_or_rental") == "R";
            } },
        { "sold and off the market",
            [](SearchModel& s) {
                // Replaces the default statuses instead of adding to them, so the predicate tests
                // 500 and 600 without defaults.
                s.setAcceptedListingStatuses({ *ListingStatusCode::fromRawValue(500), *ListingStatusCode::fromRawValue(600) });
            },
            [&](const QJsonObject& d) { return forSale(d) && QList<int> { 500, 600 }.contains(d.value("status_code").toInt()); } },
        { "a doorman",
            [](SearchModel& s) { s.amenities().append(std::make_shared<Amenity>("must_have_doorman", QJsonValue(true))); },
            [&](const QJsonObject& d) { return defaults(d) && forSale(d) && d.value("must_have_doorman").toBool(); } },
        { "a drawn boundary over the south-west, by address",
            [=](SearchModel& s) {
                // The corners are latitude, longitude pairs and go round the box: south-west,
                // south-east, north-east, north-west. Another order would make the edges cross.
                // The ampersand in the name separates parameters in a query string, so it also
                // tests escaping wherever the name is sent.
                s.setCustomBoundaries({ Polygon("South & West", { { south - 1, west - 1 }, { south - 1, midLng }, { midLat, midLng }, { midLat, west - 1 } },
                    QColor("#ff0000"), TagViewMode::labelAndButton, "custom") });
            },
            [&](const QJsonObject& d) { return defaults(d) && forSale(d) && inside(d); }, PropertySortingKey::address },
        { "open houses in the coming weeks",
            [=](SearchModel& s) { s.setOpenHouseRange(DateRange(openFrom, openTo)); },
            [&](const QJsonObject& d) {
                if (!defaults(d) || !forSale(d))
                    return false;
                for (const QJsonValue& openHouse : d.value("open_houses").toArray()) {
                    const QDateTime start = dateAt(openHouse.toObject().value("start_time"));
                    // The filter works in whole days although the window is given at 10:00: an
                    // open house at 9:00 on the first day counts, as does one at 20:00 on the
                    // last. One matching open house is enough.
                    if (start >= openFrom.date().startOfDay() && start <= QDateTime(openTo.date(), QTime(23, 59, 59)))
                        return true;
                }
                return false;
            } },
        { "activity dates alone filter nothing",
            [](SearchModel& s) { s.setListingActivityDateRange(DateRange(QDateTime(QDate(2030, 1, 1), QTime(0, 0)), std::nullopt)); },
            [&](const QJsonObject& d) { return defaults(d) && forSale(d); } },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new search for each case keeps one case's criteria out of the next.
        SearchModel search;
        testCase.setUp(search);
        std::vector<qint64> want = expected(testCase.matches, testCase.key ? testCase.key : listDate, testCase.descending);
        // Every case must select something, and none but the defaults everything.
        EXPECT_FALSE(want.empty());
        EXPECT_LT(want.size(), market->size());
        std::cerr << testCase.name << ": " << want.size() << " listings\n";
        const std::vector<qint64> list = listed(search, testCase.sort);
        std::vector<qint64> map = mapped(search, testCase.sort);
        // The address case supplies no key, so its expected ids are in list date order and can't
        // be compared in sequence. It is checked as a set of ids below.
        if (testCase.sort != PropertySortingKey::address) {
            EXPECT_EQ(list, want);
        }
        // Sorts in place, so it has to come after the ordered comparison. Sorted vectors are
        // compared instead of sets, because a listing returned twice must still fail.
        std::sort(want.begin(), want.end());
        std::vector<qint64> listSet = list;
        std::sort(listSet.begin(), listSet.end());
        std::sort(map.begin(), map.end());
        EXPECT_EQ(listSet, want);
        EXPECT_EQ(map, want);
    }
}

// The demo account's saved searches open with every criterion they were stored with: the list the app
// asks for counts what the stored search counts.
TEST_F(SearchRoundTrip, TheDemoSearchesOpenWithEveryCriterionTheyHold)
{
    const QJsonObject signIn { { "user",
        QJsonObject { { "email", "agent@veltmoor.example" }, { "password", kDemoPassword } } } };
    const auto signedIn = server->request("POST", "/accounts/sign_in", QJsonDocument(signIn).toJson());
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.toStdString();
    // The token goes into the authorization header as it is, with no scheme in front.
    const QByteArray token = signedIn.json().value("authentication_token").toString().toUtf8();
    auto get = [&](const QString& path) {
        const auto reply = server->request("GET", path, {}, { { "authorization", token } });
        EXPECT_EQ(reply.status, 200) << path.toStdString() << " " << reply.body.toStdString();
        return reply.json();
    };
    auto total = [&](const QJsonObject& body) {
        const auto reply = server->request("POST", "/search/fetch", QJsonDocument(body).toJson(QJsonDocument::Compact),
            { { "authorization", token } });
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        // A missing total reads as -1, so the check for a positive count fails instead of two
        // broken replies passing as equal.
        return QJsonDocument::fromJson(reply.body).array().at(0).toObject().value("total_entries").toInteger(-1);
    };
    const QJsonArray searches = get("/api/favorites/searches").value("searches").toArray();
    // Without this an empty reply would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_EQ(searches.size(), 3);
    for (const QJsonValue& entry : searches) {
        const QString name = entry.toObject().value("name").toString();
        SCOPED_TRACE(name.toStdString());
        // The list of searches supplies the name and id used here; the stored criteria are fetched
        // one search at a time by id.
        const QJsonObject state
            = get(QStringLiteral("/api/search/state/%1").arg(entry.toObject().value("id").toInteger()));
        SearchModel search(state);
        // The raw parameters go to the server without passing through the model. A criterion the
        // model loses while reading or writing then shows up as a different total, unless it
        // excluded no listing.
        QJsonObject stored = state.value("search_params").toObject();
        stored.insert("page", 1);
        stored.insert("per_page", 20);
        const qint64 storedTotal = total(stored);
        EXPECT_GT(storedTotal, 0);
        EXPECT_EQ(total(search.searchJsonParams(1)), storedTotal);
        if (name == QStringLiteral("Two bedrooms under three million")) {
            // The form's chip: two bedrooms and up.
            EXPECT_EQ(search.bedrooms(), (QList<Beds> { Beds::two }));
            EXPECT_TRUE(search.useBedroomsRange());
            // Dropping the bedroom bounds must raise the count. This proves that they exclude
            // listings in this market, so the equal totals above couldn't have come from a model
            // that lost them.
            stored.remove("beds_min");
            stored.remove("beds_max");
            EXPECT_LT(storedTotal, total(stored));
        }
    }
}
