/*
 * Exercises the client's listing calls: result pages, calculator query, details, open houses,
 * price recalculation, map locations, identifiers and building suggestions. Calls run
 * asynchronously against the fixture's server, and the tests wait for the callbacks before reading
 * what they stored. For malformed or failing answers a test switches to a fixed body with
 * peerAnswering, after the checks that need the server's own records. The calculator preferences
 * are shared state that the listing detail request reads when it builds its query.
 */
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "Veltmoor/Search/SearchResults.h"
#include "platform/core/PreferenceStore.h"

#include "support/MarketTestSupport.h"

namespace {

using markettest::MarketTest;
using ListingResult = APIResponse<std::shared_ptr<Property>>;

// Adds a helper for result pages, whose call reports through two separate callbacks instead of one
// APIResponse.
class APIClientListings : public MarketTest
{
protected:
    // Counts callbacks of both kinds together, so that a page followed by an error, or the same
    // callback twice, shows up as more than one call.
    struct PageOutcome
    {
        std::optional<QJsonArray> page;
        std::optional<platform::Error> error;
        int calls = 0;
    };

    // Starts the request and returns at once; the caller waits until calls is above zero before
    // reading page or error.
    std::shared_ptr<PageOutcome> fetchPage(const QJsonObject& body)
    {
        // Both callbacks hold a share of the outcome, so it stays alive for a late answer even
        // after the test has dropped its own pointer.
        auto outcome = std::make_shared<PageOutcome>();
        APIClient::fetchListings(
            body,
            [outcome](const QJsonArray& page) {
                ++outcome->calls;
                outcome->page = page;
            },
            [outcome](const platform::Error& error) {
                ++outcome->calls;
                outcome->error = error;
            });
        return outcome;
    }
};

// Builds a search body whose sort columns are keyed by their position. The id column comes last
// and breaks ties, which keeps the order of equal prices fixed from one page to the next.
QJsonObject pageBody(int page, const QString& sortField = QString(), const QString& direction = QString())
{
    // The requested field has to go in first, because the size then gives the next key: with
    // "listing_price" it takes "0" and id takes "1"; without a field, id takes "0".
    QJsonObject columns;
    if (!sortField.isEmpty())
        columns.insert(QStringLiteral("0"), QJsonObject { { "field", sortField }, { "dir", direction } });
    columns.insert(QString::number(columns.size()), QJsonObject { { "field", "id" }, { "dir", "desc" } });
    return QJsonObject { { "price_min", 0 }, { "status_code", "100,200" }, { "columns", columns }, { "k", 0.08 },
        { "deduction", 1 }, { "tax_rate", 0.4 }, { "page", page }, { "per_page", 20 } };
}

TEST_F(APIClientListings, ResultPagesComeSortedAndCounted)
{
    // Both pages are requested before the wait, so they may be answered in either order; each has
    // its own outcome.
    auto first = fetchPage(pageBody(1, QStringLiteral("listing_price"), QStringLiteral("asc")));
    auto second = fetchPage(pageBody(2, QStringLiteral("listing_price"), QStringLiteral("asc")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return first->calls && second->calls; }));
    ASSERT_TRUE(first->page.has_value());
    ASSERT_TRUE(second->page.has_value());

    const std::optional<SearchResults> results = SearchResults::fromAnswer(*first->page);
    ASSERT_TRUE(results.has_value());
    // 24 listings at 20 per page make 2 pages: 20 on the first, and the remaining 4 on the second.
    EXPECT_EQ(results->total, 24);
    EXPECT_EQ(results->totalPages, 2);
    ASSERT_EQ(results->properties.size(), 20);
    // Compares each listing with the one before it. Equal prices are allowed, as the id column
    // decides between those.
    for (qsizetype i = 1; i < results->properties.size(); ++i)
        EXPECT_LE(*results->properties[i - 1]->listingPrice, *results->properties[i]->listingPrice);
    EXPECT_EQ(SearchResults::fromAnswer(*second->page)->properties.size(), 4);
}

