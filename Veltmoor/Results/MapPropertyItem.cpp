#include "Veltmoor/Results/MapPropertyItem.h"

#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <QJsonArray>

namespace {

std::optional<double> firstNumber(const QJsonValue& value)
{
    const std::optional<QJsonArray> list = platform::json::array(value);
    if (!list || list->isEmpty())
        return std::nullopt;
    for (const QJsonValue& element : *list) {
        if (!element.isDouble())
            return std::nullopt;
    }
    return list->first().toDouble();
}

} // namespace

MapPropertyItem::MapPropertyItem(const QJsonObject& rawData)
{
    const QJsonValue id = rawData.value(kIdKey);
    if (id.isString())
        itemId = platform::text::parseWholeNumber(id.toString());
    else
        itemId = platform::json::integer(id);

    const std::optional<QJsonArray> location = platform::json::array(rawData, kLocationKey);
    if (location && location->size() >= 2) {
        const std::optional<double> latitude = firstNumber(location->at(0));
        const std::optional<double> longitude = firstNumber(location->at(1));
        // A position off the globe places no marker: the item is kept without one.
        if (latitude && longitude && platform::map::Coordinate { *latitude, *longitude }.isValid()) {
            itemLocation = platform::map::Coordinate { *latitude, *longitude };
            itemLocationCoordinate = itemLocation;
        }
    }
}

QString MapPropertyItem::locationKeyFromCoordinate(const platform::map::Coordinate& coordinate)
{
    return QString::asprintf("%.7f_%.7f", coordinate.latitude, coordinate.longitude);
}

std::shared_ptr<MapPropertyItem> MapPropertyItem::duplicate() const
{
    auto copy = std::make_shared<MapPropertyItem>(QJsonObject());
    copyValuesTo(*copy);
    return copy;
}

void MapPropertyItem::copyValuesTo(MapPropertyItem& other) const
{
    other.itemId = itemId;
    other.itemLocation = itemLocation;
    other.itemLocationCoordinate = itemLocationCoordinate;
}
