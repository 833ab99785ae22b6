/*
 * Decides whether a point lies inside rings, by the even-odd or the non-zero winding rule.
 * Polygon::contains turns coordinates into plane points, then either toggles one flag ring by ring
 * or gathers the rings in a single painter path.
 */
#include "platform/map/Polygon.h"

#include <QPainterPath>

namespace platform::map {

bool ringContainsEvenOdd(const QList<QPointF>& ring, const QPointF& point)
{
    if (ring.size() <= 2)
        return false;
    bool inside = false;
    // Starting from the last point makes the first round test the implied closing edge.
    QPointF previous = ring.last();
    for (const QPointF& current : ring) {
        const bool currentAbove = current.y() >= point.y();
        const bool previousAbove = previous.y() >= point.y();
        // Only an edge that straddles the ray's line is divided by; a horizontal edge has
        // both ends on the same side and never gets here.
        if (currentAbove != previousAbove) {
            // For the edge from (4, 0) to (8, 4) and y = 1 this is (4 - 8) * (1 - 4) / (0 - 4) + 8
            // = 5, so points with x up to 5 toggle.
            const double xCross
                = (previous.x() - current.x()) * (point.y() - current.y()) / (previous.y() - current.y()) + current.x();
            if (xCross >= point.x())
                inside = !inside;
        }
        previous = current;
    }
    return inside;
}

namespace {
void addRing(QPainterPath& path, const QList<QPointF>& ring)
{
    // Needs a ring that is not empty; both callers pass more than two points.
    path.moveTo(ring.first());
    for (qsizetype i = 1; i < ring.size(); ++i)
        path.lineTo(ring[i]);
    path.closeSubpath();
}
} // namespace

bool ringContainsNonZero(const QList<QPointF>& ring, const QPointF& point)
{
    if (ring.size() <= 2)
        return false;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    addRing(path, ring);
    return path.contains(point);
}

QList<QPointF> planePoints(const CoordinateRing& ring)
{
    QList<QPointF> points;
    points.reserve(ring.size());
    for (const Coordinate& coordinate : ring)
        points.append(QPointF(coordinate.longitude, coordinate.latitude));
    return points;
}

bool Polygon::contains(const Coordinate& coordinate, Qt::FillRule rule) const
{
    if (!coordinate.isValid())
        return false;
    const QPointF point(coordinate.longitude, coordinate.latitude);
    if (rule == Qt::OddEvenFill) {
        bool inside = false;
        for (const CoordinateRing& ring : rings)
            inside ^= ringContainsEvenOdd(planePoints(ring), point);
        return inside;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // All rings share one path so that their windings add up: a hole running against the outline
    // sums to 0 and is outside, one running the same way sums to 2 and stays inside.
    for (const CoordinateRing& ring : rings) {
        if (ring.size() > 2)
            addRing(path, planePoints(ring));
    }
    return path.contains(point);
}

} // namespace platform::map
