/*
 * Checks how property, listing and record types are read from numbers and words, and how the
 * visible property types group the property codes. Numbers and words that match no case give an
 * empty optional, while the list parsers drop such words and carry on. Words match in any letter
 * case but must otherwise be exact.
 */
#include "VeltmoorUtils/Enums/PropertyType.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "VeltmoorUtils/Enums/RecordType.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"

#include <gtest/gtest.h>

namespace {

using P = PropertyType;
using V = VisiblePropertyType;

// Turns a null pointer into an empty optional, so that a table row can say "no text", which is not
// the same as an empty text.
std::optional<QString> text(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

// The codes the server sends and a saved search keeps, in declaration order.
TEST(PropertyTypeTest, EveryCaseMatchesItsRow)
{
    const QList<std::pair<P::Value, int>> rows { { P::unknown, 0 }, { P::commercial, 100 }, { P::rental, 400 },
        { P::condop, 530 }, { P::condo, 540 }, { P::coop, 550 }, { P::singleFamilyTownhouse, 560 },
        { P::multiFamilyTownhouse, 580 }, { P::land, 600 } };
    ASSERT_EQ(rows.size(), P::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [type, raw] = rows[i];
        SCOPED_TRACE(raw);
        EXPECT_EQ(P::allCases().at(i), type);
        EXPECT_EQ(P(type).rawValue(), raw);
        EXPECT_EQ(P::fromRawValue(raw), type);
    }
    // 570 falls between the two townhouse codes, 560 and 580; 601 is one past the last code.
    // Nothing is rounded to a nearby case.
    for (int raw : { 570, -1, 1, 601 })
        EXPECT_FALSE(P::fromRawValue(raw).has_value()) << raw;
}

TEST(PropertyTypeTest, ParsesServerWordsInAnyLetterCase)
{
    // Both "co-op" and "coop" name one type, and "Townhouse" gives the single-family one.
    // "unknown" is refused although P::unknown exists, and " condo" fails because spaces are not
    // trimmed.
    const QList<std::pair<QString, std::optional<P>>> cases {
        { "CO-OP", P::coop },
        { "Co-Op", P::coop },
        { "Coop", P::coop },
        { "coop", P::coop },
        { "Commercial", P::commercial },
        { "condo", P::condo },
        { "CONDOP", P::condop },
        { "land", P::land },
        { "Rental", P::rental },
        { "Townhouse", P::singleFamilyTownhouse },
        { "townhouses", std::nullopt },
        { "", std::nullopt },
        { "unknown", std::nullopt },
        { " condo", std::nullopt },
    };
    for (const auto& [word, expected] : cases) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(P::fromPropertyType(word), expected);
    }
}

// The codes each of the search form's types asks the server for.
TEST(VisiblePropertyTypeTest, EveryCaseMatchesItsRow)
{
    // Condop belongs to the coop row, not to condo. The codes are lists, so their order counts in
    // the comparison.
    const QList<std::pair<V::Value, QList<P>>> rows {
        { V::condo, { P::condo } },
        { V::coop, { P::coop, P::condop } },
        { V::townhouse, { P::singleFamilyTownhouse, P::multiFamilyTownhouse } },
        { V::rental, { P::rental } },
    };
    ASSERT_EQ(rows.size(), V::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [type, codes] = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(V::allCases().at(i), type);
        EXPECT_EQ(V(type).PropertyTypes(), codes);
        // Every listed code maps back to this visible type.
        for (const P& code : codes)
            EXPECT_EQ(V::fromPropertyType(code), type);
    }
}

TEST(ListingTypeClassTest, CasesWordsAndParsing)
{
    using L = ListingTypeClass;
    EXPECT_EQ(L::allCases(), (QList<L> { L::sales, L::rentals }));
    EXPECT_EQ(L(L::sales).rawValue(), 0);
    EXPECT_EQ(L(L::rentals).rawValue(), 1);
    EXPECT_EQ(L(L::sales).toString(), QStringLiteral("Sales"));
    EXPECT_EQ(L(L::rentals).toString(), QStringLiteral("Rentals"));
    EXPECT_EQ(L::fromRawValue(1), L(L::rentals));
    EXPECT_FALSE(L::fromRawValue(2).has_value());
    EXPECT_FALSE(L::fromRawValue(-1).has_value());
    EXPECT_EQ(L::fromStr("SaLeS"), L(L::sales));
    EXPECT_FALSE(L::fromStr("sale").has_value());
    // Order and repeats are kept: four words go in, "bogus" is dropped, and sales appears twice in
    // the result.
    EXPECT_EQ(L::parse({ "Sales", "bogus", "RENTALS", "sales" }), (QList<L> { L::sales, L::rentals, L::sales }));
    EXPECT_TRUE(L::parse({}).isEmpty());
    EXPECT_EQ(L::Count, 2);
}

TEST(RecordTypeTest, CasesWordsAndParsing)
{
    using R = RecordType;
    struct Row
    {
        R::Value type;
        int raw;
        const char* name;
    };
    // none has a number but no name, so its toString() is expected to be an empty optional.
    const QList<Row> rows { { R::none, 0, nullptr }, { R::sales, 1, "Sales" }, { R::rentals, 2, "Rentals" },
        { R::building, 3, "Building" } };
    ASSERT_EQ(rows.size(), R::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const R type = rows[i].type;
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(R::allCases().at(i), type);
        EXPECT_EQ(type.rawValue(), rows[i].raw);
        EXPECT_EQ(R::fromRawValue(rows[i].raw), type);
        EXPECT_EQ(type.toString(), text(rows[i].name));
    }
    EXPECT_FALSE(R::fromRawValue(4).has_value());
    EXPECT_EQ(R::fromStr("BUILDING"), R(R::building));
    EXPECT_EQ(R::fromStr("rentals"), R(R::rentals));
    // Unlike its raw value 0, the word "none" is not accepted, so parse() below skips it as it
    // would an unknown word.
    EXPECT_FALSE(R::fromStr("none").has_value());
    EXPECT_EQ(R::parse({ "building", "none", "Sales", "building" }), (QList<R> { R::building, R::sales, R::building }));
    // Count leaves out none: allCases() has four entries, yet Count is 3. A loop over raw values
    // from 0 to below Count would miss building, which is 3.
    EXPECT_EQ(R::Count, 3);
}

} // namespace
