#include "VeltmoorUtils/DistanceToStationFormatter.h"

#include <cmath>
#include <limits>

DistanceToStationFormatter::DistanceToStationFormatter()
    : platform::NumberFormatter(Style::None)
{
    setLocale(QStringLiteral("en_US"));
}

const QMap<double, QString>& DistanceToStationFormatter::fractions()
{
    static const QMap<double, QString> table {
        { 0.1, QStringLiteral("\u2152") },
        { 0.125, QStringLiteral("\u215B") },
        { 0.166, QStringLiteral("\u2159") },
        { 0.2, QStringLiteral("\u2155") },
        { 0.25, QStringLiteral("\u00BC") },
        { 0.333, QStringLiteral("\u2153") },
        { 0.375, QStringLiteral("\u215C") },
        { 0.4, QStringLiteral("\u2156") },
        { 0.5, QStringLiteral("\u00BD") },
        { 0.6, QStringLiteral("\u2157") },
        { 0.625, QStringLiteral("\u215D") },
        { 0.666, QStringLiteral("\u2154") },
        { 0.75, QStringLiteral("\u00BE") },
        { 0.8, QStringLiteral("\u2158") },
        { 0.83, QStringLiteral("\u215A") },
        { 0.875, QStringLiteral("\u215E") },
    };
    return table;
}

std::optional<QString> DistanceToStationFormatter::string(double distance) const
{
    if (distance >= 1.0) {
        // Whole miles, cut toward zero; distances beyond a 32-bit count stop at its largest.
        const double whole = std::trunc(distance);
        const int miles
            = whole >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(whole);
        return QString::number(miles);
    }
    if (distance <= 0.0)
        return QStringLiteral("< \u2152");
    // Not a number is neither under nor over a key: it gets the text of a distance beyond them.
    if (std::isnan(distance))
        return QStringLiteral("1 mi.");
    // QMap keeps its keys in ascending order: the first key at or above the distance rounds
    // it up to the next glyph.
    const QMap<double, QString>& table = fractions();
    const auto next = table.lowerBound(distance);
    if (next == table.constEnd())
        return QStringLiteral("1 mi.");
    return next.value() + QStringLiteral(" mi.");
}
