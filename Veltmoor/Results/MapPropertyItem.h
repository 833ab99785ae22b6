#pragma once

#include "platform/map/Coordinate.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// One located search result: what a map needs of a listing (or, for tagged items, a building).
class MapPropertyItem
{
public:
    static inline const QString kIdKey = QStringLiteral("id");
    static inline const QString kLocationKey = QStringLiteral("location");

    // "id": a whole number, or a text of an optional sign and digits; anything else leaves no id.
    // "location": [[lat, …], [lng, …]]: the first number of each inner list; any other shape (a flat
    // pair included) leaves no position.
    explicit MapPropertyItem(const QJsonObject& rawData);
    // An item read some other way: its id and its position (on the globe), when it has them.
    MapPropertyItem(std::optional<qint64> id, std::optional<platform::map::Coordinate> location)
        : itemId(id)
        , itemLocation(location)
        , itemLocationCoordinate(location)
    {
    }
    virtual ~MapPropertyItem() = default;
    MapPropertyItem(const MapPropertyItem&) = delete;
    MapPropertyItem& operator=(const MapPropertyItem&) = delete;

    // "40.7237558_-74.0026127": each number with exactly seven decimals, so two positions share a
    // key when they agree to seven places.
    static QString locationKeyFromCoordinate(const platform::map::Coordinate& coordinate);

    // A new item of the same kind holding the same values.
    virtual std::shared_ptr<MapPropertyItem> duplicate() const;

    std::optional<qint64> itemId;
    std::optional<platform::map::Coordinate> itemLocation;
    // Kept beside itemLocation when the position came from "location".
    std::optional<platform::map::Coordinate> itemLocationCoordinate;

protected:
    void copyValuesTo(MapPropertyItem& other) const;
};