TEST_F(APIClientListings, ResultPageAnswersOutsideTheListShape)
{
    struct Case
    {
        int status;
        const char* body;
        int errorCode; // 0: the page is handed over
    };
    // The page callback accepts nothing but a list with content. An empty list or an object
    // without an error of its own gives -1, success false gives 100, an error envelope gives its
    // own 422 even beside success true, and a failing status gives that status. The last row is
    // handed over although it is too short to be read as results.
    const Case cases[] = {
        { 200, "[]", -1 },
        { 200, R"({"success": true})", -1 }, // an accepted object holds no page
        { 200, R"({"success": false})", 100 },
        { 200, R"({"nothing": 1})", -1 },
        { 200, R"({"success": true, "status": "422", "error": "Bad search"})", 422 },
        { 503, R"({"results": []})", 503 },
        { 200, R"("text")", 90001 },
        { 200, R"([{"total_entries": 1}])", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        peerAnswering(c.status, c.body);
        auto outcome = fetchPage(pageBody(1));
        ASSERT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }));
        // This wait is expected to run out: it leaves another 50 milliseconds in which a second
        // callback would be noticed.
        EXPECT_FALSE(testsupport::waitUntil([&] { return outcome->calls > 1; }, 50));
        if (c.errorCode == 0) {
            ASSERT_TRUE(outcome->page.has_value());
            // A one-element list reaches the caller but makes no results.
            EXPECT_FALSE(SearchResults::fromAnswer(*outcome->page).has_value());
        } else {
            ASSERT_TRUE(outcome->error.has_value());
            EXPECT_EQ(outcome->error->code, c.errorCode);
        }
    }
    // Repeats the empty list to check its message, which tells a wrong format apart from other
    // errors with code -1.
    peerAnswering(200, "[]");
    auto empty = fetchPage(pageBody(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return empty->calls > 0; }));
    EXPECT_EQ(
        empty->error->userInfo.value(ViewModelError::messageKey).toString(), QStringLiteral("Wrong response format"));
}

TEST_F(APIClientListings, ResultPageReading)
{
    const QJsonObject listing { { "id", 1 } };
    // Counts that are not whole numbers read as 0; entries that are not objects are left out.
    const auto partial = SearchResults::fromAnswer(
        QJsonArray { QJsonObject { { "total_entries", 3 }, { "id", "7" } }, QJsonArray { listing, 5, "x", listing } });
    ASSERT_TRUE(partial.has_value());
    // The text "7" is no whole number, so searchID is 0, and the missing page count is 0 too. Of
    // the four entries 5 and "x" are dropped. The same listing given twice counts twice, which
    // leaves 2.
    EXPECT_EQ(partial->total, 3);
    EXPECT_EQ(partial->totalPages, 0);
    EXPECT_EQ(partial->searchID, 0);
    EXPECT_EQ(partial->properties.size(), 2);

    // The order of the two parts matters: an object with the counts, then a list of listings. Two
    // lists or two objects give no results at all.
    EXPECT_FALSE(SearchResults::fromAnswer(QJsonArray { QJsonArray(), QJsonArray() }).has_value());
    EXPECT_FALSE(SearchResults::fromAnswer(QJsonArray { QJsonObject(), QJsonObject() }).has_value());
}

