#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapEntityItem.h"
#include "Veltmoor/Results/MapPropertyList.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(MapPropertyItem, IdentifierAndPosition)
{
    struct Case
    {
        const char* json;
        std::optional<qint64> id;
        bool located;
    };
    const Case cases[] = {
        { R"({"id": 12, "location": [[40.5, 1], [-74.25]]})", 12, true },
        { R"({"id": "+12", "location": [[40.5], [-74.25], [9]]})", 12, true },
        { R"({"id": "-7"})", -7, false },
        { R"({"id": "12a", "location": [40.5, -74.25]})", std::nullopt, false }, // a flat pair is no position
        { R"({"id": " 12", "location": [[40.5]]})", std::nullopt, false },
        { R"({"id": "", "location": [[], [-74.25]]})", std::nullopt, false },
        { R"({"id": 1.5, "location": [["40.5"], [-74.25]]})", std::nullopt, false },
        { R"({"id": null, "location": {"lat": 40.5, "lng": -74.25}})", std::nullopt, false },
        { R"({"id": "99999999999999999999"})", std::nullopt, false },
        // Positions off the globe (found by fuzzing the located-results answer).
        { R"({"id": 60, "location": [[40.7686623], [-983.762034]]})", 60, false },
        { R"({"id": 61, "location": [[90.5], [-74.25]]})", 61, false },
        { R"({"id": 62, "location": [[1e308], [1e308]]})", 62, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const MapPropertyItem item(object(c.json));
        EXPECT_EQ(item.itemId, c.id);
        EXPECT_EQ(item.itemLocation.has_value(), c.located);
        EXPECT_EQ(item.itemLocationCoordinate.has_value(), c.located);
        if (c.located) {
            EXPECT_DOUBLE_EQ(item.itemLocation->latitude, 40.5);
            EXPECT_DOUBLE_EQ(item.itemLocation->longitude, -74.25);
        }
    }
}

TEST(MapEntityItem, KindAndLoosePosition)
{
    struct Case
    {
        const char* json;
        MapEntityItem::Type type;
        std::optional<platform::map::Coordinate> position;
    };
    const Case cases[] = {
        { R"({"id": 1, "type": "Building", "latitude": 40.5, "longitude": -74.25})", MapEntityItem::Type::building,
            platform::map::Coordinate { 40.5, -74.25 } },
        { R"({"id": 1, "type": "building", "latitude": "40.5abc", "longitude": "-74.25"})",
            MapEntityItem::Type::property, platform::map::Coordinate { 40.5, -74.25 } },
        // A text without a leading number reads as 0.
        { R"({"type": "Property", "latitude": "north", "longitude": 3})", MapEntityItem::Type::property,
            platform::map::Coordinate { 0, 3 } },
        { R"({"type": "Building", "latitude": null, "longitude": 3})", MapEntityItem::Type::building, std::nullopt },
        { R"({"type": 2, "latitude": 1})", MapEntityItem::Type::property, std::nullopt },
        { R"({"type": "Building", "latitude": "40.5", "longitude": "-983.76"})", MapEntityItem::Type::building,
            std::nullopt },
        { R"({"type": "Property", "latitude": -91, "longitude": 3})", MapEntityItem::Type::property, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const MapEntityItem item(object(c.json));
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.itemLocation, c.position);
        // Only "location" fills the kept coordinate.
        EXPECT_FALSE(item.itemLocationCoordinate.has_value());
    }

    const MapEntityItem both(object(R"({"id": "3", "location": [[1], [2]], "latitude": 5, "longitude": 6})"));
    EXPECT_EQ(both.itemId, 3);
    EXPECT_EQ(both.itemLocation, (platform::map::Coordinate { 5, 6 }));
    EXPECT_EQ(both.itemLocationCoordinate, (platform::map::Coordinate { 1, 2 }));
}

TEST(MapPropertyList, StartsWithTheTotalAndNoItems)
{
    const MapPropertyList list(42);
    EXPECT_EQ(list.totalEntriesCount, 42);
    ASSERT_TRUE(list.locationItems.has_value());
    EXPECT_TRUE(list.locationItems->isEmpty());
}

// Answers of "/search/fetchall" that once gave items no map can place (found by fuzzing the reader).
TEST(MapPropertyList, InputsThatBrokeTheReader)
{
    struct Case
    {
        const char* answer;
        bool readable;
    };
    const Case cases[] = {
        { R"([{"total_entries":60},[{"id":60,"location":[[40.7686623],[-983.762034]]},{"id'":59,"location":[[40.7591975],[-74.0366242]]},{"ied":"61","location":[40.7,-73.9]}]])",
            true },
        // A total below zero.
        { R"([{"total_entries":-60},[{"]d9}.,2i`":59,"l+ocatio&n":[20.7,-73.9]}]])", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto list = APIClient::locatedItemsFromAnswer(QJsonDocument::fromJson(c.answer).array());
        ASSERT_EQ(bool(list), c.readable);
        if (!list)
            continue;
        ASSERT_TRUE(list->locationItems && list->totalEntriesCount);
        EXPECT_GE(*list->totalEntriesCount, 0);
        for (const auto& item : *list->locationItems)
            EXPECT_TRUE(!item->itemLocation || item->itemLocation->isValid());
    }
}

} // namespace
