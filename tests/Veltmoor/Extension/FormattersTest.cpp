/*
 * Pins the text that the number, length and date formatters write for given values, mostly as
 * tables of input and expected string. Two pieces of process-wide state shape that text: the time
 * zone, which is set during static initialisation, and the default QLocale, which a scope object
 * replaces and later puts back. Where a test opens such a scope, it does so before it builds its
 * formatter. Several tests reuse one formatter for many calls, so a setting carried over from one
 * call to the next would show up as a wrong string.
 */
#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/Extension/NADecimalFormatter.h"
#include "Veltmoor/Extension/NumberFormatterExtension.h"
#include "Veltmoor/Extension/PercentFormatter.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// The device's zone is read once by ICU, so it is pinned before anything runs.
const bool zonePinned = [] {
    // The last argument overwrites a TZ already in the environment, so the machine's own zone has
    // no effect on the dates below; tzset makes the C library take up the new value.
    setenv("TZ", "America/New_York", 1);
    tzset();
    return true;
}();

// Replaces the process-wide default locale for one block and restores it in the destructor, which
// also runs when a fatal assertion returns early. It has to be a named local: a temporary would
// restore the old locale before the next statement.
class LocaleScope
{
public:
    explicit LocaleScope(const char* name)
        : m_saved(QLocale())
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// Builds a wall-clock time in the same zone that TZ is pinned to, so the hour passed in is the
// hour a formatter for the device's zone should print.
QDateTime local(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(QByteArrayLiteral("America/New_York")));
}

// Declared only in this test, so the openHouseTimeFormat overload that takes it must be generic
// and work through the two member names.
struct OpenHouse
{
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
};

} // namespace

TEST(ShortCurrencyFormatterTest, PicksTheRangeFromThePrintedValue)
{
    ASSERT_TRUE(zonePinned);
    LocaleScope scope("en_US");
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        { 950, "$950" },
        { 1500, "$1,500" },
        { 0.4, "$0" },
        { 99999, "$99,999" },
        { 99999.6, "$100k" }, // rounds into the next range
        { 100000, "$100k" },
        { 150000, "$150k" },
        { 999499, "$999k" },
        { 999500, "$1M" }, // never "$1,000k"
        { 999999, "$1M" },
        { 999999.5, "$1M" }, // between the old ranges
        { 1000000, "$1M" },
        { 1250000, "$1.25M" },
        { 3400000, "$3.4M" },
        { 24999999, "$25M" },
        { 24999999.5, "$25M" },
        { 25000000, "$25M" },
        { 123456789, "$123.5M" },
        { 999950000, "$1B" },
        { 3400000000, "$3.4B" },
        { 99999999999, "$100B" },
        { 100000000000, "$100B" },
        { 250000000000, "$250B" },
        { 0, "NA" },
        { -0.0, "NA" },
        { std::nan(""), "-" },
        { std::numeric_limits<double>::infinity(), "-" },
    };
    ShortCurrencyFormatter formatter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The result is optional; the fallback text makes a missing one fail the comparison with a
        // readable message.
        EXPECT_EQ(formatter.string(c.value).value_or(QStringLiteral("<none>")), QString::fromUtf8(c.expected));
    }
}

// The calls share one formatter on purpose. The two decimals needed for 1.25M must not linger when
// 950 is written next, and a negative amount is written out in full instead of being shortened to
// k or M.
TEST(ShortCurrencyFormatterTest, ResetsFractionDigitsOnEveryCallAndWritesNegativesWhole)
{
    ShortCurrencyFormatter formatter;
    EXPECT_EQ(formatter.string(1250000), QStringLiteral("$1.25M"));
    EXPECT_EQ(formatter.string(950), QStringLiteral("$950"));
    EXPECT_EQ(formatter.string(-5000), QStringLiteral("-$5,000"));
    EXPECT_EQ(formatter.string(-5000000), QStringLiteral("-$5,000,000"));
}

