/*
 * Checks how NumberFormatter turns doubles and exact Decimals into locale text and how it reads
 * such text back. Most tests set a style and a locale, apply a few settings and compare the result
 * with a literal string. Several go on to change the same instance, so an expectation can depend
 * on the settings made above it. wholeDollars() supplies one currency setup to the tests that
 * share it, and text() flattens the optional result so that a refusal shows up as an ordinary
 * mismatch.
 */
#include "platform/core/NumberFormatter.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using platform::Decimal;
using platform::NumberFormatter;

namespace {

// The whole-dollar currency formatter the app's price texts use.
NumberFormatter wholeDollars()
{
    NumberFormatter f(NumberFormatter::Style::Currency);
    f.setMaximumFractionDigits(0);
    f.setMinimumFractionDigits(0);
    f.setLocale(QStringLiteral("en_US"));
    f.setGroupingSize(3);
    f.setGroupingSeparator(QStringLiteral(","));
    // The ¤ stands for the currency symbol, which comes out as "$" here. The pattern has no "0"
    // digit, yet a zero value must still give "$0", not a bare symbol.
    f.setPositiveFormat(QStringLiteral("¤#,###"));
    // The parentheses replace the minus sign: -1500 becomes "($1,500)".
    f.setNegativeFormat(QStringLiteral("(¤#,###)"));
    return f;
}

QString text(const NumberFormatter& f, double v)
{
    return f.string(v).value_or(QStringLiteral("<none>"));
}

} // namespace

TEST(NumberFormatterTest, WholeDollarCurrencyRoundsHalfEven)
{
    const NumberFormatter f = wholeDollars();
    // A tie goes to the even neighbour: 1234.5 down to 1234, but 1235.5 up to 1236. A small
    // negative value keeps its negative pattern even when its digits round to zero, so -0.4 gives
    // "($0)".
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        { 1234567.5, "$1,234,568" },
        { 1234.5, "$1,234" },
        { 1235.5, "$1,236" },
        { 2.5, "$2" },
        { 0, "$0" },
        { 0.4, "$0" },
        { 999, "$999" },
        { 1250000, "$1,250,000" },
        { -1500, "($1,500)" },
        { -0.4, "($0)" },
        { 45000000, "$45,000,000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(text(f, c.value), QString::fromUtf8(c.expected));
    }
}

TEST(NumberFormatterTest, FormatsExactDecimalsWithoutBinaryRounding)
{
    const NumberFormatter f = wholeDollars();
    // 2.5000000000000000001 is above the tie; as a double it would be exactly 2.5 and go to 2.
    EXPECT_EQ(f.string(*Decimal::fromString(u"2.5000000000000000001")), "$3");
    EXPECT_EQ(f.string(*Decimal::fromString(u"2.5")), "$2");
    EXPECT_EQ(f.string(*Decimal::fromString(u"-1500")), "($1,500)");
    // These 23 digits are more than a double can hold, so they only come out intact if the decimal
    // never passes through one.
    EXPECT_EQ(f.string(*Decimal::fromString(u"12345678901234567890123")), "$12,345,678,901,234,567,890,123");

    NumberFormatter plain(NumberFormatter::Style::Decimal);
    plain.setLocale(QStringLiteral("en_US"));
    // The style's default of three fraction digits would round the final 1 away and leave "0.1".
    plain.setMaximumFractionDigits(20);
    EXPECT_EQ(plain.string(*Decimal::fromString(u"0.10000000000000000001")), "0.10000000000000000001");
    // NaN is formatted as text; it does not count as a failure that leaves the optional empty.
    EXPECT_EQ(plain.string(Decimal::nan()), "NaN");
}

