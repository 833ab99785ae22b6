/*
 * Pins the text given for a distance and the fraction table that goes with it. Zero and below read
 * "< ⅒"; between 0 and 1 the expected glyph is that of the smallest table key not below the
 * distance; from 1 up the text is the whole number, cut rather than rounded, with no unit. The
 * rows are spelled out here, so a change to the table has to be repeated in them.
 */
#include "VeltmoorUtils/DistanceToStationFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DistanceToStationFormatterTest, DistancesRoundUpToTheNextGlyph)
{
    const DistanceToStationFormatter formatter;
    // For 0.3 the first key not below it is 0.333, hence "⅓ mi."; 0.9 lies past the last key,
    // 0.875, and reads "1 mi.". 1e12 and infinity stop at the largest 32-bit int, since converting
    // an out-of-range double to int is undefined.
    const QList<std::pair<double, QString>> cases {
        { -3, "< ⅒" },
        { 0, "< ⅒" },
        { -0.0, "< ⅒" },
        { 0.05, "⅒ mi." },
        { 0.1, "⅒ mi." },
        { 0.11, "⅛ mi." },
        { 0.125, "⅛ mi." },
        { 0.1665, "⅕ mi." }, // above the stored key 0.166
        { 0.25, "¼ mi." },
        { 0.3, "⅓ mi." },
        { 0.334, "⅜ mi." }, // above the stored key 0.333
        { 0.5, "½ mi." },
        { 0.51, "⅗ mi." },
        { 0.7, "¾ mi." },
        { 0.83, "⅚ mi." },
        { 0.8333, "⅞ mi." }, // above the stored key 0.83
        { 0.875, "⅞ mi." },
        { 0.9, "1 mi." },
        { 0.999999, "1 mi." },
        { 1.0, "1" },
        { 2.7, "2" },
        { 1234, "1234" },
        { 1e12, "2147483647" },
        { std::numeric_limits<double>::infinity(), "2147483647" },
        { -std::numeric_limits<double>::infinity(), "< ⅒" },
    };
    for (const auto& [distance, text] : cases) {
        SCOPED_TRACE(distance);
        const auto result = formatter.string(distance);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, text);
    }
    // Not a distance at all: the text still comes out, never nothing.
    EXPECT_EQ(formatter.string(std::nan("")), QStringLiteral("1 mi."));
}

TEST(DistanceToStationFormatterTest, FractionTable)
{
    const QList<std::pair<double, QString>> rows { { 0.1, "⅒" }, { 0.125, "⅛" }, { 0.166, "⅙" }, { 0.2, "⅕" },
        { 0.25, "¼" }, { 0.333, "⅓" }, { 0.375, "⅜" }, { 0.4, "⅖" }, { 0.5, "½" }, { 0.6, "⅗" }, { 0.625, "⅝" },
        { 0.666, "⅔" }, { 0.75, "¾" }, { 0.8, "⅘" }, { 0.83, "⅚" }, { 0.875, "⅞" } };
    const QMap<double, QString>& table = DistanceToStationFormatter::fractions();
    ASSERT_EQ(table.size(), rows.size());
    int i = 0;
    // QMap walks its keys in ascending order, so the rows must stand that way too; the size check
    // above keeps rows[i] in range.
    for (auto it = table.cbegin(); it != table.cend(); ++it, ++i) {
        EXPECT_EQ(it.key(), rows[i].first);
        EXPECT_EQ(it.value(), rows[i].second);
        EXPECT_EQ(it.value().size(), 1) << "one glyph";
    }
    // The same address on a second call means one shared table, not one built per call.
    EXPECT_EQ(&DistanceToStationFormatter::fractions(), &table);
}

TEST(DistanceToStationFormatterTest, BaseSettings)
{
    const DistanceToStationFormatter formatter;
    EXPECT_EQ(formatter.style(), platform::NumberFormatter::Style::None);
    EXPECT_EQ(formatter.locale(), QStringLiteral("en_US"));
}

} // namespace