TEST(PercentFormatterTest, ValueIsThePercentage)
{
    LocaleScope scope("en_US");
    PercentFormatter formatter;
    EXPECT_EQ(formatter.string(12.5), QStringLiteral("12.5%"));
    // 0.125 and 12.125 are exact in binary, so these are true ties and the result shows the
    // rounding rule itself, not a representation error: both go to the even digit 2.
    EXPECT_EQ(formatter.string(0.125), QStringLiteral("0.12%"));
    EXPECT_EQ(formatter.string(7), QStringLiteral("7%"));
    EXPECT_EQ(formatter.string(12.125), QStringLiteral("12.12%")); // ties to the even digit
    EXPECT_EQ(formatter.string(1234.5), QStringLiteral("1,234.5%"));
}

TEST(PercentFormatterTest, FollowsTheUsersLocale)
{
    LocaleScope scope("de_DE");
    PercentFormatter formatter;
    // German puts a space, usually a no-break one, before the percent sign. Comparing only the
    // start checks the decimal comma without depending on that character.
    EXPECT_TRUE(formatter.string(12.5)->startsWith(QStringLiteral("12,5")));
}

// Inches are the fraction times twelve, rounded. For 10.96 that is 11.52, so 12, which carries to
// 11'; for 10.95 it is 11.4, so 11 inches. Zero inches are left out, as for 10.03 (0.36 inches),
// and zero feet in total print "-" just like values that are not finite.
TEST(FootFormatterTest, FeetAndRoundedInches)
{
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        { 0, "-" },
        { 10, "10'" },
        { 10.03, "10'" },
        { 10.5, "10' 6\"" },
        { 12.75, "12' 9\"" },
        { 0.5, "0' 6\"" },
        { 10.9999, "11'" }, // carries into the feet, never 10' 12"
        { 10.96, "11'" },
        { 10.95, "10' 11\"" },
        { 8.0833, "8' 1\"" },
        { -2.5, "-2' 6\"" },
        { std::nan(""), "-" },
        { std::numeric_limits<double>::infinity(), "-" },
    };
    FootFormatter formatter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatter.string(c.value), QString::fromUtf8(c.expected));
    }
}

// Each formatter is built inside its scope, under the locale being tested. German would group with
// dots and Indian English would give 12,34,567, so equal results show that the grouping does not
// come from the locale.
TEST(SimpleDecimalFormatterTest, GroupsByThreeWithCommaInAnyLocale)
{
    {
        LocaleScope scope("en_US");
        EXPECT_EQ(SimpleDecimalFormatter().string(12345), QStringLiteral("12,345"));
        EXPECT_EQ(SimpleDecimalFormatter().string(1234567.5), QStringLiteral("1,234,567.5"));
    }
    {
        LocaleScope scope("de_DE");
        EXPECT_EQ(SimpleDecimalFormatter().string(1234567), QStringLiteral("1,234,567"));
    }
    {
        LocaleScope scope("en_IN"); // a locale with groups of two
        EXPECT_EQ(SimpleDecimalFormatter().string(1234567), QStringLiteral("1,234,567"));
    }
}

TEST(NADecimalFormatterTest, NAForValuesThatRoundToZero)
{
    LocaleScope scope("en_US");
    NADecimalFormatter formatter;
    for (double v : { 0.0, 0.49, -0.3, std::nan("") }) {
        SCOPED_TRACE(v);
        EXPECT_EQ(formatter.string(v), QStringLiteral("NA"));
    }
    // Exactly half, in either direction, no longer counts as zero. What is printed for it is left
    // open here.
    EXPECT_NE(formatter.string(0.5), QStringLiteral("NA"));
    EXPECT_NE(formatter.string(-0.5), QStringLiteral("NA"));
    EXPECT_EQ(formatter.string(12345), QStringLiteral("12,345"));
    EXPECT_EQ(formatter.string(-1234), QStringLiteral("-1,234"));
}

// The results are compared as decimals because 0.1 has no exact binary form and a detour through
// double could lose it. Empty or non-numeric text gives no value, not zero.
TEST(NumberFormatterExtensionTest, ConvertUSCurrencyIsExact)
{
    EXPECT_EQ(NumberFormatterExtension::convertUSCurrency(QStringLiteral("$1,250,000")),
        platform::Decimal::fromString(u"1250000"));
    EXPECT_EQ(
        NumberFormatterExtension::convertUSCurrency(QStringLiteral("$0.10")), platform::Decimal::fromString(u"0.1"));
    EXPECT_FALSE(NumberFormatterExtension::convertUSCurrency(QString()));
    EXPECT_FALSE(NumberFormatterExtension::convertUSCurrency(QStringLiteral("abc")));
}

