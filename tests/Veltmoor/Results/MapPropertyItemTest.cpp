/*
 * Checks how map items are made from JSON, grouped by position, copied, and read from the
 * located-results answer. An item takes an optional id and an optional position; a list gathers
 * the items that have a position under a text key of seven decimals once coupleLocationItems is
 * called. The answer can be read from its raw text, which works for one strict form, or through a
 * decoded JSON tree. The later tests tie the two readers together: both results are flattened to
 * text and must be equal whenever the text reader gives one.
 */
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapEntityItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "platform/net/HttpTransport.h"
#include "support/DebugLines.h"
#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

namespace {

// Text that doesn't parse, or isn't an object, becomes an empty object, so a typing slip in a case
// shows up as an item without id or position.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// The id is read strictly: a number, or a text that is wholly one whole number. Bad values leave
// the field empty and the item is still made.
TEST(MapPropertyItem, IdentifierAndPosition)
{
    struct Case
    {
        const char* json;
        std::optional<qint64> id;
        // A case marked true must use latitude 40.5 and longitude -74.25, because the loop
        // compares with those two numbers.
        bool located;
    };
    // "location" is a list of lists: the first number of the first list is the latitude, the first
    // of the second the longitude, and further numbers or lists are ignored. Both must be numbers
    // and on the globe. For ids, a sign and leading zeros are fine, so "00123" gives 123, but a
    // leading space, trailing letters, a fraction or more than 64 bits give none.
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
        { R"({"id": "00123", "location": [[40.5, 9], [-74.25]]})", 123, true },
        { R"({"id": 77, "location": [[40.5]]})", 77, false },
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
        // Both coordinates are filled together from "location", so one is never present without
        // the other here.
        EXPECT_EQ(item.itemLocationCoordinate.has_value(), c.located);
        if (c.located) {
            EXPECT_DOUBLE_EQ(item.itemLocation->latitude, 40.5);
            EXPECT_DOUBLE_EQ(item.itemLocation->longitude, -74.25);
        }
    }
}

// Entity items read "latitude" and "longitude" far more loosely than ids are read: "40.5abc"
// counts as 40.5.
TEST(MapEntityItem, KindAndLoosePosition)
{
    struct Case
    {
        const char* json;
        MapEntityItem::Type type;
        std::optional<platform::map::Coordinate> position;
    };
    // Only the exact text "Building" makes a building; "building", "Property" and the number 2 all
    // give a property. The position needs both values: a null or missing one, or one out of range
    // such as -91, leaves it empty instead of being clamped.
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
        // Comparing the optionals checks presence and value in one step.
        EXPECT_EQ(item.itemLocation, c.position);
        // Only "location" fills the kept coordinate.
        EXPECT_FALSE(item.itemLocationCoordinate.has_value());
    }

    // With both forms present, "latitude" and "longitude" win for itemLocation, while the kept
    // coordinate holds what "location" said.
    const MapEntityItem both(object(R"({"id": "3", "location": [[1], [2]], "latitude": 5, "longitude": 6})"));
    EXPECT_EQ(both.itemId, 3);
    EXPECT_EQ(both.itemLocation, (platform::map::Coordinate { 5, 6 }));
    EXPECT_EQ(both.itemLocationCoordinate, (platform::map::Coordinate { 1, 2 }));
}

TEST(MapPropertyList, StartsWithTheTotalAndNoItems)
{
    // Given only a total, the list has an empty array of items, which is not the same as having
    // none; grouping and copying treat the two differently.
    const MapPropertyList list(42);
    EXPECT_EQ(list.totalEntriesCount, 42);
    ASSERT_TRUE(list.locationItems.has_value());
    EXPECT_TRUE(list.locationItems->isEmpty());
}

using Items = MapPropertyList::Items;

