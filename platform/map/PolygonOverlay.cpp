/*
 * Draws and hit-tests an outline with holes. Both go through viewPath, which projects the rings
 * afresh for the projection given, so taps are tested against the same shape that is painted.
 */
#include "platform/map/PolygonOverlay.h"

#include <algorithm>

namespace platform::map {

PolygonOverlay::PolygonOverlay(const MutablePath& path)
    : Overlay(Qt::black, QColor(Qt::blue))
    , m_path(path)
{
}

std::shared_ptr<PolygonOverlay> PolygonOverlay::polygon(const MutablePath& path)
{
    return std::make_shared<PolygonOverlay>(path);
}

void PolygonOverlay::setPath(const MutablePath& path)
{
    m_path = path;
    changed();
}

void PolygonOverlay::setHoles(const QList<MutablePath>& holes)
{
    m_holes = holes;
    changed();
}

bool PolygonOverlay::isDrawable() const
{
    // With no holes all_of is true and the outline alone decides; a single invalid hole makes the
    // whole shape undrawable.
    return m_path.isValid() && std::all_of(m_holes.begin(), m_holes.end(), [](const MutablePath& hole) {
        return hole.isValid();
    });
}

QPainterPath PolygonOverlay::viewPath(const MapProjection& projection) const
{
    QPainterPath result;
    result.setFillRule(Qt::OddEvenFill);
    auto addRing = [&](const MutablePath& ring) {
        // Two points still pass: they enclose no area but can be stroked.
        if (ring.count() < 2)
            return;
        QPolygonF polygon;
        polygon.reserve(ring.count());
        for (const Coordinate& c : ring.coordinates())
            polygon.append(projection.pointForCoordinate(c));
        result.addPolygon(polygon);
        // addPolygon leaves the ring open, so without this the stroke would lack the edge back to
        // the first point.
        result.closeSubpath();
    };
    addRing(m_path);
    for (const MutablePath& hole : m_holes)
        addRing(hole);
    return result;
}

void PolygonOverlay::paint(QPainter& painter, const MapProjection& projection) const
{
    painter.setPen(pen());
    painter.setBrush(fillColor().isValid() ? QBrush(fillColor()) : QBrush(Qt::NoBrush));
    painter.drawPath(viewPath(projection));
}

bool PolygonOverlay::contains(const QPointF& point, const MapProjection& projection) const
{
    const QPainterPath path = viewPath(projection);
    // The interior takes taps only where a visible fill is; inside a hole or an unfilled shape
    // only the band along the edges counts.
    if (fillColor().isValid() && fillColor().alpha() > 0 && path.contains(point))
        return true;
    QPainterPathStroker stroker;
    // The width spans both sides of an edge, hence the doubling: a tolerance of 10 needs a band 20
    // wide to reach 10 either way.
    stroker.setWidth(std::max(strokeWidth(), 2 * tapTolerance));
    return stroker.createStroke(path).contains(point);
}

} // namespace platform::map
