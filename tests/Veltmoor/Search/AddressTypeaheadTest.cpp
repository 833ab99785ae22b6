/*
 * Checks how a typeahead hit is built from the server's JSON, from loose texts, from a bare number
 * and from an archive. The JSON tests feed small literals through a shared parser and compare the
 * stored values with the row texts derived from them. Stored values may be unset, while the row
 * texts of a hit made from JSON are present even when empty. No server or screen is involved.
 */
#include "Veltmoor/Search/AddressTypeahead.h"

#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that does not parse, or is not an object, gives an empty object. A typo in a literal
// therefore behaves like "{}" instead of failing here.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// The row texts join the stored parts, name before address and neighborhood before type, and the
// counts choose between singular and plural: 2 gives "SALES", 1 gives "RENTAL". A key the class
// does not know is ignored.
TEST(AddressTypeahead, CompleteHitGivesUpperCasedRowTexts)
{
    const AddressTypeahead hit(json(R"({"id": 42, "display_name": "The Harbor", "display_address": "10 Harbor St",
        "neighborhood_name": "Harbor Point", "building_type": "Condo", "active_sales": 2, "active_rentals": 1,
        "unknown": true})"));
    EXPECT_EQ(hit.id, 42);
    EXPECT_EQ(hit.objectId(), QStringLiteral("42"));
    EXPECT_EQ(hit.displayName, QStringLiteral("THE HARBOR"));
    EXPECT_EQ(hit.displayAddress, QStringLiteral("10 HARBOR ST"));
    EXPECT_EQ(hit.neighborhood, QStringLiteral("HARBOR POINT"));
    EXPECT_EQ(hit.buildingType, QStringLiteral("Condo"));
    EXPECT_EQ(hit.addressDescription, QStringLiteral("THE HARBOR, 10 HARBOR ST"));
    EXPECT_EQ(hit.buildingDescription, QStringLiteral("HARBOR POINT CONDO"));
    EXPECT_EQ(hit.listingCountDescription, QStringLiteral("2 ACTIVE SALES  |  1 ACTIVE RENTAL"));
    EXPECT_EQ(hit.activeSalesCount, 2);
    EXPECT_EQ(hit.activeRentalsCount, 1);
    EXPECT_FALSE(hit.buildingImageURL.has_value());
    EXPECT_FALSE(hit.isTagged);
}

TEST(AddressTypeahead, MissingAndMistypedKeys)
{
    struct Case
    {
        const char* json;
        int id;
        const char* objectId;
        const char* address;
        const char* building;
        const char* counts;
        // Optional, so that a count sent as 0 can be told from one that is missing or has the
        // wrong type.
        std::optional<int> sales;
    };
    // A value of the wrong type counts as missing: sales sent as "4" stay unset, and a numeric
    // address adds no text. Counts of 0 or -2 are stored as sent but left out of the row text. An
    // id of 2.5 gives 0 and "NA".
    const Case cases[] = {
        { R"({})", 0, "NA", "", "", "", std::nullopt },
        { R"({"id": "77", "display_address": "1 Mill Lane"})", 0, "77", "1 MILL LANE", "", "", std::nullopt },
        { R"({"id": 3, "display_name": "Quay House"})", 3, "3", "QUAY HOUSE", "", "", std::nullopt },
        { R"({"id": 4, "active_sales": 0, "active_rentals": 0})", 4, "4", "", "", "", 0 },
        { R"({"id": 5, "active_sales": 1})", 5, "5", "", "", "1 ACTIVE SALE", 1 },
        { R"({"id": 6, "active_rentals": 3, "active_sales": -2})", 6, "6", "", "", "3 ACTIVE RENTALS", -2 },
        { R"({"id": 7, "active_sales": "4", "active_rentals": 12})", 7, "7", "", "", "12 ACTIVE RENTALS",
            std::nullopt },
        { R"({"id": 8, "building_type": "Co-op"})", 8, "8", "", "CO-OP", "", std::nullopt },
        { R"({"id": 9, "neighborhood_name": "Millbrook", "display_address": 12})", 9, "9", "", "MILLBROOK", "",
            std::nullopt },
        { R"({"id": 2.5, "isTagged": true, "is_tagged": true})", 0, "NA", "", "", "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const AddressTypeahead hit(json(c.json));
        EXPECT_EQ(hit.id, c.id);
        EXPECT_EQ(hit.objectId(), QString::fromUtf8(c.objectId));
        // The row texts are always there, possibly empty.
        EXPECT_EQ(hit.addressDescription, QString::fromUtf8(c.address));
        EXPECT_EQ(hit.buildingDescription, QString::fromUtf8(c.building));
        EXPECT_EQ(hit.listingCountDescription, QString::fromUtf8(c.counts));
        EXPECT_EQ(hit.activeSalesCount, c.sales);
        // Holds for the last case too, which sends the flag under two spellings: a hit does not
        // take it from the JSON.
        EXPECT_FALSE(hit.isTagged);
    }
    // The type keeps the case it was sent in; only the row text is upper-cased.
    EXPECT_EQ(AddressTypeahead(json(R"({"building_type": "Co-op"})")).buildingType, QStringLiteral("Co-op"));
}

// The address is passed first but printed last. An empty part takes its separator with it, and the
// description helpers keep the case they are given.
TEST(AddressTypeahead, TextHelpersFollowArgumentRules)
{
    EXPECT_EQ(AddressTypeahead::addressDescriptionText("1 Main St", "Tower"), QStringLiteral("Tower, 1 Main St"));
    EXPECT_EQ(AddressTypeahead::addressDescriptionText("", "Tower"), QStringLiteral("Tower"));
    EXPECT_EQ(AddressTypeahead::buildingDescriptionText("Soho", "Loft"), QStringLiteral("Soho Loft"));
    EXPECT_EQ(AddressTypeahead::buildingDescriptionText("Soho", ""), QStringLiteral("Soho"));
    EXPECT_EQ(AddressTypeahead::listingsCountText(0, 1), QStringLiteral("1 ACTIVE RENTAL"));
    EXPECT_EQ(AddressTypeahead::listingsCountText(1234, 0), QStringLiteral("1234 ACTIVE SALEs"));
    EXPECT_EQ(AddressTypeahead::listingsCountText(-1, -1), QString());
}

TEST(AddressTypeahead, NumberOnlyAndArchive)
{
    const AddressTypeahead bare(12);
    EXPECT_EQ(bare.id, 12);
    EXPECT_EQ(bare.objectId(), QStringLiteral("0"));
    EXPECT_FALSE(bare.addressDescription.has_value());

    // The class has to be registered before the archive is read back, so that the unarchiver can
    // create it.
    platform::KeyedUnarchiver::registerClass<AddressTypeahead>();
    const AddressTypeahead hit(json(R"({"id": 42, "display_name": "The Harbor"})"));
    const auto back
        = platform::KeyedUnarchiver::unarchivedObject<AddressTypeahead>(platform::KeyedArchiver::archivedData(hit));
    ASSERT_TRUE(back);
    // Only the identifier text is archived.
    EXPECT_EQ(back->objectId(), QStringLiteral("42"));
    EXPECT_EQ(back->id, 0);
    // After unarchiving the description is present but empty, unlike the display name, which is
    // unset.
    EXPECT_EQ(back->addressDescription, QString());
    EXPECT_FALSE(back->displayName.has_value());
}

} // namespace