// Sets itemLocation alone and leaves itemLocationCoordinate empty, so the grouping tests that use
// it show that groups depend on the former.
std::shared_ptr<MapPropertyItem> located(qint64 id, double latitude, double longitude)
{
    auto item = std::make_shared<MapPropertyItem>(QJsonObject());
    item->itemId = id;
    item->itemLocation = platform::map::Coordinate { latitude, longitude };
    return item;
}

// The key is both coordinates printed with seven decimals and joined by an underscore. Points that
// print alike share a key.
TEST(MapPropertyItem, LocationKeyHasSevenDecimals)
{
    // -74.00261266 rounds to -74.0026127, the same text as its neighbour. A tiny negative keeps
    // its minus sign, giving "-0.0000000". The function does no range check: 12345.5 is printed
    // like any other number. The empty text in the last pair asks the loop to work out the
    // expected key.
    const std::pair<platform::map::Coordinate, const char*> cases[] = {
        { { 40.7237558, -74.0026127 }, "40.7237558_-74.0026127" },
        { { 40.72375584, -74.00261266 }, "40.7237558_-74.0026127" },
        { { -0.00000001, 0 }, "-0.0000000_0.0000000" },
        { { 0, 0 }, "0.0000000_0.0000000" },
        { { 12345.5, 1e-8 }, "12345.5000000_0.0000000" },
        // Halves: the binary value decides, as printf rounds it.
        { { 0.00000005, -0.00000015 }, "0.0000000_-0.0000001" },
        { { 1.00000005, 2.00000025 }, "1.0000000_2.0000002" },
        { { -90, 180 }, "-90.0000000_180.0000000" },
        { { 1e300, -1e-300 }, "" },
    };
    for (const auto& [coordinate, key] : cases) {
        // For 1e300 the key runs to hundreds of digits, so it is formatted here and not written
        // out in the table.
        const QString expected = *key ? QString::fromLatin1(key)
                                      : QString::asprintf("%.7f_%.7f", coordinate.latitude, coordinate.longitude);
        EXPECT_EQ(MapPropertyItem::locationKeyFromCoordinate(coordinate), expected);
    }
}

// Groups must keep the order of the list even when their members aren't next to each other in it.
TEST(MapPropertyList, GroupsItemsByLocationKeyInListOrder)
{
    // Differs from b only in the eighth decimal; both print as 40.7237558_-74.0026127 and so end
    // up in one group.
    const auto a = located(1, 40.72375584, -74.00261266);
    const auto b = located(2, 40.7237558, -74.0026127);
    const auto elsewhere = located(3, 40.8, -73.9);
    // Has an id but no position, so it belongs to no group.
    const auto nowhere = std::make_shared<MapPropertyItem>(QJsonObject { { "id", 4 } });
    const auto entity = std::make_shared<MapEntityItem>(
        QJsonDocument::fromJson(R"({"id": 5, "type": "Building", "latitude": 40.8, "longitude": -73.9})").object());
    // Items from different groups alternate, so a result in the right order can't come from
    // neighbours simply being joined.
    MapPropertyList list(10, Items { a, nowhere, elsewhere, b, entity }, {});
    list.coupleLocationItems();
    ASSERT_TRUE(list.coupledLocationItems.has_value());
    // Five items give two groups of two, and the one without a position is left out.
    EXPECT_EQ(list.coupledLocationItems->size(), 2);
    // Items holds shared pointers, so equality means the very same objects, not items with equal
    // values.
    EXPECT_EQ(list.coupledLocationItems->value("40.7237558_-74.0026127"), (Items { a, b }));
    // Entity items group by their itemLocation too.
    EXPECT_EQ(list.coupledLocationItems->value("40.8000000_-73.9000000"), (Items { elsewhere, entity }));

    // Grouping again starts afresh.
    list.locationItems = Items { elsewhere };
    // The group of a and b must be gone, as those items are no longer in the list.
    list.coupleLocationItems();
    EXPECT_EQ(list.coupledLocationItems->keys(), QStringList { "40.8000000_-73.9000000" });

    // An empty list groups into a present, empty dictionary; an absent one leaves the groups alone.
    MapPropertyList empty(0);
    empty.coupleLocationItems();
    ASSERT_TRUE(empty.coupledLocationItems.has_value());
    EXPECT_TRUE(empty.coupledLocationItems->isEmpty());
    list.locationItems.reset();
    list.coupleLocationItems();
    EXPECT_EQ(list.coupledLocationItems->size(), 1);
}

