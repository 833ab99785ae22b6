#pragma once

#include <QString>

#include <optional>

// Numbers read out of text as a user typed it, and written back in display form. All rest on the digit
// string: the text's decimal digits (any script) and points, everything else (signs included) dropped.
// Part of the StringExtension helpers (see StringExtensions.h).
namespace StringExtension {

// The digit string; possibly empty.
QString getDigitString(const QString& text);
// The first run of digits of the digit string; none when it holds no digit.
std::optional<QString> getIntegerDigitString(const QString& text);
// The digit string read as a number: ASCII digits, one point at most, one digit at least ("12." and ".5" read).
std::optional<float> toFloat(const QString& text);
std::optional<double> toDouble(const QString& text);
// The integer digit string in base 10; the fraction is cut off. None when it does not fit 64 bits.
std::optional<qint64> toInt(const QString& text);
// The integer part as whole dollars by the library's shared currency formatter ("$1,250,000").
std::optional<QString> currencyString(const QString& text);
// The integer part followed by " %" ("12 %").
std::optional<QString> percentString(const QString& text);
// The number in the current locale's display form, reformatted as the user types: grouping on, at most
// `maxFractionDigits` fraction digits (half to even), no trailing fraction zeros, a trailing point kept, and
// anything after a second point dropped. `minFractionDigits` sets the least number of INTEGER digits shown
// (the default 0 writes .5 without a leading zero), as the callers have always used it.
std::optional<QString> numberString(const QString& text, int minFractionDigits = 0, int maxFractionDigits = 0);

} // namespace StringExtension
