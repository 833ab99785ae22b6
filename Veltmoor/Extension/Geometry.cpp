/*
 * Answers whether a point lies in a user-drawn polygon in two ways, by counting edge crossings and
 * by asking a painter path, and measures distances between points. It also picks the list offset
 * above the tab bar from the current device.
 */
#include "Veltmoor/Extension/Geometry.h"

#include "platform/ui/Device.h"

#include <QPainterPath>

#include <cmath>

namespace PointExtension {

bool containedBy(const QPointF& p, const std::optional<QList<QPointF>>& polygon)
{
    // A missing polygon and one of two points or fewer both answer false before `last()` is
    // called, which needs a non-empty list.
    if (!polygon || polygon->size() <= 2)
        return false;
    bool inside = false;
    QPointF previous = polygon->last();
    for (const QPointF& current : *polygon) {
        // A corner at exactly the ray's height counts as above for both edges that meet there, so
        // a ray through a corner is not counted twice.
        const bool currentAbove = current.y() >= p.y();
        const bool previousAbove = previous.y() >= p.y();
        // A horizontal edge never gets here (both tests agree), so the division is safe.
        if (currentAbove != previousAbove) {
            const double xCross
                = (previous.x() - current.x()) * (p.y() - current.y()) / (previous.y() - current.y()) + current.x();
            // For the square 0..10 and the point (10, 5) only the side at x = 10 flips the answer,
            // so it is inside; for (0, 5) both sides flip it and it is outside.
            if (xCross >= p.x())
                inside = !inside;
        }
        previous = current;
    }
    return inside;
}

bool containedByBezierPath(const QPointF& point, const QList<QPointF>& polygon)
{
    if (polygon.size() <= 2)
        return false;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(polygon.first());
    for (qsizetype i = 1; i < polygon.size(); ++i)
        path.lineTo(polygon.at(i));
    path.closeSubpath();
    return path.contains(point);
}

double distanceSquared(const QPointF& point, const QPointF& from)
{
    const double dx = point.x() - from.x();
    const double dy = point.y() - from.y();
    return dx * dx + dy * dy;
}

double distance(const QPointF& point, const QPointF& from)
{
    return std::sqrt(distanceSquared(point, from));
}

} // namespace PointExtension

namespace CGFloatExtension {

// 48 on a phone with a notch, otherwise 48 + 31 + 7 = 86.
const UIConstants::Stored<double> tabBarViewListingBottomOffset([] {
    const platform::Device& device = platform::Device::current();
    return (device.isPhone() && device.hasNotch()) ? tabBarViewHeight : tabBarViewBottomOffset;
});

} // namespace CGFloatExtension
