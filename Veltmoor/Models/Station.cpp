/*
 * Builds a station from one JSON object, leaving out whatever does not read instead of failing.
 * The distance goes from text to number to display text, so that its format is the same whatever
 * digits were sent. Routes are gathered from numbered keys, filtered and then sorted.
 */
#include "Veltmoor/Models/Station.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "platform/core/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>

const QString Station::kNameKey = QStringLiteral("station_name");
const QString Station::kDistanceKey = QStringLiteral("distance");
const QString Station::kRouteKeyPrefix = QStringLiteral("route_");

namespace {

// The whole text as a decimal number, whatever the user's locale: no blanks, no grouping.
std::optional<double> readMiles(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.constData(), end, value);
    // Reading stops at the first character that is no part of the number, so "0.25 mi" is refused.
    // Texts such as "inf" do pass here and are turned away by distanceText().
    if (error != std::errc() || stop != end || bytes.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

Station::Station(const QJsonObject& rawData)
    : name(platform::json::string(rawData, kNameKey))
{
    if (auto text = platform::json::string(rawData, kDistanceKey)) {
        if (auto miles = readMiles(*text))
            distance = distanceText(*miles);
    }

    const QSet<QString>& known = Constants::subwayLines();
    // A missing number is skipped and does not end the search, so gaps between the route keys do
    // no harm.
    for (int n = 1; n <= routeKeyCount; ++n) {
        const auto route = platform::json::string(rawData, kRouteKeyPrefix + QString::number(n));
        if (!route)
            continue;
        if (known.contains(*route))
            routes.append(*route);
        else if (*route == QLatin1String("GS") || *route == QLatin1String("FS"))
            routes.append(QStringLiteral("S")); // the shuttles share one badge
    }
    // A name without a rank counts as 0 and sorts with the lowest ranks. The stable sort leaves
    // equal ranks in the order of their keys.
    const QHash<QString, int>& order = Constants::stationOrder();
    std::stable_sort(routes.begin(), routes.end(),
        [&](const QString& a, const QString& b) { return order.value(a) < order.value(b); });
}

std::optional<QString> Station::distanceText(double miles)
{
    if (!std::isfinite(miles))
        return std::nullopt;
    // Hundredths matter for a short walk; tenths are enough from a mile on.
    const int digits = miles < 1 ? 2 : 1;
    // The digits are chosen before rounding: 0.999 becomes "1.00 mi." and 3.74 becomes "3.7 mi.".
    return QString::number(miles, 'f', digits) + QStringLiteral(" mi.");
}
