#include "Veltmoor/Results/POIItem.h"

#include "Veltmoor/Results/MapEntityItem.h"

#include <QJsonObject>

#include <limits>

POIItem::POIItem(const platform::map::Coordinate& position)
    : POIItem(position, std::nullopt)
{
}

POIItem::POIItem(const platform::map::Coordinate& position, std::optional<qint64> id)
    : id(id)
    , m_position(position)
{
}

platform::map::Coordinate POIItem::positionOf(const MapPropertyItem& mapPropertyItem)
{
    // Every item handed to the map has a position; one without stands at an invalid place, which
    // the map leaves out.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return mapPropertyItem.itemLocationCoordinate.value_or(
        mapPropertyItem.itemLocation.value_or(platform::map::Coordinate { nan, nan }));
}

POIItem::POIItem(const MapPropertyItem& mapPropertyItem)
    : id(mapPropertyItem.itemId)
    , m_position(positionOf(mapPropertyItem))
{
    if (const auto* entity = dynamic_cast<const MapEntityItem*>(&mapPropertyItem))
        isProperty = entity->type == MapEntityItem::Type::property;
}

std::shared_ptr<MapPropertyItem> POIItem::mapPropertyItem() const
{
    QJsonObject rawData;
    if (id)
        rawData.insert(MapPropertyItem::kIdKey, double(*id));
    std::shared_ptr<MapPropertyItem> item;
    if (!isProperty) {
        item = std::make_shared<MapPropertyItem>(rawData);
    } else {
        rawData.insert(MapEntityItem::kTypeKey, *isProperty ? QStringLiteral("Property") : QStringLiteral("Building"));
        item = std::make_shared<MapEntityItem>(rawData);
    }
    // Set directly: a large identifier would not survive the trip through a JSON number.
    item->itemId = id;
    item->itemLocationCoordinate = m_position;
    item->itemLocation = m_position;
    return item;
}
