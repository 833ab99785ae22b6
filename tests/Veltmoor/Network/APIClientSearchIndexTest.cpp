#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Search/SearchResults.h"

#include "support/MarketTestSupport.h"

namespace {

using markettest::MarketTest;

TEST(SearchIndexBody, IdentifierFormCarriesThePageAndTheSortOfTheIndex)
{
    struct Case
    {
        PropertySortingKey key;
        const char* field;
        const char* direction;
    };
    const Case cases[] = {
        { PropertySortingKey::dateAdded, "list_date", "desc" },
        { PropertySortingKey::priceLowestFirst, "listing_price", "asc" },
        { PropertySortingKey::priceHighestFirst, "listing_price", "desc" },
        { PropertySortingKey::address, "bbl", "asc" },
        { PropertySortingKey::beds, "num_bedrooms", "desc" },
        { PropertySortingKey::baths, "num_baths", "desc" },
        { PropertySortingKey::totalRooms, "num_rooms", "desc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QJsonObject body = APIClient::searchIndexBodyForIDs({ 3, 1, 2 }, c.key, 20);
        EXPECT_EQ(body.value("sort").toObject(), (QJsonObject { { c.field, c.direction } }));
    }

    const QJsonObject body = APIClient::searchIndexBodyForIDs({ 3, 1, 2 }, PropertySortingKey::priceLowestFirst, 20);
    EXPECT_EQ(body.size(), 7);
    EXPECT_EQ(body.value("index"), QStringLiteral("listings"));
    EXPECT_EQ(body.value("from").toInt(), 20);
    EXPECT_EQ(body.value("size").toInt(), 20);
    EXPECT_EQ(body.value("_source").toArray(), (QJsonArray { "open_houses", "history" }));
    const QJsonValue ids = body.value("query")["filtered"]["filter"]["terms"]["id"];
    EXPECT_EQ(ids.toArray(), (QJsonArray { 3, 1, 2 }));
    EXPECT_TRUE(ids.toArray().first().isDouble());
    const QJsonArray fields = body.value("fields").toArray();
    ASSERT_EQ(fields.size(), 26);
    EXPECT_EQ(fields.first(), QStringLiteral("num_bedrooms"));
    EXPECT_EQ(fields.at(8), QStringLiteral("id"));
    EXPECT_EQ(fields.last(), QStringLiteral("sponsored"));
}

TEST(SearchIndexBody, SlugForms)
{
    const QJsonObject listing = APIClient::searchIndexBodyForListingSlug(QStringLiteral("a-b"));
    EXPECT_EQ(listing,
        (QJsonObject { { "index", "listings" },
            { "query",
                QJsonObject { { "filtered",
                    QJsonObject { { "filter", QJsonObject { { "term", QJsonObject { { "slug", "a-b" } } } } } } } } },
            { "fields", QJsonArray::fromStringList(Property::ESRequestFields()) }, { "from", 0 }, { "size", 1 },
            { "sort", QJsonObject { { "listing_price", "asc" } } } }));

    const QJsonObject building = APIClient::searchIndexBodyForBuildingSlug(QStringLiteral("a-b"));
    EXPECT_EQ(building.value("index"), QStringLiteral("buildings"));
    EXPECT_EQ(building.value("query"), listing.value("query"));
    EXPECT_EQ(building.value("sort").toObject(), (QJsonObject { { "id", "asc" } }));
    EXPECT_FALSE(building.contains("fields"));
    EXPECT_FALSE(building.contains("_source"));
    EXPECT_EQ(building.size(), 5);
}

TEST(SearchIndexHits, ReadingTheAnswer)
{
    const QJsonObject fields { { "id", QJsonArray { 9 } }, { "listing_price", QJsonArray { 700000 } },
        { "address_with_unit", QJsonArray { "1 Main St" } } };
    const QJsonObject source { { "open_houses", QJsonArray { QJsonObject { { "id", 4 } } } } };
    auto answer = [](const QJsonValue& total, const QJsonArray& hits) {
        return QJsonObject { { "hits", QJsonObject { { "total", total }, { "hits", hits } } } };
    };

    qint64 total = -1;
    const auto listings
        = APIClient::listingsFromHits(answer(41,
                                          QJsonArray { QJsonObject { { "fields", fields }, { "_source", source } },
                                              QJsonObject { { "_source", source } } }),
            true, &total);
    ASSERT_TRUE(listings.has_value());
    EXPECT_EQ(total, 41);
    // The hit without fields is left out while the total still counts it.
    ASSERT_EQ(listings->size(), 1);
    const Property& listing = *listings->first();
    EXPECT_EQ(listing.objectId(), QStringLiteral("9"));
    EXPECT_EQ(listing.listingPrice, 700000);
    EXPECT_EQ(listing.addressWithUnit, QStringLiteral("1 Main St"));
    ASSERT_EQ(listing.openHouses.size(), 1);
    // No "history" in the source: the listing keeps none and is still returned.
    EXPECT_TRUE(listing.listingHistory.isEmpty());

    const QJsonArray oneHit { QJsonObject { { "fields", fields } } };
    EXPECT_FALSE(APIClient::listingsFromHits(answer("41", oneHit), true).has_value());
    EXPECT_FALSE(APIClient::listingsFromHits(answer(QJsonValue(), oneHit), true).has_value());
    // The slug form reads no total.
    EXPECT_TRUE(APIClient::listingsFromHits(answer(QJsonValue(), oneHit), false).has_value());
    EXPECT_FALSE(APIClient::listingsFromHits(answer(1, QJsonArray { 1 }), false).has_value());
    EXPECT_FALSE(APIClient::listingsFromHits(QJsonObject { { "hits", QJsonArray() } }, false).has_value());
    EXPECT_FALSE(APIClient::listingsFromHits(QJsonArray(), false).has_value());

    for (const auto& [count, pages] : { std::pair { 40, 2 }, { 41, 3 }, { 0, 0 }, { 1, 1 }, { 20, 1 } }) {
        SCOPED_TRACE(count);
        EXPECT_EQ(SearchResults::pagesFor(count), pages);
    }
}

class APIClientSearchIndex : public MarketTest
{
};

TEST_F(APIClientSearchIndex, ListingsByIdentifierComeInTheAskedOrderWithOpenHousesAndHistory)
{
    using Result = APIResponse<SearchResults>;
    std::optional<Result> result;
    APIClient::sharedClient().searchPropertiesByID(
        { 1002, 1001, 1003, 999 }, PropertySortingKey::priceHighestFirst, 0, [&](Result r) { result = r; });
    ASSERT_TRUE(arrives(result));
    ASSERT_TRUE(result->isSuccess()) << result->error().description().toStdString();
    const SearchResults& page = result->value();
    EXPECT_EQ(page.total, 3);
    EXPECT_EQ(page.totalPages, 1);
    EXPECT_EQ(page.searchID, 0);
    ASSERT_EQ(page.properties.size(), 3);
    EXPECT_EQ(page.properties[0]->objectId(), QStringLiteral("1003"));
    EXPECT_EQ(page.properties[2]->objectId(), QStringLiteral("1001"));
    const Property& withExtras = *page.properties[2];
    EXPECT_EQ(withExtras.listingPrice, 525000);
    EXPECT_EQ(withExtras.openHouses.size(), 2);
    EXPECT_EQ(withExtras.listingHistory.size(), 2);

    std::optional<Result> secondPage;
    QList<qint64> all;
    for (qint64 id = 1001; id <= 1024; ++id)
        all.append(id);
    APIClient::sharedClient().searchPropertiesByID(
        all, PropertySortingKey::priceLowestFirst, 20, [&](Result r) { secondPage = r; });
    ASSERT_TRUE(arrives(secondPage));
    ASSERT_TRUE(secondPage->isSuccess());
    EXPECT_EQ(secondPage->value().total, 24);
    EXPECT_EQ(secondPage->value().totalPages, 2);
    ASSERT_EQ(secondPage->value().properties.size(), 4);
    EXPECT_EQ(secondPage->value().properties.last()->objectId(), QStringLiteral("1024"));
}

TEST_F(APIClientSearchIndex, ListingBySlug)
{
    using Result = APIResponse<std::shared_ptr<Property>>;
    std::optional<Result> found;
    std::optional<Result> missing;
    APIClient::sharedClient().listingBySlug(QStringLiteral("listing-1004"), [&](Result r) { found = r; });
    APIClient::sharedClient().listingBySlug(QStringLiteral("no-such-listing"), [&](Result r) { missing = r; });
    ASSERT_TRUE(arrives(found));
    ASSERT_TRUE(arrives(missing));
    ASSERT_TRUE(found->isSuccess()) << found->error().description().toStdString();
    EXPECT_EQ(found->value()->objectId(), QStringLiteral("1004"));
    EXPECT_EQ(found->value()->numBedrooms, 1.0);
    ASSERT_TRUE(missing->isError());
    EXPECT_EQ(missing->error().code, 90001);
}

TEST_F(APIClientSearchIndex, CancellationsAreReported)
{
    server.setFault(QStringLiteral("/report/search"), markettest::slowAnswer());
    std::optional<APIResponse<SearchResults>> byId;
    std::optional<APIResponse<std::shared_ptr<Property>>> bySlug;
    auto first = APIClient::sharedClient().searchPropertiesByID(
        { 1001 }, PropertySortingKey::dateAdded, 0, [&](auto r) { byId = r; });
    auto second = APIClient::sharedClient().listingBySlug(QStringLiteral("listing-1001"), [&](auto r) { bySlug = r; });
    first->cancel();
    second->cancel();
    ASSERT_TRUE(arrives(byId, 1000));
    ASSERT_TRUE(arrives(bySlug, 1000));
    EXPECT_EQ(byId->error().code, Constants::HTTPClient::ErrorCode::Cancelled);
    EXPECT_EQ(bySlug->error().code, Constants::HTTPClient::ErrorCode::Cancelled);
}

} // namespace
