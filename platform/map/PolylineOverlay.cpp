/*
 * Draws a path as an open, unfilled line and hit-tests it by its distance from the tap, projecting
 * the coordinates anew on each call.
 */
#include "platform/map/PolylineOverlay.h"

namespace platform::map {

PolylineOverlay::PolylineOverlay(const MutablePath& path)
    : Overlay(QColor(Qt::blue), QColor())
    , m_path(path)
{
}

std::shared_ptr<PolylineOverlay> PolylineOverlay::polyline(const MutablePath& path)
{
    return std::make_shared<PolylineOverlay>(path);
}

void PolylineOverlay::setPath(const MutablePath& path)
{
    m_path = path;
    changed();
}

bool PolylineOverlay::isDrawable() const
{
    return m_path.isValid();
}

void PolylineOverlay::paint(QPainter& painter, const MapProjection& projection) const
{
    QPolygonF line;
    line.reserve(m_path.count());
    for (const Coordinate& c : m_path.coordinates())
        line.append(projection.pointForCoordinate(c));
    painter.setPen(pen());
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
}

bool PolylineOverlay::contains(const QPointF& point, const MapProjection& projection) const
{
    // Half the stroke lies on each side of the line, so a stroke 30 wide reaches 15, unless
    // tapTolerance is larger.
    const double reach = std::max(strokeWidth() / 2, tapTolerance);
    QPointF previous;
    for (qsizetype i = 0; i < m_path.count(); ++i) {
        const QPointF p = projection.pointForCoordinate(m_path.coordinateAtIndex(i));
        // The first point has no segment before it, so testing starts at the second, when previous
        // holds a real point.
        if (i > 0 && distanceToSegment(point, previous, p) <= reach)
            return true;
        // A lone point forms no segment and is tested as one of zero length; an empty path never
        // enters the loop and contains nothing.
        if (m_path.count() == 1 && distanceToSegment(point, p, p) <= reach)
            return true;
        previous = p;
    }
    return false;
}

} // namespace platform::map