// Items on many spots, some sharing one exactly, some apart by less than the key's seven places, with
// both zeros: the groups match a plain grouping by key, item for item and in list order.
TEST(MapPropertyList, GroupsMatchAGroupingByKeyOfEveryItem)
{
    // Nine spots, six keys. The first three all round to 40.7237558_-74.0026127, 40.8 and
    // 40.80000001 fall together, and the three zero pairs stay apart because their signs are
    // printed.
    const platform::map::Coordinate spots[] = { { 40.7237558, -74.0026127 }, { 40.72375584, -74.00261266 },
        { 40.72375576, -74.0026127 }, { 0.0, 0.0 }, { -0.0, 0.0 }, { 0.0, -0.0 }, { 40.8, -73.9 },
        { 40.80000001, -73.9 }, { -33.8688, 151.2093 } };
    Items items;
    // A fixed start gives the same 400 items on every run, so a failure can be repeated.
    std::uint32_t state = 7;
    for (int i = 0; i < 400; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. Its low bits
        // repeat after short cycles, so the choices below are taken from higher ones.
        state = state * 1664525u + 1013904223u;
        const auto& at = spots[(state >> 8) % std::size(spots)];
        // Roughly one item in eleven gets no position and must not appear in any group.
        if ((state >> 20) % 11 == 0)
            items.append(std::make_shared<MapPropertyItem>(QJsonObject { { "id", i } })); // no position
        else
            items.append(located(i, at.latitude, at.longitude));
    }
    MapPropertyList list(400, items, {});
    list.coupleLocationItems();

    // The expected result is built the slow and obvious way, one key text for each item, so that a
    // quicker method inside the list can be checked against it.
    MapPropertyList::Groups expected;
    for (const auto& item : items) {
        if (item->itemLocation)
            expected[MapPropertyItem::locationKeyFromCoordinate(*item->itemLocation)].append(item);
    }
    ASSERT_TRUE(list.coupledLocationItems.has_value());
    // Compares keys, members and the order of members in one go.
    EXPECT_EQ(*list.coupledLocationItems, expected);
    // Both zeros keep their own keys.
    EXPECT_TRUE(list.coupledLocationItems->contains("-0.0000000_0.0000000"));
    EXPECT_TRUE(list.coupledLocationItems->contains("0.0000000_-0.0000000"));
    // One key for the first three spots, three for the zeros, one for the 40.8 pair and one for
    // the last spot.
    EXPECT_EQ(list.coupledLocationItems->size(), 6);
}

// copy() is shallow: new arrays and groups, but the same item objects in them.
TEST(MapPropertyList, CopySharesTheItems)
{
    const auto a = located(1, 40.7, -74.0);
    MapPropertyList list(3, Items { a }, {});
    list.coupleLocationItems();
    const auto copy = list.copy();
    EXPECT_EQ(copy->totalEntriesCount, 3);
    EXPECT_EQ(copy->locationItems->first(), a);
    EXPECT_EQ(copy->coupledLocationItems->value("40.7000000_-74.0000000").first(), a);
    // A change made through the original pointer is visible in the copy, because both lists point
    // at one item.
    a->itemId = 9;
    EXPECT_EQ(copy->locationItems->first()->itemId, 9);
    // Its own arrays: appending to one list leaves the other as it was.
    copy->locationItems->append(located(2, 1, 1));
    EXPECT_EQ(list.locationItems->size(), 1);

    // Whatever is absent stays absent in a shallow copy. The full copy differs here: it turns
    // absent items into an empty array.
    MapPropertyList bare(3);
    bare.locationItems.reset();
    bare.totalEntriesCount.reset();
    const auto bareCopy = bare.copy();
    EXPECT_FALSE(bareCopy->totalEntriesCount.has_value());
    EXPECT_FALSE(bareCopy->locationItems.has_value());
    EXPECT_FALSE(bareCopy->coupledLocationItems.has_value());
}