TEST_F(APIClientListings, CalculatorQueryFollowsThePreferences)
{
    struct Case
    {
        // An empty optional means that the preference is not stored, which differs from a stored
        // zero.
        std::optional<double> k, taxRate, deduction;
        const char* query;
    };
    // Items appear in the order k, tax_rate, deduction, and zero or negative values are left out:
    // -0.08, 0.0 and 2.5 give "?deduction=2.5". Whole numbers keep a decimal, so 1.0 is written
    // "1.0". With nothing to send there is no question mark either.
    const Case cases[] = {
        { std::nullopt, std::nullopt, std::nullopt, "" },
        { std::nullopt, std::nullopt, 1.0, "?deduction=1.0" },
        { 0.08, 0.4, 1.0, "?k=0.08&tax_rate=0.4&deduction=1.0" },
        { -0.08, 0.0, 2.5, "?deduction=2.5" },
        { 0.08, -1.0, std::nullopt, "?k=0.08" },
    };
    auto& preferences = platform::PreferenceStore::standard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // Sets or removes all three keys for every row, so that no value from the row before leaks
        // into the query.
        for (const auto& [key, value] : { std::pair { Constants::UserDefaultsKey::KKey, c.k },
                 std::pair { Constants::UserDefaultsKey::TaxRate, c.taxRate },
                 std::pair { Constants::UserDefaultsKey::Deduction, c.deduction } }) {
            if (value)
                preferences.setDouble(key, *value);
            else
                preferences.remove(key);
        }
        EXPECT_EQ(APIClient::calculatorQuery(), QString::fromLatin1(c.query));
    }

    // The items sit between the identifier and the transport's own items.
    auto& recorder = peerAnswering(200, R"({"id": 5})");
    // The last row has left k = 0.08 as the sole stored preference, which is why the request below
    // carries just that item.
    std::optional<ListingResult> result;
    APIClient::sharedClient().propertyDetails(QStringLiteral("12/../x"), [&](ListingResult r) { result = r; });
    ASSERT_TRUE(arrives(result));
    ASSERT_EQ(recorder.requests.size(), 1);
    // The identifier is escaped as one segment, "12/../x" becoming "12%2F..%2Fx", so it cannot
    // change the path.
    EXPECT_TRUE(recorder.requests[0].target.startsWith("/api/v3/listings/12%2F..%2Fx?k=0.08&search_token="))
        << recorder.requests[0].target.toStdString();
}

TEST_F(APIClientListings, DetailCallsReadTheFullRecord)
{
    std::optional<ListingResult> fresh;
    APIClient::sharedClient().propertyDetails(QStringLiteral("1001"), [&](ListingResult r) { fresh = r; });
    ASSERT_TRUE(arrives(fresh));
    ASSERT_TRUE(fresh->isSuccess()) << fresh->error().description().toStdString();
    EXPECT_TRUE(fresh->value()->detailsFullyLoaded);
    EXPECT_EQ(fresh->value()->slug, QStringLiteral("listing-1001"));
    EXPECT_EQ(fresh->value()->openHouses.size(), 2);

    // The append form merges into the very listing it was given.
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 1004 }, { "address_with_unit", "kept" } });
    // The listing starts with the address "kept" so that the check below can prove the answer
    // overwrites fields that already have a value.
    std::optional<ListingResult> merged;
    APIClient::sharedClient().propertyDetailsAppend(listing, [&](ListingResult r) { merged = r; });
    ASSERT_TRUE(arrives(merged));
    ASSERT_TRUE(merged->isSuccess());
    // Compares the pointers, not the contents: other holders of this listing see the loaded
    // details without being handed a new object.
    EXPECT_EQ(merged->value().get(), listing.get());
    EXPECT_TRUE(listing->detailsFullyLoaded);
    EXPECT_EQ(listing->addressWithUnit, QStringLiteral("14 Harbor Street #4A"));

    // This form hands over the raw dictionary, where latitude is still text; toString would give
    // an empty string for a JSON number.
    std::optional<QJsonObject> dictionary;
    APIClient::sharedClient().listingDetailsAppend(
        1002, [&](const QJsonObject& d) { dictionary = d; }, [](const platform::Error&) {});
    ASSERT_TRUE(arrives(dictionary));
    EXPECT_EQ(dictionary->value("latitude").toString(), QStringLiteral("40.7123"));

    // The view model passes the listing itself instead of an APIResponse, so the optional holds a
    // shared pointer and is dereferenced twice.
    std::optional<std::shared_ptr<Property>> viaViewModel;
    ListingDetailViewModel::fetchListingDetail(
        1003, [&](std::shared_ptr<Property> p) { viaViewModel = p; }, {});
    ASSERT_TRUE(arrives(viaViewModel));
    EXPECT_EQ((*viaViewModel)->objectId(), QStringLiteral("1003"));
}

