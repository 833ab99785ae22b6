#pragma once

#include "platform/map/MapPoint.h"

#include <QList>

namespace platform::map {

// An axis-aligned rectangle of the map plane: origin is the top-left (smallest x and y).
// The null rect stands for "no rectangle" (what a union starts from and what two disjoint
// rects intersect in); its origin is infinite.
struct MapRect
{
    MapPoint origin;
    MapSize size;

    static MapRect null();
    static MapRect world();
    // The smallest rect holding every valid coordinate of the list; null when there is none.
    static MapRect boundingCoordinates(const QList<Coordinate>& coordinates);
    // The rect spanned by two corner points in any order.
    static MapRect fromPoints(const MapPoint& a, const MapPoint& b);

    bool isNull() const;
    // Null, or no area.
    bool isEmpty() const;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }

    MapRect united(const MapRect& other) const;
    // Null when they do not overlap; rects that only touch meet in a rect without area.
    MapRect intersected(const MapRect& other) const;
    bool intersects(const MapRect& other) const { return !intersected(other).isNull(); }
    // Edges on the min side belong to the rect, those on the max side do not, so tiles
    // that share an edge never both claim a point.
    bool contains(const MapPoint& point) const;
    bool contains(const MapRect& other) const;

    friend bool operator==(const MapRect& a, const MapRect& b);
    friend bool operator!=(const MapRect& a, const MapRect& b) { return !(a == b); }
};

} // namespace platform::map
