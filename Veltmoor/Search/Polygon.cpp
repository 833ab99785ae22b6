#include "Veltmoor/Search/Polygon.h"

#include "platform/core/Json.h"

#include <QJsonArray>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::optional<platform::map::Coordinate> coordinateOf(const QJsonValue& value)
{
    const std::optional<QJsonObject> point = platform::json::object(value);
    if (!point)
        return std::nullopt;
    const std::optional<double> lat = platform::json::number(*point, u"lat");
    const std::optional<double> lng = platform::json::number(*point, u"lng");
    if (!lat || !lng)
        return std::nullopt;
    return platform::map::Coordinate { *lat, *lng };
}

} // namespace

Polygon::Polygon(const QJsonObject& dict)
{
    using namespace platform::json;
    id = integer(dict, u"id");
    name = string(dict, u"name");
    type = string(dict, u"type");
    address = string(dict, u"address");
    displayName = string(dict, u"display_name");
    if (!displayName)
        displayName = address;
    color = string(dict, u"color");

    const QJsonValue points = dict.value(QStringLiteral("coordinates"));
    if (points.isArray()) {
        for (const QJsonValue& point : points.toArray()) {
            if (auto coordinate = coordinateOf(point))
                coordinates.append(*coordinate);
        }
    } else if (points.isObject()) {
        const QJsonObject byPosition = points.toObject();
        std::vector<std::pair<qint64, platform::map::Coordinate>> ordered;
        for (auto it = byPosition.begin(); it != byPosition.end(); ++it) {
            bool ok = false;
            const qint64 position = it.key().toLongLong(&ok);
            auto coordinate = coordinateOf(it.value());
            if (ok && coordinate)
                ordered.emplace_back(position, *coordinate);
        }
        std::stable_sort(
            ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : ordered)
            coordinates.append(entry.second);
    }
}