// copiedMapPropertyList is the deep copy: each item is duplicated with its own kind, and the
// groups are rebuilt from the duplicates.
TEST(MapPropertyList, FullCopyHoldsItsOwnItemsOfTheSameKindInTheSourcesGroups)
{
    const auto listing = std::make_shared<MapEntityItem>(
        QJsonDocument::fromJson(R"({"id": 1, "type": "Property", "latitude": 40.7, "longitude": -74})").object());
    const auto building = std::make_shared<MapEntityItem>(
        QJsonDocument::fromJson(R"({"id": 2, "type": "Building", "latitude": 40.7, "longitude": -74})").object());
    const auto plain = located(3, 40.8, -73.9);
    // The helper leaves this field empty; filling it gives the comparison below one item whose
    // kept coordinate has a value to carry over.
    plain->itemLocationCoordinate = plain->itemLocation;
    MapPropertyList source(7, Items { listing, building, plain }, {});
    source.coupleLocationItems();

    // Declared outside the block so that it outlives the line capture and can be examined further
    // down.
    std::shared_ptr<MapPropertyList> copy;
    {
        // Stays in force until the end of the block, so only the lines of this one copy are
        // collected.
        const testsupport::DebugLines printed;
        copy = MapPropertyList::copiedMapPropertyList(source);
        EXPECT_EQ(printed.all(), (QStringList { "result count: 7", "result array count: 3", "couples count: 2" }));
    }
    {
        const testsupport::DebugLines quiet(false);
        // The returned copy is dropped on purpose; only the absence of printed lines matters here.
        MapPropertyList::copiedMapPropertyList(source);
        EXPECT_EQ(quiet.all(), QStringList()) << "the counts are development lines";
    }

    EXPECT_EQ(copy->totalEntriesCount, 7);
    ASSERT_EQ(copy->locationItems->size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        const auto& original = source.locationItems->at(i);
        const auto& duplicate = copy->locationItems->at(i);
        // The pointers must differ while the fields below agree.
        EXPECT_NE(duplicate, original);
        EXPECT_EQ(duplicate->itemId, original->itemId);
        EXPECT_EQ(duplicate->itemLocation, original->itemLocation);
        EXPECT_EQ(duplicate->itemLocationCoordinate, original->itemLocationCoordinate);
    }
    // Copying through the base type would lose the building's type. The cast shows that the
    // duplicate is still an entity item, and the last check that a plain item wasn't turned into
    // one.
    const auto* copiedBuilding = dynamic_cast<const MapEntityItem*>(copy->locationItems->at(1).get());
    ASSERT_TRUE(copiedBuilding);
    EXPECT_EQ(copiedBuilding->type, MapEntityItem::Type::building);
    EXPECT_FALSE(dynamic_cast<const MapEntityItem*>(copy->locationItems->at(2).get()));

    // Same keys, same order, the copy's own items: nothing refers back to the source.
    ASSERT_EQ(copy->coupledLocationItems->keys().size(), 2);
    // Walks the source's groups and looks each key up in the copy; the key count was compared
    // first, so an extra group in the copy can't slip by.
    for (auto group = source.coupledLocationItems->cbegin(); group != source.coupledLocationItems->cend(); ++group) {
        const Items copied = copy->coupledLocationItems->value(group.key());
        ASSERT_EQ(copied.size(), group.value().size());
        for (qsizetype i = 0; i < copied.size(); ++i) {
            // Compares pointers, so group members must be the same duplicates that stand in the
            // copy's own list, not a second set.
            EXPECT_TRUE(copy->locationItems->contains(copied[i]));
            EXPECT_EQ(copied[i]->itemId, group.value()[i]->itemId);
        }
    }
    EXPECT_EQ(copy->coupledLocationItems->value("40.7000000_-74.0000000").first(), copy->locationItems->first());

    // A source without items or total copies into an empty list.
    MapPropertyList bare(0);
    bare.locationItems.reset();
    bare.totalEntriesCount.reset();
    // The grouping of the empty array is present as well, so callers of the full copy find both
    // containers there.
    const auto bareCopy = MapPropertyList::copiedMapPropertyList(bare);
    EXPECT_FALSE(bareCopy->totalEntriesCount.has_value());
    ASSERT_TRUE(bareCopy->locationItems.has_value());
    EXPECT_TRUE(bareCopy->locationItems->isEmpty());
    EXPECT_TRUE(bareCopy->coupledLocationItems->isEmpty());
}