TEST_F(APIClientListings, DetailFailures)
{
    // An unknown identifier is tried through the client and through the view model, which has to
    // pass on the client's 404 unchanged.
    std::optional<ListingResult> unknown;
    std::optional<platform::Error> viaViewModel;
    APIClient::sharedClient().propertyDetails(QStringLiteral("77"), [&](ListingResult r) { unknown = r; });
    ListingDetailViewModel::fetchListingDetail(
        77, {}, [&](const platform::Error& e) { viaViewModel = e; });
    ASSERT_TRUE(arrives(unknown));
    ASSERT_TRUE(arrives(viaViewModel));
    ASSERT_TRUE(unknown->isError());
    EXPECT_EQ(unknown->error().code, 404);
    EXPECT_EQ(viaViewModel->code, 404);

    // A 2xx answer without "id" is the parse error carrying that answer.
    peerAnswering(200, R"({"error": "Listing unavailable"})");
    // Status 200 does not make this a record. The whole answer is kept under "response", so the
    // server's "error" text can still be read from the parse error.
    std::optional<ListingResult> noId;
    std::optional<platform::Error> appendError;
    APIClient::sharedClient().propertyDetails(QStringLiteral("1"), [&](ListingResult r) { noId = r; });
    APIClient::sharedClient().listingDetailsAppend(
        1, [](const QJsonObject&) {}, [&](const platform::Error& e) { appendError = e; });
    ASSERT_TRUE(arrives(noId));
    ASSERT_TRUE(arrives(appendError));
    EXPECT_EQ(noId->error().code, 90001);
    EXPECT_EQ(noId->error().userInfo.value(QStringLiteral("response")).toMap().value("error").toString(),
        QStringLiteral("Listing unavailable"));
    EXPECT_EQ(appendError->code, 90001);
}

TEST_F(APIClientListings, CancellationIsReportedOnlyByTheNewRecordCall)
{
    // The record calls and the open houses call use different paths, so both need a delay;
    // otherwise an answer could arrive before the cancel.
    server.setFault(QStringLiteral("/api/v3/listings/1001"), markettest::slowAnswer());
    server.setFault(QStringLiteral("/api/listings/1001/upcoming_open_houses"), markettest::slowAnswer());
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 1001 } });

    // Counts the callbacks of the three calls that have to stay silent, their success and error
    // callbacks alike.
    int quietCalls = 0;
    std::optional<ListingResult> reported;
    // Keeps a handle for each call so that all four can be cancelled. The first one, which creates
    // a new record, reports the cancellation as an error; the other three drop their callbacks.
    std::vector<APIClient::RequestHandle> handles {
        APIClient::sharedClient().propertyDetails(QStringLiteral("1001"), [&](ListingResult r) { reported = r; }),
        APIClient::sharedClient().propertyDetailsAppend(listing, [&](ListingResult) { ++quietCalls; }),
        APIClient::sharedClient().listingDetailsAppend(
            1001, [&](const QJsonObject&) { ++quietCalls; }, [&](const platform::Error&) { ++quietCalls; }),
        APIClient::sharedClient().openHousesFor(
            listing, [&](APIResponse<QList<std::shared_ptr<OpenHouse>>>) { ++quietCalls; }),
    };
    for (auto& handle : handles)
        handle->cancel();

    ASSERT_TRUE(arrives(reported, 1000));
    ASSERT_TRUE(reported->isError());
    EXPECT_EQ(reported->error().code, Constants::HTTPClient::ErrorCode::Cancelled);
    EXPECT_TRUE(staysQuiet(quietCalls));
    // A cancelled append must leave the caller's listing as it was, not marked as loaded.
    EXPECT_FALSE(listing->detailsFullyLoaded);
}

