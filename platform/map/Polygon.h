#pragma once

#include "platform/map/Coordinate.h"

#include <QList>
#include <QPointF>

namespace platform::map {

// Containment of a point in a closed ring of plane points; the edge from the last point
// back to the first is implied. Rings with fewer than three points contain nothing.
//
// Even-odd: a ray towards increasing x is cast and the edges it crosses are counted. An
// edge counts when exactly one of its ends lies at or above the point's y and the crossing
// lies at or right of the point's x, so points on the right and top edges of a rectangle
// are inside and those on its left and bottom edges are not.
bool ringContainsEvenOdd(const QList<QPointF>& ring, const QPointF& point);
// Non-zero winding, answered by a closed QPainterPath with Qt::WindingFill.
bool ringContainsNonZero(const QList<QPointF>& ring, const QPointF& point);

// A polygon of coordinates: the first ring is the outline, the others are holes. Its
// plane is longitude (x) against latitude (y), which is what a city-sized shape needs.
struct Polygon
{
    QList<CoordinateRing> rings;

    // With Qt::OddEvenFill a point is inside when an odd number of rings hold it (so a
    // hole takes its area out whatever its direction); with Qt::WindingFill the rings'
    // directions count, as a path filled with that rule would draw it.
    bool contains(const Coordinate& coordinate, Qt::FillRule rule = Qt::OddEvenFill) const;

    friend bool operator==(const Polygon& a, const Polygon& b) { return a.rings == b.rings; }
};

QList<QPointF> planePoints(const CoordinateRing& ring);

} // namespace platform::map
