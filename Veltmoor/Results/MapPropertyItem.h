#pragma once

#include "platform/map/Coordinate.h"

#include <QJsonObject>
#include <QString>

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
    virtual ~MapPropertyItem() = default;
    MapPropertyItem(const MapPropertyItem&) = delete;
    MapPropertyItem& operator=(const MapPropertyItem&) = delete;

    std::optional<qint64> itemId;
    std::optional<platform::map::Coordinate> itemLocation;
    // Kept beside itemLocation when the position came from "location".
    std::optional<platform::map::Coordinate> itemLocationCoordinate;
};