// An answer is an array holding an object with the total, then an array of item objects. One entry
// that isn't an object refuses the whole answer; it isn't skipped.
TEST(MapPropertyList, ReaderTakesEveryEntryInOrderOrRefusesTheAnswer)
{
    struct Case
    {
        const char* answer;
        std::optional<QList<qint64>> ids; // nothing: the answer is refused
    };
    // An empty object still becomes an item, just without an id, so the entries keep their number
    // and order. Refused are a bare number, a nested array or null among the entries, an object
    // where the array belongs, a total written as text, and a total wrapped in an array.
    const Case cases[] = {
        { R"([{"total_entries": 9}, [{"id": 3, "location": [[40.7], [-74]]}, {"id": "1"}, {}, {"id": 2}]])",
            QList<qint64> { 3, 1, -1, 2 } },
        { R"([{"total_entries": 0}, []])", QList<qint64> {} },
        { R"([{"total_entries": 2}, [{"id": 1}, 2]])", std::nullopt },
        { R"([{"total_entries": 2}, [{"id": 1}, [{"id": 2}]]])", std::nullopt },
        { R"([{"total_entries": 2}, [null]])", std::nullopt },
        { R"([{"total_entries": 2}, {"id": 1}])", std::nullopt },
        { R"([{"total_entries": "2"}, [{"id": 1}]])", std::nullopt },
        { R"([[{"total_entries": 2}], [{"id": 1}]])", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto list = APIClient::locatedItemsFromAnswer(QJsonDocument::fromJson(c.answer).array());
        // Stops here on a mismatch, so the lines below never look into a list that isn't there.
        ASSERT_EQ(bool(list), c.ids.has_value());
        if (!list)
            continue;
        // A missing id is recorded as -1, which keeps its place in the sequence: the third entry
        // of the first case.
        QList<qint64> ids;
        for (const auto& item : *list->locationItems)
            ids.append(item->itemId.value_or(-1));
        EXPECT_EQ(ids, *c.ids);
    }
    // Reads the first answer again to check what the id comparison leaves out: the total and a
    // position.
    const auto first = APIClient::locatedItemsFromAnswer(QJsonDocument::fromJson(cases[0].answer).array());
    EXPECT_EQ(first->totalEntriesCount, 9);
    EXPECT_EQ(first->locationItems->first()->itemLocation, (platform::map::Coordinate { 40.7, -74 }));
}

// Answers of "/search/fetchall" that once gave items no map can place (found by fuzzing the reader).
TEST(MapPropertyList, InputsThatBrokeTheReader)
{
    struct Case
    {
        const char* answer;
        bool readable;
    };
    // In the first answer one longitude is off the globe and two keys are misspelt; the items
    // stay, just without the affected fields. A negative total refuses the answer as a whole.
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
        // An item may lack a position, but one that is present must be valid.
        for (const auto& item : *list->locationItems)
            EXPECT_TRUE(!item->itemLocation || item->itemLocation->isValid());
    }
}