TEST(VeltmoorDateFormatterTest, FixedPatterns)
{
    LocaleScope scope("en_US");
    VeltmoorDateFormatter formatter;
    const QDateTime date = local(2018, 6, 16, 13, 5);
    EXPECT_EQ(formatter.standardStringFrom(date), QStringLiteral("06/16/2018"));
    EXPECT_EQ(formatter.standardStringFromTwoDigitYear(date), QStringLiteral("6/16/18"));
    EXPECT_EQ(formatter.standardStringFormDashes(date), QStringLiteral("06-16-2018"));
    EXPECT_EQ(formatter.monthAndYearStringFrom(date), QStringLiteral("June 2018"));
    EXPECT_EQ(formatter.weekdayAndDateStringFrom(date), QStringLiteral("Saturday, Jun 16, 2018"));
    EXPECT_EQ(formatter.openHouseTimeFormat(date), QStringLiteral("Jun 16, 1:05 PM"));
    // Each call leaves its pattern in the formatter, so this result depends on openHouseTimeFormat
    // having been the last one called.
    EXPECT_EQ(formatter.dateFormat(), QStringLiteral("MMM d, h:mm a")); // the last pattern stays
}

TEST(VeltmoorDateFormatterTest, FormatsInTheDevicesTimeZone)
{
    LocaleScope scope("en_US");
    VeltmoorDateFormatter formatter;
    // 02:30 UTC on the 17th is still the 16th in New York.
    const QDateTime utc(QDate(2018, 6, 17), QTime(2, 30), QTimeZone::utc());
    // New York is four hours behind UTC in June, which makes this 22:30 on the previous day.
    EXPECT_EQ(formatter.standardStringFrom(utc), QStringLiteral("06/16/2018"));
}

// Equal ends collapse into a single time, and minutes are dropped when they are zero. AM or PM is
// written once, after the end, if both times share it. Noon counts as PM, so 12:30 to 2 needs one
// marker and 10 to 12 needs two.
TEST(VeltmoorDateFormatterTest, OpenHouseRange)
{
    LocaleScope scope("en_US");
    VeltmoorDateFormatter formatter;
    const struct
    {
        QDateTime start;
        QDateTime end;
        const char* expected;
    } cases[] = {
        { local(2018, 6, 16, 13, 0), local(2018, 6, 16, 13, 0), "Sat, Jun 16, 1 PM" },
        { local(2018, 6, 16, 13, 0), local(2018, 6, 16, 15, 30), "Sat, Jun 16, 1 - 3:30 PM" },
        { local(2018, 6, 16, 12, 30), local(2018, 6, 16, 14, 0), "Sat, Jun 16, 12:30 - 2 PM" },
        // The start keeps its own AM/PM when the range crosses noon.
        { local(2018, 6, 16, 10, 0), local(2018, 6, 16, 12, 0), "Sat, Jun 16, 10 AM - 12 PM" },
        { local(2018, 6, 16, 11, 0), local(2018, 6, 16, 13, 0), "Sat, Jun 16, 11 AM - 1 PM" },
        { local(2018, 6, 16, 9, 15), local(2018, 6, 16, 11, 45), "Sat, Jun 16, 9:15 - 11:45 AM" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatter.openHouseTimeFormat(c.start, c.end), QString::fromUtf8(c.expected));
    }
    // With either end missing the result is empty, not half a range. QString compares null and
    // empty as equal, so callers should not rely on which of the two they get.
    EXPECT_EQ(formatter.openHouseTimeFormat(OpenHouse { local(2018, 6, 16, 13, 0), std::nullopt }), QString());
    EXPECT_EQ(formatter.openHouseTimeFormat(OpenHouse { std::nullopt, local(2018, 6, 16, 13, 0) }), QString());
    EXPECT_EQ(formatter.openHouseTimeFormat(OpenHouse { local(2018, 6, 16, 13, 0), local(2018, 6, 16, 13, 0) }),
        QStringLiteral("Sat, Jun 16, 1 PM"));
}
