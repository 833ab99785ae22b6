/*
 * Pins down how exactInteger() and truncatedInteger() turn a double into a qint64. The first
 * refuses whatever is not a whole number in range; the second drops the fraction and clamps to the
 * nearer end. Both give no value for NaN.
 */
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::numbers;

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// The largest double below 2^63: whole, and within range.
const double kBelowTwoToThe63 = std::nextafter(0x1p63, 0.0);
} // namespace

TEST(Numbers, ExactIntegerTakesOnlyWholeNumbersWithin64Bits)
{
    struct Case {
        double value;
        std::optional<qint64> expected;
    };
    // The range is lopsided: -2^63 equals kMin and passes, while 2^63 is one more than kMax and is
    // refused. Doubles just below 2^63 lie 1024 apart, so the largest accepted value is
    // 9223372036854774784.
    const Case cases[] = {
        { 0.0, 0 },
        { -0.0, 0 },
        { 16125.0, 16125 },
        { -3.0, -3 },
        { 9007199254740993.0, Q_INT64_C(9007199254740992) }, // the double nearest the text
        { kBelowTwoToThe63, Q_INT64_C(9223372036854774784) },
        { -0x1p63, kMin },
        { 1.5, std::nullopt },
        { -0.25, std::nullopt },
        { 0x1p63, std::nullopt },
        { 7.15e22, std::nullopt },
        { -7.15e22, std::nullopt },
        { std::nextafter(-0x1p63, -kInfinity), std::nullopt },
        { 1e308, std::nullopt },
        { kInfinity, std::nullopt },
        { -kInfinity, std::nullopt },
        { kNaN, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(exactInteger(c.value), c.expected);
    }
}

TEST(Numbers, TruncatedIntegerCutsTowardZeroAndStopsAtTheEnds)
{
    struct Case {
        double value;
        std::optional<qint64> expected;
    };
    // Out-of-range values and infinities must be caught before any cast, because converting them
    // to qint64 directly is undefined behaviour in C++.
    const Case cases[] = {
        { 30.9, 30 },
        { -30.9, -30 },
        { 0.5, 0 },
        { kBelowTwoToThe63, Q_INT64_C(9223372036854774784) },
        { 0x1p63, kMax },
        { 7.15e22, kMax },
        { kInfinity, kMax },
        { -0x1p63, kMin },
        { -7.15e22, kMin },
        { -kInfinity, kMin },
        { kNaN, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(truncatedInteger(c.value), c.expected);
    }
}