// ---- The answer read straight from its text ----

// What the transport's decoder and the tree reader make of a text.
std::shared_ptr<MapPropertyList> readDecoded(const QByteArray& text)
{
    // Text that isn't JSON gives no value and ends as a null pointer, the same result as an answer
    // the tree reader refuses.
    const std::optional<QJsonValue> value = platform::decodeJsonAnswer(text);
    return value ? APIClient::locatedItemsFromAnswer(*value) : nullptr;
}

// A list as text: its total, then each item's id and both positions to the bit (a zero's sign too).
std::string described(const MapPropertyList& list)
{
    // Copies the bytes of the double into an integer. Comparing the numbers themselves would treat
    // 0.0 and -0.0 as equal, and printing them as decimals could hide a difference in the last
    // bit.
    auto bits = [](double value) {
        std::uint64_t b = 0;
        std::memcpy(&b, &value, sizeof b);
        return std::to_string(b);
    };
    // An absent position gets a word of its own, so it can't be mistaken for one at zero.
    auto position = [&](const std::optional<platform::map::Coordinate>& at) {
        return at ? bits(at->latitude) + "/" + bits(at->longitude) : std::string("none");
    };
    std::string text = list.totalEntriesCount ? std::to_string(*list.totalEntriesCount) : "no total";
    if (!list.locationItems)
        return text + " no items";
    for (const auto& item : *list.locationItems) {
        // Both positions are written out, so the readers must agree on the kept coordinate as well
        // as on the one used for grouping.
        text += "; " + (item->itemId ? std::to_string(*item->itemId) : std::string("no id")) + " "
            + position(item->itemLocation) + " " + position(item->itemLocationCoordinate);
    }
    return text;
}

