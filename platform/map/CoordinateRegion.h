#pragma once

#include "platform/map/MapRect.h"

#include <optional>

namespace platform::map {

struct CoordinateSpan
{
    double latitudeDelta = 0;
    double longitudeDelta = 0;

    friend bool operator==(const CoordinateSpan& a, const CoordinateSpan& b)
    {
        return a.latitudeDelta == b.latitudeDelta && a.longitudeDelta == b.longitudeDelta;
    }
};

// A centre and the extent around it in degrees (the span is the full height and width).
struct CoordinateRegion
{
    Coordinate center;
    CoordinateSpan span;

    // The region `northSouthMetres` tall and `eastWestMetres` wide around `center`.
    static CoordinateRegion fromDistance(const Coordinate& center, double northSouthMetres, double eastWestMetres);
    // The region covered by a map rect; nothing for a null rect.
    static std::optional<CoordinateRegion> fromMapRect(const MapRect& rect);

    // The map rect of the region: the map points of its north-west corner (centre latitude
    // plus half the latitude span, centre longitude minus half the longitude span) and of
    // its south-east corner span it. A region with non-finite numbers gives the null rect.
    MapRect mapRect() const;

    friend bool operator==(const CoordinateRegion& a, const CoordinateRegion& b)
    {
        return a.center == b.center && a.span == b.span;
    }
};

} // namespace platform::map
