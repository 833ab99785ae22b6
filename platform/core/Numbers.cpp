#include "platform/core/Numbers.h"

#include <cmath>
#include <limits>

namespace platform::numbers {

namespace {
// 2^63: a power of two, so the double holds it exactly. Every double below it in magnitude that
// is whole converts; -2^63 itself is qint64's lowest value.
constexpr double kTwoToThe63 = 9223372036854775808.0;
} // namespace

std::optional<qint64> exactInteger(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value)
        return std::nullopt;
    if (value >= kTwoToThe63 || value < -kTwoToThe63)
        return std::nullopt;
    return static_cast<qint64>(value);
}

std::optional<qint64> truncatedInteger(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    if (whole >= kTwoToThe63)
        return std::numeric_limits<qint64>::max();
    if (whole < -kTwoToThe63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

} // namespace platform::numbers
