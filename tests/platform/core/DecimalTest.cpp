#include "platform/core/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Decimal;
using Mode = Decimal::RoundingMode;

namespace {

// A literal that does not parse is reported here but does not stop the test. The NaN returned in
// its place equals nothing, itself included, so a comparison built on it fails too.
Decimal dec(const char* text)
{
    const auto d = Decimal::fromString(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal::nan());
}

} // namespace

TEST(DecimalTest, ParsesTextAndPrintsPlainNotation)
{
    // The expected texts are canonical: "007.0700" loses its outer zeros to become 7.07, a zero
    // drops its sign, and an exponent is written out, so -123.456e-2 moves the point two places
    // left to -1.23456.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        { "1234.50", "1234.5" },
        { "0", "0" },
        { "-0", "0" },
        { "-0.000", "0" },
        { "+7", "7" },
        { "007.0700", "7.07" },
        { ".5", "0.5" },
        { "5.", "5" },
        { "-0.0000001", "-0.0000001" },
        { "1e-07", "0.0000001" },
        { "1.5E+3", "1500" },
        { "12345678901234567890123456789012345678", "12345678901234567890123456789012345678" },
        { "1e20", "100000000000000000000" },
        { "-123.456e-2", "-1.23456" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(dec(c.in).toString(), QString::fromLatin1(c.out));
    }
}

TEST(DecimalTest, RejectsMalformedText)
{
    // "NaN" is refused although toString prints that very text for a NaN, so a printed NaN does
    // not parse back.
    for (const char* text : { "", "-", "+", ".", "abc", "1.2.3", "1,000", " 1", "1 ", "1e", "1e+", "0x10", "NaN", "inf",
             "1e99999999999", "--1", "1-" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Decimal::fromString(QString::fromLatin1(text)).has_value());
    }
    // A text far longer than any value held is refused without work.
    EXPECT_FALSE(Decimal::fromString(QString(5000, u'9')).has_value());
}

TEST(DecimalTest, FromDoubleTakesTheShortestRoundTripText)
{
    // The sum 0.1 + 0.2 is a double slightly above 0.3, and 0.30000000000000004 is the shortest
    // text that reads back as that double. Its full binary expansion would be much longer.
    const struct
    {
        double in;
        const char* out;
    } cases[] = {
        { 0.1, "0.1" },
        { 0.1 + 0.2, "0.30000000000000004" },
        { 1e-7, "0.0000001" },
        { -74.0, "-74" },
        { 1234567.5, "1234567.5" },
        { 45000000.0, "45000000" },
        { 1e21, "1000000000000000000000" },
        { -0.0, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(Decimal::fromDouble(c.in).toString(), QString::fromLatin1(c.out));
        // -0.0 == 0 holds, so the negative zero row expects plain 0.0.
        EXPECT_EQ(Decimal::fromDouble(c.in).toDouble(), c.in == 0 ? 0.0 : c.in);
    }
    EXPECT_TRUE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()).isNaN());
    EXPECT_TRUE(Decimal::fromDouble(std::numeric_limits<double>::infinity()).isNaN());
    // Even the smallest subnormal double is held exactly and reads back.
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(Decimal::fromDouble(tiny).toDouble(), tiny);
}

TEST(DecimalTest, IntegersIncludingExtremes)
{
    EXPECT_EQ(Decimal(0).toString(), "0");
    EXPECT_EQ(Decimal(-1500).toString(), "-1500");
    // The magnitude of this minimum is one more than the largest qint64, so negating it as a
    // qint64 would overflow.
    EXPECT_EQ(Decimal(std::numeric_limits<qint64>::min()).toString(), "-9223372036854775808");
    // This is above the qint64 range, and would come out negative if it passed through a signed
    // integer.
    EXPECT_EQ(Decimal(std::numeric_limits<quint64>::max()).toString(), "18446744073709551615");
    EXPECT_EQ(Decimal(1500), dec("1.5e3"));
}

