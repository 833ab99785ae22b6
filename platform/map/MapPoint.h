#pragma once

#include "platform/map/Coordinate.h"

namespace platform::map {

// The spherical Web-Mercator plane, in map points: x grows eastward from longitude -180,
// y grows southward from the top edge (latitude about 85.05), and the whole world is a
// square of mapWorldWidth points on each side.
inline constexpr double mapWorldWidth = 268435456.0; // 2^28
// The latitude at which the square world ends (north and south).
inline constexpr double mapMaximumLatitude = 85.05112877980659;

struct MapPoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const MapPoint& a, const MapPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const MapPoint& a, const MapPoint& b) { return !(a == b); }
};

struct MapSize
{
    double width = 0;
    double height = 0;

    friend bool operator==(const MapSize& a, const MapSize& b) { return a.width == b.width && a.height == b.height; }
    friend bool operator!=(const MapSize& a, const MapSize& b) { return !(a == b); }
};

// The map point of a coordinate. Latitudes beyond mapMaximumLatitude are clamped to the
// edge of the world; an invalid coordinate gives a NaN point.
MapPoint mapPointForCoordinate(const Coordinate& coordinate);
// The inverse; points outside the world wrap in x and clamp in y.
Coordinate coordinateForMapPoint(const MapPoint& point);

// Metres covered by one map point at a latitude (shrinks towards the poles).
double metresPerMapPointAtLatitude(double latitude);

} // namespace platform::map
