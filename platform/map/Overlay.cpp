/*
 * Holds the drawing style that map shapes share and tells the map, if there is one, when the
 * colours, stroke width or z-index change. Also builds the stroke pen and measures how far a point
 * lies from a line segment.
 */
#include "platform/map/Overlay.h"

#include "platform/map/MapModel.h"

#include <QPen>

#include <cmath>

namespace platform::map {

Overlay::Overlay(const QColor& stroke, const QColor& fill)
    : m_strokeColor(stroke)
    , m_fillColor(fill)
{
}

void Overlay::changed()
{
    if (m_map)
        m_map->contentDidChange();
}

void Overlay::setZIndex(int zIndex)
{
    if (m_zIndex == zIndex)
        return;
    m_zIndex = zIndex;
    if (m_map)
        m_map->orderDidChange();
    changed();
}

void Overlay::setStrokeColor(const QColor& color)
{
    m_strokeColor = color;
    changed();
}

void Overlay::setStrokeWidth(double width)
{
    if (!std::isfinite(width) || width < 0)
        return;
    m_strokeWidth = width;
    changed();
}

void Overlay::setFillColor(const QColor& color)
{
    m_fillColor = color;
    changed();
}

void Overlay::setMap(MapModel* map)
{
    MapModel::move(*this, map);
}

QPen Overlay::pen() const
{
    // Qt draws a pen of width 0 as a one-pixel line, so a zero width has to become no pen at all.
    if (!m_strokeColor.isValid() || m_strokeWidth <= 0)
        return Qt::NoPen;
    QPen pen(m_strokeColor, m_strokeWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

double distanceToSegment(const QPointF& point, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    // When a and b coincide, t is 0 and the distance is to a. For a (0, 0), b (10, 0) and point
    // (13, 4), t is 1.3, clamped to 1, giving 5.
    double t = lengthSquared > 0 ? QPointF::dotProduct(point - a, ab) / lengthSquared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + ab * t;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

} // namespace platform::map
