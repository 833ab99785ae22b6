/*
 * Builds, joins, intersects and compares rectangles of the map plane. A rect counts as null when a
 * field is not finite or a size is negative, not by matching one fixed value, so the operations
 * test isNull first and only then calculate with edges.
 */
#include "platform/map/MapRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::map {

MapRect MapRect::null()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return { { inf, inf }, { 0, 0 } };
}

MapRect MapRect::world()
{
    return { { 0, 0 }, { mapWorldWidth, mapWorldWidth } };
}

MapRect MapRect::boundingCoordinates(const QList<Coordinate>& coordinates)
{
    MapRect rect = null();
    for (const Coordinate& coordinate : coordinates) {
        if (!coordinate.isValid())
            continue;
        const MapPoint point = mapPointForCoordinate(coordinate);
        // The first valid point replaces the null rect with one of zero size; later points stretch
        // it.
        rect = rect.united({ point, { 0, 0 } });
    }
    return rect;
}

MapRect MapRect::fromPoints(const MapPoint& a, const MapPoint& b)
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return null();
    return { { std::min(a.x, b.x), std::min(a.y, b.y) }, { std::abs(a.x - b.x), std::abs(a.y - b.y) } };
}

bool MapRect::isNull() const
{
    return !std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(size.width)
        || !std::isfinite(size.height) || size.width < 0 || size.height < 0;
}

bool MapRect::isEmpty() const
{
    return isNull() || size.width == 0 || size.height == 0;
}

MapRect MapRect::united(const MapRect& other) const
{
    // Null adds nothing to a union. It has to be handled before the edges are compared, because an
    // infinite or NaN edge would spoil the minimum and maximum.
    if (isNull())
        return other.isNull() ? null() : other;
    if (other.isNull())
        return *this;
    const double left = std::min(minX(), other.minX());
    const double top = std::min(minY(), other.minY());
    const double right = std::max(maxX(), other.maxX());
    const double bottom = std::max(maxY(), other.maxY());
    return { { left, top }, { right - left, bottom - top } };
}

MapRect MapRect::intersected(const MapRect& other) const
{
    if (isNull() || other.isNull())
        return null();
    const double left = std::max(minX(), other.minX());
    const double top = std::max(minY(), other.minY());
    const double right = std::min(maxX(), other.maxX());
    const double bottom = std::min(maxY(), other.maxY());
    // The strict comparison lets touching rects through: spans 0 to 10 and 10 to 20 give left and
    // right 10, a width of 0 that is not null.
    if (right < left || bottom < top)
        return null();
    return { { left, top }, { right - left, bottom - top } };
}

bool MapRect::contains(const MapPoint& point) const
{
    if (isNull())
        return false;
    // A rect without area therefore contains no point, not even its own origin.
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool MapRect::contains(const MapRect& other) const
{
    if (isNull() || other.isNull())
        return false;
    // Here the max edges count as inside, so a rect that is not null contains itself.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
}

bool operator==(const MapRect& a, const MapRect& b)
{
    // Null rects can hold different values, and NaN is unequal even to itself, so they are matched
    // by being null.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.origin == b.origin && a.size == b.size;
}

} // namespace platform::map
