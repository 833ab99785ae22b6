/*
 * Checks what an InterfaceState holds right after each way of building it: from a kind alone, from
 * a kind and a number, from an opened Entity, or from a marker's listings with a camera or a
 * frame. Small builders make records with just the fields the expectations read. Most tests then
 * walk a table of cases and compare the state's public fields with the row. No test touches a
 * window, a server or shared state, so they can run in any order.
 */
#include "Veltmoor/App/InterfaceState.h"

#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/MapPropertyItem.h"

#include <QHash>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using Type = NavigationManager::StateType;
using platform::map::Coordinate;

// The id is the only parsed value; location and address are assigned afterwards, so the expected
// title rests on the id alone: 7 gives "12 Quay Street #7". A null location stands for a listing
// that has no place on the map.
std::shared_ptr<Property> listing(qint64 id, std::optional<Property::Location> location)
{
    auto property = std::make_shared<Property>(QJsonObject { { "id", id } });
    property->location = location;
    property->address = QStringLiteral("12 Quay Street #%1").arg(id);
    return property;
}

// The building counterpart, titled from displayAddress: id 12 gives "The Granary, 12 Mill Lane".
std::shared_ptr<Building> building(qint64 id, std::optional<Building::Location> location)
{
    auto record = std::make_shared<Building>(QJsonObject { { "id", id } });
    record->location = location;
    record->displayAddress = QStringLiteral("The Granary, %1 Mill Lane").arg(id);
    return record;
}

// The items are built from empty JSON because the tests read only how many there are; a count of 0
// gives an empty list.
QList<std::shared_ptr<MapPropertyItem>> items(int count)
{
    QList<std::shared_ptr<MapPropertyItem>> list;
    for (int i = 0; i < count; ++i)
        list << std::make_shared<MapPropertyItem>(QJsonObject {});
    return list;
}

TEST(InterfaceStateTest, KindsCompareAndHashByCaseInTheirOrder)
{
    const QList<Type> kinds { Type::default_, Type::propertyDetail, Type::buildingDetail, Type::annotationDetail,
        Type::search, Type::contacts, Type::tags, Type::discussions, Type::compare, Type::myListings };
    QHash<Type, int> seen;
    // The size is read before the insertion, so the kinds are numbered 0 to 9. Two kinds that
    // compared equal would share an entry, leaving fewer than ten and a lower number for the last.
    for (Type kind : kinds)
        seen.insert(kind, int(seen.size()));
    EXPECT_EQ(seen.size(), 10);
    // A missing key would give 0 here, so 9 also proves that the lookup finds the kind again by
    // its hash.
    EXPECT_EQ(seen.value(Type::myListings), 9);
    EXPECT_NE(Type::compare, Type::myListings);
}

TEST(InterfaceStateTest, TitlesAndTheFullScreenPaneByKind)
{
    struct Case
    {
        Type type;
        // Null means no title was set, which differs from a title that is an empty string.
        std::optional<QString> title;
        bool isFullscreen;
    };
    const Case cases[] = {
        { Type::default_, std::nullopt, false },
        { Type::propertyDetail, std::nullopt, false },
        { Type::buildingDetail, std::nullopt, false },
        { Type::annotationDetail, std::nullopt, false },
        { Type::search, std::nullopt, false },
        { Type::contacts, QStringLiteral("CONTACTS"), false },
        { Type::tags, QStringLiteral("MY TAGS"), false },
        { Type::discussions, std::nullopt, true },
        { Type::compare, QStringLiteral("COMPARE LISTINGS"), false },
        { Type::myListings, QStringLiteral("MY LISTINGS"), false },
    };
    for (const Case& c : cases) {
        const InterfaceState state(c.type);
        // Adds the kind's number to a failure's message, since every row runs through the same
        // expectations.
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(state.type, c.type);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(state.isFullscreen, c.isFullscreen);
        EXPECT_FALSE(state.entityID);
        EXPECT_FALSE(state.modified || state.singleEntityView || state.multipleEntityMode);
    }
    // The number is kept as text, and with no record behind it there is no address to make a title
    // from.
    const InterfaceState numbered(Type::buildingDetail, 4021);
    EXPECT_EQ(numbered.type, Type::buildingDetail);
    EXPECT_EQ(numbered.entityID, QStringLiteral("4021"));
    EXPECT_FALSE(numbered.title);
    const InterfaceState empty;
    EXPECT_EQ(empty.type, Type::default_);
    EXPECT_FALSE(empty.title || empty.inspectorView || empty.entity);
}