TEST(DecimalTest, ArithmeticIsExact)
{
    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), "0.3");
    EXPECT_EQ((dec("1") - dec("0.0001")).toString(), "0.9999");
    EXPECT_EQ((dec("-5.5") + dec("5.5")).toString(), "0");
    EXPECT_EQ((dec("2.5") - dec("10")).toString(), "-7.5");
    EXPECT_EQ((dec("1.25") * dec("-0.4")).toString(), "-0.5");
    // (10^20 - 1)^2 is 10^40 - 2*10^20 + 1, forty digits, which is more than a 128-bit integer can
    // hold.
    EXPECT_EQ((dec("99999999999999999999") * dec("99999999999999999999")).toString(),
        "9999999999999999999800000000000000000001");
    EXPECT_EQ(
        (dec("1e-30") + dec("1e30")).toString(), "1000000000000000000000000000000.000000000000000000000000000001");
    EXPECT_EQ((-dec("3.14")).toString(), "-3.14");
    EXPECT_EQ((-Decimal()).toString(), "0");

    // Each 0.1 becomes a decimal before it is added, so ten of them make exactly 1. Adding the
    // doubles themselves gives 0.9999999999999999.
    Decimal total;
    for (int i = 0; i < 10; ++i)
        total += Decimal::fromDouble(0.1);
    EXPECT_EQ(total, Decimal(1));
}

TEST(DecimalTest, DivisionWithScaleAndRounding)
{
    EXPECT_EQ(dec("1").divided(dec("3"), 5).toString(), "0.33333");
    EXPECT_EQ(dec("2").divided(dec("3"), 2).toString(), "0.67");
    // -2/3 lies between -0.67 and -0.66. TowardZero cuts to -0.66, Down takes the lower value
    // -0.67, and Up takes the higher one.
    EXPECT_EQ(dec("-2").divided(dec("3"), 2, Mode::TowardZero).toString(), "-0.66");
    EXPECT_EQ(dec("-2").divided(dec("3"), 2, Mode::Down).toString(), "-0.67");
    EXPECT_EQ(dec("-2").divided(dec("3"), 2, Mode::Up).toString(), "-0.66");
    EXPECT_EQ(dec("5").divided(dec("2"), 0, Mode::HalfEven).toString(), "2");
    EXPECT_EQ(dec("5").divided(dec("2"), 0, Mode::Plain).toString(), "3");
    EXPECT_EQ(dec("12345").divided(dec("0.001"), 0).toString(), "12345000");
    // A negative scale rounds left of the point: 1234.567 at scale -1 goes to the nearest ten,
    // 1230.
    EXPECT_EQ(dec("1234567").divided(dec("1000"), -1).toString(), "1230");
    EXPECT_EQ(dec("0.5").divided(dec("-0.25"), 3).toString(), "-2");
    EXPECT_TRUE(dec("1").divided(Decimal(), 2).isNaN());
    EXPECT_TRUE(Decimal::nan().divided(dec("1"), 2).isNaN());
}