TEST(NumberFormatterTest, DefaultCurrencyStylePerLocale)
{
    NumberFormatter us(NumberFormatter::Style::Currency);
    us.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(text(us, 1234.5), "$1,234.50");
    // Without a negative pattern of its own the formatter takes the locale's, a minus before the
    // symbol. The parentheses elsewhere come from wholeDollars().
    EXPECT_EQ(text(us, -3), "-$3.00");
    // Fewer digits and back: the style's two fraction digits return, as they would on a new
    // formatter with these settings.
    us.setMaximumFractionDigits(0);
    EXPECT_EQ(text(us, 1234.5), "$1,234");
    us.setMaximumFractionDigits(2);
    EXPECT_EQ(text(us, 1234.5), "$1,234.50");

    NumberFormatter de(NumberFormatter::Style::Currency);
    de.setLocale(QStringLiteral("de_DE"));
    // The German format puts the symbol last, after a no-break space; an ordinary space in the
    // expected text would not compare equal.
    EXPECT_EQ(text(de, 1234.5), QString::fromUtf8("1.234,50\u00a0€"));

    NumberFormatter euro(NumberFormatter::Style::Currency);
    euro.setLocale(QStringLiteral("en_US"));
    // The code changes only the symbol. Its place and the separators still come from en_US, hence
    // "€5.00" and not "5,00 €".
    euro.setCurrencyCode(QStringLiteral("EUR"));
    EXPECT_EQ(text(euro, 5), QString::fromUtf8("€5.00"));

    NumberFormatter custom(NumberFormatter::Style::Currency);
    custom.setLocale(QStringLiteral("en_US"));
    // The space belongs to the symbol given here, as the locale's format puts none between symbol
    // and digits.
    custom.setCurrencySymbol(QStringLiteral("US$ "));
    EXPECT_EQ(text(custom, 5), "US$ 5.00");
}

TEST(NumberFormatterTest, ShortCurrencyFractionDigitsChangePerCall)
{
    NumberFormatter f(NumberFormatter::Style::Currency);
    f.setLocale(QStringLiteral("en_US"));
    // With a minimum of zero, trailing zeros are dropped: 3.4 gives "$3.4" and 1 gives "$1", where
    // the style's own two digits would give "$3.40" and "$1.00".
    f.setMinimumFractionDigits(0);
    f.setMaximumFractionDigits(2);
    EXPECT_EQ(text(f, 1.25), "$1.25");
    EXPECT_EQ(text(f, 3.4), "$3.4");
    EXPECT_EQ(text(f, 1), "$1");
    // The instance has already formatted values, so a changed digit count must take effect on the
    // next call; anything prepared for the earlier setting may not be reused.
    f.setMaximumFractionDigits(1);
    EXPECT_EQ(text(f, 123.456789), "$123.5");
    f.setMaximumFractionDigits(0);
    // 999.5 is a tie that goes to the even 1000, and the carry brings in a grouping separator that
    // the input's size did not call for.
    EXPECT_EQ(text(f, 999.5), "$1,000");
    EXPECT_EQ(text(f, 950), "$950");
}

TEST(NumberFormatterTest, PercentWithMultiplierOne)
{
    NumberFormatter f(NumberFormatter::Style::Percent);
    f.setLocale(QStringLiteral("en_US"));
    f.setMaximumFractionDigits(2);
    // With a multiplier of 1 the value is already a percentage: 12.5 gives "12.5%", where the
    // style's default factor of 100 would give "1,250%".
    f.setMultiplier(1);
    f.setPercentSymbol(QStringLiteral("%"));
    // ICU rounds the shortest decimal text of the double, so 12.345 is an exact tie and goes
    // to the even neighbour; 12.355 likewise goes up to 12.36.
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        { 12.5, "12.5%" },
        { 0.125, "0.12%" },
        { 7, "7%" },
        { 12.345, "12.34%" },
        { 12.355, "12.36%" },
        { 12.3451, "12.35%" },
        { -3.5, "-3.5%" },
        { 1234.5, "1,234.5%" },
    };
    // 0.125 is a tie and goes to the even 0.12, while 12.3451 lies above its tie and goes up to
    // 12.35.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(text(f, c.value), QString::fromUtf8(c.expected));
    }

    // No multiplier is set here, so the style's default of 100 applies and 0.25 becomes "25%".
    NumberFormatter hundred(NumberFormatter::Style::Percent);
    hundred.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(text(hundred, 0.25), "25%");
}

