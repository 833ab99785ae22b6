/*
 * Draws and hit-tests a circle whose radius is in metres. Both convert the centre and radius
 * through the projection they are given, so no screen position is stored and the circle follows
 * the camera. The setters store the new value before calling changed().
 */
#include "platform/map/CircleOverlay.h"

#include <cmath>

namespace platform::map {

CircleOverlay::CircleOverlay(const Coordinate& center, double radiusMetres)
    : Overlay(Qt::black, QColor())
    , m_center(center)
    , m_radius(radiusMetres)
{
}

std::shared_ptr<CircleOverlay> CircleOverlay::circle(const Coordinate& center, double radiusMetres)
{
    return std::make_shared<CircleOverlay>(center, radiusMetres);
}

void CircleOverlay::setCenter(const Coordinate& center)
{
    m_center = center;
    changed();
}

void CircleOverlay::setRadius(double metres)
{
    m_radius = metres;
    changed();
}

bool CircleOverlay::isDrawable() const
{
    // A radius of 0 passes; a negative, NaN or infinite one does not.
    return m_center.isValid() && std::isfinite(m_radius) && m_radius >= 0;
}

void CircleOverlay::paint(QPainter& painter, const MapProjection& projection) const
{
    const QPointF centre = projection.pointForCoordinate(m_center);
    // The scale is taken at the centre's latitude and used for the whole circle.
    const double r = projection.pointsForMetres(m_radius, m_center.latitude);
    painter.setPen(pen());
    painter.setBrush(fillColor().isValid() ? QBrush(fillColor()) : QBrush(Qt::NoBrush));
    painter.drawEllipse(centre, r, r);
}

bool CircleOverlay::contains(const QPointF& point, const MapProjection& projection) const
{
    const QPointF centre = projection.pointForCoordinate(m_center);
    const double r = projection.pointsForMetres(m_radius, m_center.latitude);
    const double distance = std::hypot(point.x() - centre.x(), point.y() - centre.y());
    // The inside counts as a hit even without a fill. If tapTolerance were 10, a circle of 50
    // points with a 4-point stroke would be hit up to 60 points from its centre.
    return distance <= r + std::max(strokeWidth() / 2, tapTolerance);
}

} // namespace platform::map