TEST(DecimalTest, RoundingModesTable)
{
    // Plain sends a tie away from zero, HalfEven to the even neighbour. 1.005 is held exactly, so
    // at two places it is a true tie, giving 1.01 and 1; the double 1.005 lies just below it.
    const struct
    {
        const char* value;
        int scale;
        const char* plain;
        const char* halfEven;
        const char* down;
        const char* up;
        const char* towardZero;
    } cases[] = {
        { "2.5", 0, "3", "2", "2", "3", "2" },
        { "3.5", 0, "4", "4", "3", "4", "3" },
        { "-2.5", 0, "-3", "-2", "-3", "-2", "-2" },
        { "2.51", 0, "3", "3", "2", "3", "2" },
        { "2.49", 0, "2", "2", "2", "3", "2" },
        { "1.005", 2, "1.01", "1", "1", "1.01", "1" },
        { "1.0051", 2, "1.01", "1.01", "1", "1.01", "1" },
        { "-1.234", 2, "-1.23", "-1.23", "-1.24", "-1.23", "-1.23" },
        { "0.0004", 2, "0", "0", "0", "0.01", "0" },
        { "0.005", 2, "0.01", "0", "0", "0.01", "0" },
        { "-0.0004", 2, "0", "0", "-0.01", "0", "0" },
        { "1250", -2, "1300", "1200", "1200", "1300", "1200" },
        { "9.99", 1, "10", "10", "9.9", "10", "9.9" },
        { "7.25", 5, "7.25", "7.25", "7.25", "7.25", "7.25" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2 places").arg(QLatin1String(c.value)).arg(c.scale).toStdString());
        const Decimal v = dec(c.value);
        EXPECT_EQ(v.rounded(c.scale, Mode::Plain).toString(), QLatin1String(c.plain));
        EXPECT_EQ(v.rounded(c.scale, Mode::HalfEven).toString(), QLatin1String(c.halfEven));
        EXPECT_EQ(v.rounded(c.scale, Mode::Down).toString(), QLatin1String(c.down));
        EXPECT_EQ(v.rounded(c.scale, Mode::Up).toString(), QLatin1String(c.up));
        EXPECT_EQ(v.rounded(c.scale, Mode::TowardZero).toString(), QLatin1String(c.towardZero));
    }
}

TEST(DecimalTest, ComparisonOrdersByValue)
{
    EXPECT_EQ(dec("1234.50"), dec("1234.5"));
    EXPECT_LT(dec("-10"), dec("-9.99"));
    // The scales must be aligned before digits are compared, since 999 against 1 would give the
    // opposite answer.
    EXPECT_LT(dec("0.0999"), dec("0.1"));
    EXPECT_LT(dec("-0.1"), Decimal());
    EXPECT_GT(dec("100"), dec("99.999999999999999999999999"));
    EXPECT_LE(dec("5"), dec("5.0"));
    EXPECT_NE(dec("5"), dec("-5"));
    EXPECT_TRUE(Decimal().isZero());
    EXPECT_TRUE(dec("-0.00").isZero());
    EXPECT_FALSE(dec("0.001").isZero());
    EXPECT_TRUE(dec("-0.001").isNegative());
}

TEST(DecimalTest, NotANumberIsUnorderedAndSpreads)
{
    const Decimal nan = Decimal::nan();
    EXPECT_TRUE(nan.isNaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < Decimal(1));
    EXPECT_FALSE(nan > Decimal(1));
    EXPECT_FALSE(nan.isZero());
    EXPECT_EQ(nan <=> Decimal(), std::partial_ordering::unordered);
    EXPECT_TRUE((nan + Decimal(1)).isNaN());
    EXPECT_TRUE((Decimal(1) * nan).isNaN());
    EXPECT_TRUE(nan.rounded(2).isNaN());
    EXPECT_TRUE(std::isnan(nan.toDouble()));
    EXPECT_EQ(nan.toString(), "NaN");
}

TEST(DecimalTest, ResultsTooLargeToHoldBecomeNaN)
{
    // 9e9999 still fits, but ten times it does not and becomes NaN. Converting it to double gives
    // infinity instead, because the value is valid and merely beyond the double range.
    Decimal big = dec("9e9999");
    EXPECT_FALSE(big.isNaN());
    EXPECT_TRUE((big * Decimal(10)).isNaN());
    EXPECT_TRUE(std::isinf(big.toDouble()));
    EXPECT_EQ(dec("1e-400").toDouble(), 0.0);
}

TEST(DecimalTest, ToDoubleIsCorrectlyRounded)
{
    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    EXPECT_EQ(dec("1234567.89").toDouble(), 1234567.89);
    EXPECT_EQ(dec("-74").toDouble(), -74.0);
    // 2^53 + 1 lies halfway between two doubles, and the tie goes to the even one, 2^53.
    EXPECT_EQ(dec("9007199254740993").toDouble(), 9007199254740992.0);
}
