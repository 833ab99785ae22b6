/*
 * Builds a located item that may be a building. The base constructor reads the id and "location"
 * first, then "type" and the separate latitude and longitude keys are laid over that result.
 */
#include "Veltmoor/Results/MapEntityItem.h"

#include <QRegularExpression>

namespace {

// A number, or the decimal number a text starts with (a text without one reads as 0).
std::optional<double> looseDouble(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    // Only the leading number counts: " 40.72 N" gives 40.72, and "1e3x" gives 1000.
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leading.match(value.toString());
    if (!match.hasMatch())
        return 0.0;
    bool ok = false;
    const double number = match.captured(0).trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

} // namespace

MapEntityItem::MapEntityItem(const QJsonObject& rawData)
    : MapPropertyItem(rawData)
{
    const QJsonValue kind = rawData.value(kTypeKey);
    if (kind.isString() && kind.toString() == QLatin1String("Building"))
        type = Type::building;

    const std::optional<double> longitude = looseDouble(rawData.value(kLongitudeKey));
    const std::optional<double> latitude = looseDouble(rawData.value(kLatitudeKey));
    if (latitude && longitude && platform::map::Coordinate { *latitude, *longitude }.isValid())
        itemLocation = platform::map::Coordinate { *latitude, *longitude };
}

std::shared_ptr<MapPropertyItem> MapEntityItem::duplicate() const
{
    // The empty object leaves the new item's fields unset. copyValuesTo then fills in what the
    // base knows, and the entity's own type is added here.
    auto copy = std::make_shared<MapEntityItem>(QJsonObject());
    copyValuesTo(*copy);
    copy->type = type;
    return copy;
}