TEST_F(APIClientListings, OpenHousesAreTheUpcomingOnes)
{
    using Result = APIResponse<QList<std::shared_ptr<OpenHouse>>>;
    // Listing 1001 has an open house to come and listing 1003 has none.
    std::optional<Result> withOpenHouses;
    std::optional<Result> without;
    APIClient::sharedClient().openHousesFor(
        std::make_shared<Property>(QJsonObject { { "id", 1001 } }), [&](Result r) { withOpenHouses = r; });
    APIClient::sharedClient().openHousesFor(
        std::make_shared<Property>(QJsonObject { { "id", 1003 } }), [&](Result r) { without = r; });
    ASSERT_TRUE(arrives(withOpenHouses));
    ASSERT_TRUE(arrives(without));
    ASSERT_TRUE(withOpenHouses->isSuccess());
    // The full record of listing 1001 holds two open houses, as the detail test shows, but this
    // call returns just the one with identifier "1".
    ASSERT_EQ(withOpenHouses->value().size(), 1);
    EXPECT_EQ(withOpenHouses->value().first()->objectId(), QStringLiteral("1"));
    // Having no open houses is a success with an empty list, not an error.
    ASSERT_TRUE(without->isSuccess());
    EXPECT_TRUE(without->value().isEmpty());

    peerAnswering(200, R"({"open_houses": {"id": 1}})");
    // A single object in place of the list is refused, not treated as a list of one.
    std::optional<Result> wrong;
    APIClient::sharedClient().openHousesFor(
        std::make_shared<Property>(QJsonObject { { "id", 1 } }), [&](Result r) { wrong = r; });
    ASSERT_TRUE(arrives(wrong));
    EXPECT_EQ(wrong->error().code, 90001);
}

TEST_F(APIClientListings, PriceRecalculation)
{
    using Result = APIResponse<SelvoPrice>;
    // The amounts are compared as texts, which checks them exactly, without floating point
    // rounding.
    std::optional<Result> result;
    APIClient::sharedClient().recalculateSelvoprice(
        std::make_shared<Property>(QJsonObject { { "id", 1001 } }), 0.1, 1.0, 0.5, [&](Result r) { result = r; });
    ASSERT_TRUE(arrives(result));
    ASSERT_TRUE(result->isSuccess()) << result->error().description().toStdString();
    // 525000 less a tenth of it at a half tax rate.
    EXPECT_EQ(result->value().adjustments.toString(), QStringLiteral("-26250"));
    // The adjustment is 525000 × 0.1 × 0.5 = 26250, sent with a minus sign, so the adjusted price
    // is 525000 − 26250 = 498750. The field is optional and has to be checked before it is read.
    ASSERT_TRUE(result->value().adjusted.has_value());
    EXPECT_EQ(result->value().adjusted->toString(), QStringLiteral("498750"));

    peerAnswering(200, R"({"adjustments": 1, "adjusted": null})");
    // A body with a bare number for the adjustment and null for the price makes no result and ends
    // in the parse error.
    std::optional<Result> wrong;
    APIClient::sharedClient().recalculateSelvoprice(
        std::make_shared<Property>(QJsonObject { { "id", 1 } }), 0.1, 1, 0.5, [&](Result r) { wrong = r; });
    ASSERT_TRUE(arrives(wrong));
    EXPECT_EQ(wrong->error().code, 90001);
}