// Whatever the text reader gives is what the decoded answer gives; `taken` says whether it must give
// anything (the plain form) or must leave the text to the decoder.
void expectReadAlike(const QByteArray& text, bool taken)
{
    // Only the first 300 bytes go into the trace, as the random answer holds 2000 items.
    SCOPED_TRACE(text.left(300).toStdString());
    const std::shared_ptr<MapPropertyList> fromText = APIClient::locatedItemsFromAnswerText(text);
    EXPECT_EQ(bool(fromText), taken);
    if (!fromText)
        return;
    // The requirement runs one way: what the text reader accepts, the decoder must accept too.
    // Text that was left alone may still be a readable answer.
    const std::shared_ptr<MapPropertyList> decoded = readDecoded(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(described(*fromText), described(*decoded));
}

// The plain form is one total and items with exactly an id and a location. A refusal by the text
// reader is always allowed to fall back on the decoder, so it may be strict, but it must not read
// anything differently.
TEST(LocatedAnswerText, ThePlainFormIsReadAsDecodedAndEveryOtherTextIsLeftToTheDecoder)
{
    struct Case
    {
        const char* answer;
        bool taken;
    };
    // Spaces and key order are free, and extra numbers inside the two coordinate lists are
    // accepted. The id must be written as a plain whole number within 64 bits: 12.0, 1e3 and "12"
    // are left to the decoder. So are a missing, extra, repeated or escaped key, a third
    // coordinate list, a leading byte order mark, and numbers such as 1e999 or 1e-310 at the
    // limits of a double.
    const Case cases[] = {
        // The server's own form, and the plain form with spaces and its keys in the other order.
        { R"([{"total_entries":3},[{"id":7,"location":[[40.7237558],[-74.0026127]]},{"id":8,"location":[[40.5],[-74]]},{"id":9,"location":[[1e-05],[-1.5e+2]]}]])",
            true },
        { " \r\n[ { \"total_entries\" : 2 } ,\t[ { \"location\" : [ [ 40.5 , 1 ] , [ -74.25 ] ] , \"id\" : -3 } ] ] \n", true },
        { R"([{"total_entries":0},[]])", true },
        { R"([{"total_entries":5},[ ]])", true },
        // Zeros without their sign, whole numbers in any spelling, off the globe, a huge id.
        { R"([{"total_entries":1},[{"id":0,"location":[[-0],[-0.0]]},{"id":-0,"location":[[-0e3],[0.000]]}]])", true },
        { R"([{"total_entries":1},[{"id":1,"location":[[40E0],[-7.4e1]]},{"id":2,"location":[[4.07e+1],[-740e-1]]}]])", true },
        { R"([{"total_entries":1},[{"id":1,"location":[[90.5],[-74]]},{"id":2,"location":[[1e308],[-1e308]]}]])", true },
        { R"([{"total_entries":9223372036854775807},[{"id":-9223372036854775808,"location":[[1],[2]]}]])", true },
        { R"([{"total_entries":1},[{"id":1,"location":[[9007199254740993],[0.1234567890123456789]]}]])", true },
        // Readable, but not the plain form: the decoder decides.
        { R"([{"total_entries":1},[{"id":"12","location":[[40.5],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"id":12.0,"location":[[40.5],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"id":1e3,"location":[[40.5],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"location":[[40.5],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"id":1}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[40.5],[-74]],"price":5}]])", false },
        { R"([{"total_entries":1},[{"id":1,"id":2,"location":[[40.5],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[40.5,-74]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[40.5],[-74],[3]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[40.5],[null]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"i\u0064":1,"location":[[40.5],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[1e-310],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[1e999],[-74]]}]])", false },
        { R"([{"total_entries":1},[{"id":99999999999999999999,"location":[[1],[2]]}]])", false },
        { R"([{"total_entries":"1"},[]])", false },
        { R"([{"total_entries":1,"page":1},[]])", false },
        { R"([{"total_entries":1},[],{}])", false },
        { "\xEF\xBB\xBF[{\"total_entries\":1},[]]", false },
        // Not answers the map takes at all.
        { R"([{"total_entries":-1},[]])", false },
        { R"([{"total_entries":1},[{"id":01,"location":[[1],[2]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[.5],[2]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[1.],[2]]}]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[1],[2]]},]])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[1],[2]]}]]x)", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[1],[2]]}])", false },
        { R"([{"total_entries":1},[{"id":1,"location":[[1],[2]]})", false },
        { "", false },
    };
    for (const Case& c : cases)
        expectReadAlike(QByteArray(c.answer), c.taken);
}

