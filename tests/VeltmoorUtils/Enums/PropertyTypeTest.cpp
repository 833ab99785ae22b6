#include "VeltmoorUtils/Enums/PropertyType.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "VeltmoorUtils/Enums/RecordType.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"

#include <gtest/gtest.h>

namespace {

using P = PropertyType;
using V = VisiblePropertyType;

std::optional<QString> text(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

TEST(PropertyTypeTest, EveryCaseMatchesItsRow)
{
    struct Row
    {
        P::Value type;
        int raw;
        const char* name;
        std::optional<V::Value> visible;
        bool sales;
        bool rentals;
    };
    const QList<Row> rows {
        { P::unknown, 0, nullptr, std::nullopt, false, false },
        { P::commercial, 100, nullptr, std::nullopt, false, false },
        { P::rental, 400, "Rental", V::rental, false, true },
        { P::condop, 530, "Condop", V::coop, true, true },
        { P::condo, 540, "Condo", V::condo, true, true },
        { P::coop, 550, "Co-op", V::coop, true, true },
        { P::singleFamilyTownhouse, 560, "Townhouse", V::townhouse, true, true },
        { P::multiFamilyTownhouse, 580, "Townhouse", V::townhouse, true, true },
        { P::land, 600, nullptr, std::nullopt, false, false },
    };
    ASSERT_EQ(rows.size(), P::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const P type = r.type;
        SCOPED_TRACE(r.raw);
        EXPECT_EQ(P::allCases().at(i), type);
        EXPECT_EQ(type.rawValue(), r.raw);
        EXPECT_EQ(P::fromRawValue(r.raw), type);
        EXPECT_EQ(type.toString(), text(r.name));
        const auto visible = V::fromPropertyType(type);
        EXPECT_EQ(visible.has_value(), r.visible.has_value());
        if (visible && r.visible) {
            EXPECT_EQ(*visible, *r.visible);
        }
        EXPECT_EQ(P::SalesTypes().contains(type), r.sales);
        EXPECT_EQ(P::RentalsTypes().contains(type), r.rentals);
    }
    EXPECT_EQ(P::SalesTypes().size(), 5);
    EXPECT_EQ(P::RentalsTypes().size(), 6);
    for (int raw : { 570, -1, 1, 601 })
        EXPECT_FALSE(P::fromRawValue(raw).has_value()) << raw;
}

TEST(PropertyTypeTest, ParsesServerWordsInAnyLetterCase)
{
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

TEST(VisiblePropertyTypeTest, EveryCaseMatchesItsRow)
{
    struct Row
    {
        V::Value type;
        int raw;
        const char* name;
        QList<P> codes;
    };
    const QList<Row> rows {
        { V::condo, 0, "Condo", { P::condo } },
        { V::coop, 1, "Co-op", { P::coop, P::condop } },
        { V::townhouse, 2, "Townhouse", { P::singleFamilyTownhouse, P::multiFamilyTownhouse } },
        { V::rental, 3, "Rental", { P::rental } },
    };
    ASSERT_EQ(rows.size(), V::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const V type = rows[i].type;
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(V::allCases().at(i), type);
        EXPECT_EQ(type.rawValue(), rows[i].raw);
        EXPECT_EQ(V::fromRawValue(rows[i].raw), type);
        EXPECT_EQ(type.toString(), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(type.PropertyTypes(), rows[i].codes);
        // Every listed code maps back to this visible type.
        for (const P& code : rows[i].codes)
            EXPECT_EQ(V::fromPropertyType(code), type);
    }
    EXPECT_FALSE(V::fromRawValue(4).has_value());
    EXPECT_FALSE(V::fromRawValue(-1).has_value());
    EXPECT_EQ(V::SalesTypes(), (QList<V> { V::condo, V::coop, V::townhouse }));
    EXPECT_EQ(V::RentalsTypes(), (QList<V> { V::condo, V::coop, V::townhouse, V::rental }));
    EXPECT_EQ(&V::SalesTypes(), &V::SalesTypes());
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
    EXPECT_FALSE(R::fromStr("none").has_value());
    EXPECT_EQ(R::parse({ "building", "none", "Sales", "building" }), (QList<R> { R::building, R::sales, R::building }));
    EXPECT_EQ(R::Count, 3);
}

} // namespace