TEST(NumberFormatterTest, DecimalStyleSettings)
{
    // This style neither groups nor shows a fraction, but it still rounds half to even: 1234567.5
    // goes up to 1234568 and 2.5 down to 2.
    NumberFormatter none(NumberFormatter::Style::None);
    none.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(text(none, 1234567.5), "1234568");
    EXPECT_EQ(text(none, 2.5), "2");

    NumberFormatter dec(NumberFormatter::Style::Decimal);
    dec.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(text(dec, 12345), "12,345");
    EXPECT_EQ(text(dec, -1234), "-1,234");
    EXPECT_EQ(text(dec, 1.23456), "1.235"); // three fraction digits by default

    // No required integer digit means 0.5 loses its leading zero. Zero itself must still print
    // "0", or its text would be empty.
    dec.setMinimumIntegerDigits(0);
    dec.setMaximumFractionDigits(2);
    EXPECT_EQ(text(dec, 0.5), ".5");
    EXPECT_EQ(text(dec, 0), "0");

    // The steps on this instance build on one another: the maximum of two fraction digits set
    // above still holds, and the minimum of two now pads 3 to "3.00".
    dec.setMinimumIntegerDigits(1);
    dec.setMinimumFractionDigits(2);
    EXPECT_EQ(text(dec, 3), "3.00");

    dec.setUsesGroupingSeparator(false);
    EXPECT_EQ(text(dec, 1234567), "1234567.00");

    // A locale that groups with "." still writes "," when told to, and keeps its decimal sign.
    NumberFormatter forced(NumberFormatter::Style::Decimal);
    forced.setLocale(QStringLiteral("de_DE"));
    forced.setGroupingSize(3);
    forced.setGroupingSeparator(QStringLiteral(","));
    EXPECT_EQ(text(forced, 1234567.5), "1,234,567,5");

    // The Indian locale groups by two above the first three; a set size applies throughout.
    NumberFormatter indian(NumberFormatter::Style::Decimal);
    indian.setLocale(QStringLiteral("en_IN"));
    EXPECT_EQ(text(indian, 12345678), "1,23,45,678");
    indian.setGroupingSize(3);
    EXPECT_EQ(text(indian, 12345678), "12,345,678");

    NumberFormatter separators(NumberFormatter::Style::Decimal);
    separators.setLocale(QStringLiteral("en_US"));
    // Both separators are replaced independently of the locale, so 1234.5 is written with a space
    // between groups and a comma before the fraction.
    separators.setGroupingSeparator(QStringLiteral(" "));
    separators.setDecimalSeparator(QStringLiteral(","));
    EXPECT_EQ(text(separators, 1234.5), "1 234,5");
}