TEST_F(APIClientListings, LocationsAndIdentifiersOfASearch)
{
    using MapResult = APIResponse<std::shared_ptr<MapPropertyList>>;
    using IdResult = APIResponse<QList<qint64>>;
    // The same search endpoint shape is not assumed for both: the map call reads a count and a
    // list of items, the identifier call reads plain numbers.
    std::optional<MapResult> located;
    std::optional<IdResult> ids;
    APIClient::sharedClient().requestListAllPropertiesForMap(
        QStringLiteral("page=1&per_page=20"), [&](MapResult r) { located = r; });
    APIClient::sharedClient().propertyIDsForSearch(
        QStringLiteral("columns[0][field]=listing_price&columns[0][dir]=desc"), [&](IdResult r) { ids = r; });
    ASSERT_TRUE(arrives(located));
    ASSERT_TRUE(arrives(ids));

    ASSERT_TRUE(located->isSuccess()) << located->error().description().toStdString();
    const MapPropertyList& list = *located->value();
    EXPECT_EQ(list.totalEntriesCount, 24);
    ASSERT_TRUE(list.locationItems.has_value());
    // All 24 locations arrive although the query asks for 20 per page, so the map is not limited
    // to one page.
    ASSERT_EQ(list.locationItems->size(), 24);
    // Looks the item up by its identifier, so the test does not depend on the order of the
    // locations.
    const auto second = std::find_if(
        list.locationItems->begin(), list.locationItems->end(), [](const auto& item) { return item->itemId == 1002; });
    ASSERT_NE(second, list.locationItems->end());
    ASSERT_TRUE((*second)->itemLocation.has_value());
    EXPECT_DOUBLE_EQ((*second)->itemLocation->longitude, -74.0123);

    ASSERT_TRUE(ids->isSuccess());
    ASSERT_EQ(ids->value().size(), 24);
    EXPECT_EQ(ids->value().first(), 1024); // the dearest first

    // Each body goes to both calls, and the flags are separate because an answer that suits one
    // may be wrong for the other.
    struct Case
    {
        const char* body;
        bool mapFails;
        bool idsFail;
    };
    // A count given as text or a missing item list fails the map call. An unusable position does
    // not: the item stays in the list without a location. Latitude 91 lies outside the range of
    // -90 to 90. The plain list [1, 2, 3] suits the identifier call alone.
    const Case cases[] = {
        { R"([{"total_entries": "24"}, []])", true, true },
        { R"([{"total_entries": 2}])", true, true },
        { R"([{"total_entries": 2}, [{"id": "12", "location": [40.7, -74.0]}]])", false, true },
        // The server's plain form, read from the text: a position off the globe is none.
        { R"([{"total_entries":2},[{"id":12,"location":[[91],[-74.0]]}]])", false, true },
        { "[1, 2, 3]", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        peerAnswering(200, c.body);
        // Fresh optionals for every row, as an old value would end the wait before the new answer
        // came.
        std::optional<MapResult> map;
        std::optional<IdResult> list;
        APIClient::sharedClient().requestListAllPropertiesForMap(QString(), [&](MapResult r) { map = r; });
        APIClient::sharedClient().propertyIDsForSearch(QString(), [&](IdResult r) { list = r; });
        ASSERT_TRUE(arrives(map));
        ASSERT_TRUE(arrives(list));
        EXPECT_EQ(map->isError(), c.mapFails);
        EXPECT_EQ(list->isError(), c.idsFail);
        // Two rows get here, and both hold one item with identifier 12, once as text and once as a
        // number, and no usable position. That is why the same checks fit both.
        if (map->isSuccess()) {
            // A flat pair is no position; a numeric text is an id.
            const auto& item = map->value()->locationItems->first();
            EXPECT_EQ(item->itemId, 12);
            EXPECT_FALSE(item->itemLocation.has_value());
        }
    }
}

TEST_F(APIClientListings, BuildingTypeahead)
{
    using Result = APIResponse<QList<std::shared_ptr<AddressTypeahead>>>;
    // One query has a match and the other is empty; they run side by side with separate results.
    std::optional<Result> matches;
    std::optional<Result> blank;
    APIClient::sharedClient().buildingAddressTypeahead(QStringLiteral("harbor"), [&](Result r) { matches = r; });
    APIClient::sharedClient().buildingAddressTypeahead(QString(), [&](Result r) { blank = r; });
    ASSERT_TRUE(arrives(matches));
    ASSERT_TRUE(arrives(blank));
    ASSERT_TRUE(matches->isSuccess());
    ASSERT_EQ(matches->value().size(), 1);
    const AddressTypeahead& harbor = *matches->value().first();
    EXPECT_EQ(harbor.id, 500);
    EXPECT_EQ(harbor.displayAddress, QStringLiteral("10 HARBOR ST"));
    // Every third listing (1003, 1006, …) stands in building 500; those with odd numbers are sales.
    EXPECT_EQ(harbor.activeSalesCount, 4);
    // Listings 1003, 1006 and so on up to 1024 are eight. The odd ones, 1003, 1009, 1015 and 1021,
    // are the four sales, which leaves four rentals.
    EXPECT_EQ(harbor.activeRentalsCount, 4);
    // An empty query succeeds without matches, so a caller needs no special case for a cleared
    // search field.
    ASSERT_TRUE(blank->isSuccess());
    EXPECT_TRUE(blank->value().isEmpty());

    peerAnswering(200, R"({"results": []})");
    // The call expects a bare list; the same list wrapped in an object is the parse error, even
    // when it is empty.
    std::optional<Result> object;
    APIClient::sharedClient().buildingAddressTypeahead(QStringLiteral("x"), [&](Result r) { object = r; });
    ASSERT_TRUE(arrives(object));
    EXPECT_EQ(object->error().code, 90001);
}

} // namespace
