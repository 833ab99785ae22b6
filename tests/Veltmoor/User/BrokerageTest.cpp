/*
 * Checks how Brokerage takes its fields from JSON and which of them survive the keyed archive.
 * Each test builds a brokerage from parsed text; the archive tests then pass it through roundTrip
 * and compare the copy field by field. In most tests a NotificationCounter stands beside the
 * objects, and the place where it is created decides whose posts it sees. The cases tie that
 * notification to the palette: one post when a scheme gives one, none when colors() stays null.
 */
#include "Veltmoor/User/Brokerage.h"

#include "UserTestEnvironment.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <gtest/gtest.h>

using usertest::NotificationCounter;
using usertest::parse;

namespace {

// Goes through bytes and back, so what the tests read from the result comes from the archive and
// not from the original object. The callers assert that the pointer is not null before using it.
std::shared_ptr<Brokerage> roundTrip(const Brokerage& brokerage)
{
    return platform::KeyedUnarchiver::unarchivedObject<Brokerage>(platform::KeyedArchiver::archivedData(brokerage));
}

} // namespace

TEST(BrokerageTest, OnlyAnIdentifierLeavesEverythingEmptyAndPostsNothing)
{
    NotificationCounter colorsSet(Constants::NotificationKey::DidSetColors);
    Brokerage brokerage(parse(R"({"id": 7})"));
    // The numeric 7 in the JSON is held as the string "7".
    EXPECT_EQ(brokerage.objectId(), QStringLiteral("7"));
    EXPECT_FALSE(brokerage.name());
    EXPECT_FALSE(brokerage.url());
    EXPECT_FALSE(brokerage.displayName());
    EXPECT_FALSE(brokerage.shortName());
    EXPECT_TRUE(brokerage.aliases().isEmpty());
    EXPECT_EQ(brokerage.colors(), nullptr);
    EXPECT_EQ(colorsSet.count, 0);
}

TEST(BrokerageTest, IllTypedValuesAreIgnored)
{
    NotificationCounter colorsSet(Constants::NotificationKey::DidSetColors);
    Brokerage brokerage(parse(
        R"({"id": 7, "name": 3, "aliases": ["a", 1], "url": null, "display_name": [], "short_name": {}, "colors": "#fff"})"));
    EXPECT_FALSE(brokerage.name());
    // One bad element costs the whole list: ["a", 1] gives no aliases, not just "a".
    EXPECT_TRUE(brokerage.aliases().isEmpty());
    EXPECT_FALSE(brokerage.url());
    EXPECT_FALSE(brokerage.displayName());
    EXPECT_FALSE(brokerage.shortName());
    EXPECT_EQ(brokerage.colors(), nullptr);
    EXPECT_EQ(colorsSet.count, 0);
}

TEST(BrokerageTest, AnEmptySchemeStillGivesAPaletteAndPostsOnce)
{
    NotificationCounter colorsSet(Constants::NotificationKey::DidSetColors);
    Brokerage brokerage(parse(R"({"id": 7, "colors": {}})"));
    ASSERT_NE(brokerage.colors(), nullptr);
    // A palette may exist with its colours unset, so a non-null colors() does not promise a
    // firstColor.
    EXPECT_FALSE(brokerage.colors()->firstColor);
    EXPECT_EQ(colorsSet.count, 1);
}

TEST(BrokerageTest, ArchiveKeepsEverythingButTheShortName)
{
    Brokerage brokerage(parse(R"({"id": 7, "name": "Northgate Realty LLC", "short_name": "Northgate",
        "display_name": "Northgate Realty", "url": "https://northgate.example", "aliases": ["NGR", "Northgate"],
        "colors": {"color0": "#112233", "median": "445566"}})"));

    // Created after the first brokerage, so that one's own post is not counted and the 1 below
    // comes from restoring alone.
    NotificationCounter colorsSet(Constants::NotificationKey::DidSetColors);
    auto restored = roundTrip(brokerage);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(colorsSet.count, 1); // the restored scheme tells the screens too
    EXPECT_EQ(restored->objectId(), QStringLiteral("7"));
    EXPECT_EQ(restored->name(), QStringLiteral("Northgate Realty LLC"));
    EXPECT_EQ(restored->displayName(), QStringLiteral("Northgate Realty"));
    EXPECT_EQ(restored->url(), QStringLiteral("https://northgate.example"));
    EXPECT_EQ(restored->aliases(), QStringList({ QStringLiteral("NGR"), QStringLiteral("Northgate") }));
    EXPECT_FALSE(restored->shortName());
    ASSERT_NE(restored->colors(), nullptr);
    EXPECT_EQ(restored->colors()->firstColor, QColor(0x11, 0x22, 0x33));
    // The leading # is optional: "445566" reads as 0x44, 0x55, 0x66, just as "#112233" does for
    // the first colour.
    EXPECT_EQ(restored->colors()->medianColor, QColor(0x44, 0x55, 0x66));
    EXPECT_FALSE(restored->colors()->normalColor);
}

TEST(BrokerageTest, ArchiveWithoutAliasesOrSchemeReadsBackEmpty)
{
    Brokerage brokerage(parse(R"({"id": "b-1"})"));
    const QByteArray data = platform::KeyedArchiver::archivedData(brokerage);
    auto reader = platform::KeyedUnarchiver::rootReader(data);
    ASSERT_TRUE(reader);
    // Looks into the archive itself, where the two empty fields differ: the aliases decode as an
    // empty list, while the colours have no key at all.
    EXPECT_EQ(reader->decodeStringList(Brokerage::kAliasesKey), QStringList());
    EXPECT_FALSE(reader->containsValueForKey(Brokerage::kColorsKey));

    NotificationCounter colorsSet(Constants::NotificationKey::DidSetColors);
    auto restored = roundTrip(brokerage);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->aliases().isEmpty());
    EXPECT_EQ(restored->colors(), nullptr);
    EXPECT_EQ(colorsSet.count, 0);
}
