#pragma once

#include <QtGlobal>

#include <optional>

// Whole numbers from doubles. A plain cast of a double the integer type cannot hold is undefined
// behaviour, and the figures the app reads (a server's answer, a stored file, a parsed date) may
// be anything; every such conversion goes through one of these.
namespace platform::numbers {

// The double's value when it is whole and lies within 64 bits; nothing for a fraction, an
// infinity, not-a-number, or a number at or beyond ±2^63 (no 64-bit integer is that number).
std::optional<qint64> exactInteger(double value);

// The double cut toward zero; a number beyond 64 bits stops at the nearer end of the range.
// Nothing for not-a-number.
std::optional<qint64> truncatedInteger(double value);

} // namespace platform::numbers