// Random answers in the plain form, numbers written every way a writer might, read as decoded; and
// damaged copies of one, each either left to the decoder or read as decoded.
TEST(LocatedAnswerText, RandomAnswersAndDamagedOnesReadAsDecoded)
{
    // A fixed seed makes the generator yield the same raw numbers on each run.
    std::mt19937_64 random(20261219);
    // Three of the seven choices are empty, so many places have no space at all.
    auto space = [&random] {
        static const char* const spaces[] = { "", "", "", " ", "\n", "\t ", "\r\n" };
        return QByteArray(spaces[random() % std::size(spaces)]);
    };
    // Writes one value in one of five spellings. Low precision may lose digits, for instance 99.6
    // as 1e+02, but that does no harm: both readers get the same text, and the original value is
    // never compared.
    auto number = [&random](double low, double high) {
        const double value = std::uniform_real_distribution<double>(low, high)(random);
        switch (random() % 5) {
        case 0:
            return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
        case 1:
            return QByteArray::number(value, 'e', int(random() % 20));
        case 2:
            return QByteArray::number(value, 'f', int(random() % 20));
        case 3:
            return QByteArray::number(qint64(value));
        default:
            return QByteArray::number(value, 'g', 17);
        }
    };
    QByteArray answer = "[" + space() + "{\"total_entries\":" + space() + "2000}," + space() + "[";
    for (int i = 0; i < 2000; ++i) {
        // Shifting a random 64-bit number right by 0 to 63 places spreads the ids over every
        // length, negative ones included; a shift of 63 leaves 0 or -1.
        const QByteArray id = "\"id\"" + space() + ":" + space() + QByteArray::number(qint64(random()) >> (random() % 64));
        // The ranges go past 90 for latitude and 180 for longitude, so some items must come out
        // without a position in both readers.
        QByteArray location = "\"location\":[" + space() + "[" + number(-100, 100);
        // Up to two more numbers follow the latitude; both readers have to pass over them.
        for (int more = int(random() % 3); more > 0; --more)
            location += "," + space() + number(-1, 1);
        location += "]," + space() + "[" + number(-200, 200) + "]" + space() + "]";
        // One item in four has its location before its id, and the first goes without the
        // separating comma.
        answer += QByteArray(i == 0 ? "" : ",") + space() + "{" + (random() % 4 == 0 ? location + "," + id : id + "," + location) + "}";
    }
    answer += "]" + space() + "]" + space();
    expectReadAlike(answer, true);

    // Short, so that a few changes are likely to hit something that matters. It includes an
    // exponent and an extra coordinate number.
    const QByteArray small = R"([{"total_entries":4},[{"id":1,"location":[[40.5],[-74]]},{"id":22,"location":[[-0.5e1],[7]]},{"id":3,"location":[[1],[2,3]]}]])";
    // Mostly characters that carry meaning in JSON or in its numbers, so the damage tests the
    // grammar more than random bytes would.
    const QByteArray alphabet = "[]{}\",:.-+eE0123456789 \\ul";
    int taken = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray damaged = small;
        // One to three changes, made on a fresh copy in each round. The text is far longer than
        // three characters, so it can't become empty and the remainder below never divides by
        // zero.
        for (int change = 1 + int(random() % 3); change > 0; --change) {
            const qsizetype at = qsizetype(random() % quint64(damaged.size()));
            switch (random() % 3) {
            case 0:
                damaged[at] = alphabet[qsizetype(random() % quint64(alphabet.size()))];
                break;
            case 1:
                damaged.remove(at, 1);
                break;
            default:
                // Inserts before an existing character, so nothing is ever added after the last
                // one.
                damaged.insert(at, alphabet[qsizetype(random() % quint64(alphabet.size()))]);
                break;
            }
        }
        // Whether a damaged copy is still plain isn't known beforehand, so expectReadAlike, which
        // wants that answer, can't be used here.
        const std::shared_ptr<MapPropertyList> fromText = APIClient::locatedItemsFromAnswerText(damaged);
        if (!fromText)
            continue;
        ++taken;
        const std::shared_ptr<MapPropertyList> decoded = readDecoded(damaged);
        // Stops at the first disagreement and prints the damaged text that caused it.
        ASSERT_TRUE(decoded) << damaged.constData();
        ASSERT_EQ(described(*fromText), described(*decoded)) << damaged.constData();
    }
    // Many damaged copies are still plain answers (a digit for a digit): the comparison saw them.
    EXPECT_GT(taken, 100);
}

// The stand-in's own answers are the plain form, so the app reads them without decoding.
TEST(LocatedAnswerText, TheStandInAnswersInThePlainForm)
{
    testsupport::StandInServer server;
    ASSERT_TRUE(server.isRunning());
    for (const char* query : { "page=1&per_page=20", "page=1&per_page=20&price_min=490000000&price_max=500000000" }) {
        const testsupport::StandInServer::Reply reply = server.request("GET", QStringLiteral("/search/fetchall?") + query);
        // The status is checked first, so that an error reply isn't reported as a fault in
        // reading.
        ASSERT_EQ(reply.status, 200);
        // Passing true demands that the text reader takes the reply itself; a change to the
        // server's output that leaves the plain form fails here, even if the decoder could still
        // read it.
        expectReadAlike(reply.body, true);
    }
}

} // namespace
