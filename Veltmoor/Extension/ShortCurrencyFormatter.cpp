#include "Veltmoor/Extension/ShortCurrencyFormatter.h"

#include <cmath>

namespace {

// The magnitude a currency text shows ("$1,000" is 1000), to see where rounding has taken it.
double shownMagnitude(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || c == u'.')
            digits.append(c);
    }
    return digits.toDouble();
}

struct Range
{
    double divisor;
    int maxFractionDigits;
    const char16_t* suffix;
    double upperBound; // what the printed, divided value must stay below; infinity for the last range
};

// Contiguous ranges, tried in order; the last one takes everything left.
constexpr Range ranges[] = {
    { 1e3, 0, u"k", 1000 },
    { 1e6, 2, u"M", 25 },
    { 1e6, 1, u"M", 1000 },
    { 1e9, 1, u"B", 100 },
    { 1e9, 0, u"B", INFINITY },
};

} // namespace

ShortCurrencyFormatter::ShortCurrencyFormatter()
    : platform::NumberFormatter(Style::Currency)
{
    setLocale(QStringLiteral("en_US"));
}

std::optional<QString> ShortCurrencyFormatter::string(double value)
{
    setMinimumFractionDigits(0);
    setMaximumFractionDigits(0);
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("-");
    if (value == 0)
        return QStringLiteral("NA");

    // Below a hundred thousand (and every negative value) the whole dollars are written.
    if (value < 0)
        return NumberFormatter::string(value);
    const std::optional<QString> whole = NumberFormatter::string(value);
    if (!whole || shownMagnitude(*whole) < 100000)
        return whole;

    for (const Range& range : ranges) {
        setMaximumFractionDigits(range.maxFractionDigits);
        const std::optional<QString> text = NumberFormatter::string(value / range.divisor);
        if (!text)
            return std::nullopt;
        if (shownMagnitude(*text) < range.upperBound)
            return *text + QString::fromUtf16(range.suffix);
    }
    return std::nullopt; // not reached: the last range has no upper bound
}