TEST(NumberFormatterTest, RoundingModes)
{
    NumberFormatter f(NumberFormatter::Style::Decimal);
    f.setLocale(QStringLiteral("en_US"));
    f.setMaximumFractionDigits(0);
    // The tests that never set a mode rely on this default for their ties.
    EXPECT_EQ(f.roundingMode(), NumberFormatter::RoundingMode::HalfEven);
    using R = NumberFormatter::RoundingMode;
    // The two ties differ only in sign, which separates modes that follow the sign from those that
    // follow the distance to zero: Ceiling takes -2.5 to -2, HalfUp takes it to -3. 2.1 is no tie,
    // so only Ceiling and Up move it to 3.
    const struct
    {
        R mode;
        const char* for25;
        const char* forMinus25;
        const char* for21;
    } cases[] = {
        { R::HalfEven, "2", "-2", "2" },
        { R::HalfUp, "3", "-3", "2" },
        { R::HalfDown, "2", "-2", "2" },
        { R::Ceiling, "3", "-2", "3" },
        { R::Floor, "2", "-3", "2" },
        { R::Down, "2", "-2", "2" },
        { R::Up, "3", "-3", "3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        f.setRoundingMode(c.mode);
        EXPECT_EQ(text(f, 2.5), QLatin1String(c.for25));
        EXPECT_EQ(text(f, -2.5), QLatin1String(c.forMinus25));
        EXPECT_EQ(text(f, 2.1), QLatin1String(c.for21));
    }
}

TEST(NumberFormatterTest, ParsesCurrencyIntoExactDecimal)
{
    NumberFormatter f(NumberFormatter::Style::Currency);
    f.setLocale(QStringLiteral("en_US"));
    // The whole text has to be consumed, so letters or a space after a valid amount make it fail.
    // Digits beyond a double's precision are kept, and "$0.10" reads back as "0.1" because
    // trailing zeros are not kept in the text.
    const struct
    {
        const char* text;
        const char* expected; // null: does not parse
    } cases[] = {
        { "$1,234,567", "1234567" },
        { "$1,234,567.89", "1234567.89" },
        { "$0.10", "0.1" },
        { "-$5.25", "-5.25" },
        { "$12345678901234567890.12", "12345678901234567890.12" },
        { "", nullptr },
        { "$", nullptr },
        { "abc", nullptr },
        { "$12abc", nullptr },
        { "$1,234 ", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = f.decimal(QString::fromUtf8(c.text));
        if (!c.expected) {
            EXPECT_FALSE(value.has_value());
            continue;
        }
        // This has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toString(), QLatin1String(c.expected));
    }
    // number() gives a double, and 1234567.5 has an exact binary form, so comparing for equality
    // is sound.
    EXPECT_EQ(f.number(QStringLiteral("$1,234,567.5")), 1234567.5);
}

TEST(NumberFormatterTest, ParsesWhatItFormats)
{
    const NumberFormatter f = wholeDollars();
    // The parentheses of the negative format are read back as the sign.
    EXPECT_EQ(f.decimal(QStringLiteral("($1,500)")), Decimal(-1500));
    EXPECT_EQ(f.decimal(QStringLiteral("$1,250,000")), Decimal(1250000));

    NumberFormatter percent(NumberFormatter::Style::Percent);
    percent.setLocale(QStringLiteral("en_US"));
    // Reading divides by the multiplier that writing applies: 25 / 100 = 0.25. With a multiplier
    // of 1 the 12.5 below stays as written.
    EXPECT_EQ(percent.number(QStringLiteral("25%")), 0.25);
    percent.setMultiplier(1);
    EXPECT_EQ(percent.number(QStringLiteral("12.5%")), 12.5);
}

TEST(NumberFormatterTest, StrictAndLenientParsing)
{
    NumberFormatter f(NumberFormatter::Style::Currency);
    f.setLocale(QStringLiteral("en_US"));
    EXPECT_FALSE(f.isLenient());
    // Strict reading, the default, requires the currency symbol and groups of the right size, so
    // both "1234" and "$1,23,4" are refused.
    EXPECT_FALSE(f.decimal(QStringLiteral("1234")).has_value());
    EXPECT_FALSE(f.decimal(QStringLiteral("$1,23,4")).has_value());
    // Lenient reading makes the symbol optional but still needs digits, so a number spelled out in
    // letters is refused.
    f.setLenient(true);
    EXPECT_EQ(f.decimal(QStringLiteral("1234")), Decimal(1234));
    EXPECT_EQ(f.decimal(QStringLiteral("$1,234")), Decimal(1234));
    EXPECT_FALSE(f.decimal(QStringLiteral("twelve")).has_value());
}

TEST(NumberFormatterTest, NonFiniteValues)
{
    NumberFormatter f(NumberFormatter::Style::Decimal);
    f.setLocale(QStringLiteral("en_US"));
    EXPECT_EQ(text(f, std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(text(f, std::numeric_limits<double>::infinity()), QString::fromUtf8("∞"));
    // The two directions differ on purpose of this check: NaN has a text, but that text is not
    // read back as a number.
    EXPECT_FALSE(f.decimal(QStringLiteral("NaN")).has_value());
}

TEST(NumberFormatterTest, BadPatternGivesNoText)
{
    NumberFormatter f(NumberFormatter::Style::Decimal);
    f.setLocale(QStringLiteral("en_US"));
    // A second decimal point makes the pattern invalid. The setter returns nothing to test, so the
    // failure appears on use, as an empty optional in both directions.
    f.setPositiveFormat(QStringLiteral("#,##0.0.0"));
    EXPECT_FALSE(f.string(1.0).has_value());
    EXPECT_FALSE(f.number(QStringLiteral("1")).has_value());
}

TEST(NumberFormatterTest, CurrentLocaleFollowsQt)
{
    // A default-constructed QLocale takes on the current default, so this copy must be made before
    // setDefault() replaces it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    NumberFormatter f(NumberFormatter::Style::Decimal);
    EXPECT_EQ(text(f, 1234.5), "1.234,5");
    // The default locale is shared by the whole process; left at German it would reach any later
    // test that depends on it.
    QLocale::setDefault(saved);
}

TEST(NumberFormatterTest, ConcurrentFormattingOfOneInstance)
{
    // One const instance is used by four threads with no lock around it, so string() has to
    // tolerate concurrent calls.
    const NumberFormatter f = wholeDollars();
    std::vector<std::thread> threads;
    std::atomic<int> mismatches { 0 };
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // An empty optional also differs from the expected text, so a failed call counts
                // as a mismatch too.
                if (f.string(1234567.5) != QStringLiteral("$1,234,568"))
                    ++mismatches;
            }
        });
    }
    // All threads must be joined before the count is read and before the locals they capture by
    // reference go away.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}
