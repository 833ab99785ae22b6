#include "Veltmoor/Search/Polygon.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Json.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>

#include <atomic>

namespace {

const QString kCoordinatesKey = QStringLiteral("coordinates");

// The shortest text that reads back as the same number, with at least one digit after the point.
QString coordinateText(double value)
{
    QString text = platform::json::shortestText(value);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

Polygon::Polygon(const QString& displayName, const platform::map::CoordinateRing& coordinates, const QColor& color,
    TagViewMode tagMode, const QString& type)
    : name(makeDefaultName())
    , displayName(displayName)
    , coordinates(coordinates)
    , color(color)
    , tagMode(tagMode)
    , type(type)
{
}

Polygon::Polygon(const QJsonObject& dict)
{
    using namespace platform::json;
    id = integer(dict, u"id");
    name = string(dict, u"name");
    if (!name)
        name = makeDefaultName();
    type = string(dict, u"type").value_or(QString());
    address = string(dict, u"address");
    displayName = string(dict, u"display_name").value_or(address.value_or(QString()));
    if (const std::optional<QString> hex = string(dict, u"color"))
        color = UIColor::fromHexString(*hex);

    const QJsonValue points = dict.value(kCoordinatesKey);
    if (points.isObject()) {
        const QJsonObject byPosition = points.toObject();
        for (qsizetype i = 0; i < byPosition.size(); ++i) {
            const QJsonValue point = byPosition.value(QString::number(i));
            if (!point.isObject())
                continue;
            if (const auto coordinate = parseCoordinate(point.toObject()))
                coordinates.append(*coordinate);
        }
    } else if (const auto list = arrayOfObjects(points)) {
        for (const QJsonObject& point : *list) {
            if (const auto coordinate = parseCoordinate(point))
                coordinates.append(*coordinate);
        }
    }
}

std::optional<platform::map::Coordinate> Polygon::parseCoordinate(const QJsonObject& point)
{
    const std::optional<double> lat = platform::json::number(point, u"lat");
    const std::optional<double> lng = platform::json::number(point, u"lng");
    if (!lat || !lng)
        return std::nullopt;
    return platform::map::Coordinate { *lat, *lng };
}

QString Polygon::makeDefaultName()
{
    // Made once, when the boundary comes into being, so the list and the map (and a later save)
    // send one name; the creation time and a running number keep two boundaries apart.
    static std::atomic<int> made { 0 };
    const double seconds = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    return QStringLiteral("polygon_%1_%2").arg(made.fetch_add(1)).arg(seconds, 0, 'f', 1);
}

QString Polygon::defaultName(int position)
{
    // The seconds between 1970 and 2001, as the service has always received them.
    return QStringLiteral("polygon_%1_978307200.0").arg(position);
}

std::optional<QString> Polygon::http(int position) const
{
    const QString prefix = QStringLiteral("custom_boundaries[%1]").arg(position);
    QStringList pairs;
    auto add = [&](const QString& key, const QString& value) { pairs.append(encoded(prefix + key) + u'=' + encoded(value)); };
    add(QStringLiteral("[id]"), QString::number(id.value_or(position)));
    add(QStringLiteral("[name]"), name.value_or(defaultName(position)));
    add(QStringLiteral("[color]"), UIColor::toHexString(color));
    add(QStringLiteral("[type]"), type);
    add(QStringLiteral("[display_name]"), displayName);
    for (qsizetype j = 0; j < coordinates.size(); ++j) {
        add(QStringLiteral("[coordinates][%1][lat]").arg(j), coordinateText(coordinates.at(j).latitude));
        add(QStringLiteral("[coordinates][%1][lng]").arg(j), coordinateText(coordinates.at(j).longitude));
    }
    return pairs.join(u'&');
}

QJsonObject Polygon::json(int position, bool useCoordinateArray) const
{
    QJsonArray list;
    QJsonObject byPosition;
    for (qsizetype j = 0; j < coordinates.size(); ++j) {
        const QJsonObject point { { QStringLiteral("lat"), coordinates.at(j).latitude },
            { QStringLiteral("lng"), coordinates.at(j).longitude } };
        list.append(point);
        byPosition.insert(QString::number(j), point);
    }
    return QJsonObject {
        { QStringLiteral("id"), id.value_or(position) },
        { QStringLiteral("name"), name.value_or(defaultName(position)) },
        { QStringLiteral("color"), UIColor::toHexString(color) },
        { QStringLiteral("type"), type },
        { QStringLiteral("display_name"), displayName },
        { kCoordinatesKey, useCoordinateArray ? QJsonValue(list) : QJsonValue(byPosition) },
    };
}