TEST(InterfaceStateTest, AnOpenListingOrBuildingTakesItsKindAddressAndPlace)
{
    struct Case
    {
        const char* name;
        Entity entity;
        Type type;
        std::optional<QString> entityID;
        std::optional<QString> title;
        std::optional<Coordinate> place;
    };
    // A default Entity counts as a listing, as the row with a plain Entity() expects, so the
    // building kind has to be set by hand.
    Entity bareBuilding;
    bareBuilding.setType(EntityType::building);
    // As a discussion's subject and a building's short listing give a listing: the street and unit joined by a
    // blank, or only the address with the unit; the title is the address with the unit's "#" either way.
    auto subject = std::make_shared<Property>(QJsonObject { { "id", 16 }, { "address", "185 Larchmont Place" },
        { "unit_number", "16E" }, { "address_with_unit", "185 Larchmont Place #16E" } });
    // With no "address" or "unit_number" given, the expected title can only come from
    // "address_with_unit".
    auto shortListing = std::make_shared<Property>(QJsonObject { { "id", 41 }, { "address_with_unit", "65 Dunmere Place #41B" } });
    const Case cases[] = {
        { "a discussion's listing", Entity(subject), Type::propertyDetail, "16", "185 Larchmont Place #16E", std::nullopt },
        { "a building's listing", Entity(shortListing), Type::propertyDetail, "41", "65 Dunmere Place #41B", std::nullopt },
        { "listing", Entity(listing(7, Property::Location { 40.71, -74.0 })), Type::propertyDetail, "7",
            "12 Quay Street #7", Coordinate { 40.71, -74.0 } },
        { "listing without a location", Entity(listing(8, std::nullopt)), Type::propertyDetail, "8",
            "12 Quay Street #8", std::nullopt },
        { "building", Entity(building(12, Building::Location { 40.8, -73.9 })), Type::buildingDetail, "12",
            "The Granary, 12 Mill Lane", Coordinate { 40.8, -73.9 } },
        { "listing item without its record", Entity(), Type::propertyDetail, std::nullopt, std::nullopt, std::nullopt },
        { "building item without its record", bareBuilding, Type::buildingDetail, std::nullopt, std::nullopt,
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag may change singleEntityView and nothing else, so both passes share the row's
        // other expectations.
        for (const bool single : { false, true }) {
            const InterfaceState state(c.entity, single);
            EXPECT_EQ(state.type, c.type);
            EXPECT_EQ(state.entityID, c.entityID);
            EXPECT_EQ(state.title, c.title);
            EXPECT_EQ(state.mapLocation, c.place);
            // Both coordinates come from the record's location, and both stay null when it has
            // none.
            EXPECT_EQ(state.selectedCoordinatesForRefresh, c.place);
            EXPECT_EQ(state.singleEntityView, single);
            // Stops the test here if there is no entity, because the next line dereferences it.
            ASSERT_TRUE(state.entity);
            EXPECT_EQ(state.entity->type(), c.entity.type());
            // Never set by opening an item.
            EXPECT_FALSE(state.isFullscreen || state.multipleEntityMode || state.mapFrame || state.mapCamera);
        }
    }
}

TEST(InterfaceStateTest, AMarkersListingsAreCountedAlwaysInThePlural)
{
    const Coordinate spot { 40.75, -73.98 };
    const platform::map::CameraPosition camera(spot, 15.5f);
    const platform::map::MapRect frame = platform::map::MapRect::world();
    for (const int count : { 0, 1, 2, 31 }) {
        for (const bool multiple : { false, true }) {
            const InterfaceState withCamera(items(count), spot, camera, multiple);
            const InterfaceState withFrame(items(count), spot, frame, multiple);
            // Pointers let both overloads' states go through the same checks without being copied.
            for (const InterfaceState* state : { &withCamera, &withFrame }) {
                EXPECT_EQ(state->type, Type::annotationDetail);
                // One item gives "1 LISTINGS" here, whereas setTitleForSearchResults gives "1
                // LISTING".
                EXPECT_EQ(state->title, QStringLiteral("%1 LISTINGS").arg(count));
                EXPECT_EQ(state->mapLocation, spot);
                EXPECT_EQ(state->selectedCoordinatesForRefresh, spot);
                ASSERT_TRUE(state->mapPropertyItems);
                EXPECT_EQ(state->mapPropertyItems->size(), count);
                // The last argument changes nothing; the caller sets the mode.
                EXPECT_FALSE(state->multipleEntityMode);
                EXPECT_FALSE(state->entity || state->entityID);
            }
            // A state keeps whichever of camera and frame it was given and leaves the other null.
            EXPECT_EQ(withCamera.mapCamera, camera);
            EXPECT_FALSE(withCamera.mapFrame);
            EXPECT_TRUE(withFrame.mapFrame);
            EXPECT_FALSE(withFrame.mapCamera);
        }
    }
}

TEST(InterfaceStateTest, SearchResultTitlesAreSingularOnlyForOne)
{
    // Only the number of ids matters, not their values. Eleven shows that the singular depends on
    // the whole count and not on its last digit.
    const std::pair<QList<qint64>, QString> cases[] = {
        { {}, QStringLiteral("0 LISTINGS") },
        { { 5 }, QStringLiteral("1 LISTING") },
        { { 5, 6 }, QStringLiteral("2 LISTINGS") },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, QStringLiteral("11 LISTINGS") },
    };
    for (const auto& [ids, title] : cases) {
        // A new state for each row, so a title left by the previous one cannot satisfy the check.
        InterfaceState state;
        state.setTitleForSearchResults(ids);
        EXPECT_EQ(state.title, title);
    }
}

} // namespace
