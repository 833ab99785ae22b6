#pragma once

#include "platform/map/Coordinate.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A named boundary on the map: a building's outline, a neighbourhood or a boundary the user drew.
class Polygon
{
public:
    // Reads "id", "name", "type", "display_name" (the address when it is missing), "address", "color" and
    // "coordinates": a list of {"lat", "lng"} objects, or an object of them keyed by position ("0", "1",
    // …, taken in numeric order). Entries without two numbers are skipped; nothing fails.
    explicit Polygon(const QJsonObject& dict);

    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> displayName;
    std::optional<QString> address;
    std::optional<QString> color;
    platform::map::CoordinateRing coordinates;
};
