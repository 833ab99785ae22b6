#pragma once

#include "platform/map/Overlay.h"

namespace platform::map {

// A circle on the ground: a centre and a radius in metres. Black outline, no fill by default.
class CircleOverlay : public Overlay
{
public:
    CircleOverlay(const Coordinate& center = {}, double radiusMetres = 0);
    static std::shared_ptr<CircleOverlay> circle(const Coordinate& center, double radiusMetres);

    Coordinate center() const { return m_center; }
    void setCenter(const Coordinate& center);
    double radius() const { return m_radius; }
    void setRadius(double metres);

    bool isDrawable() const override;
    void paint(QPainter& painter, const MapProjection& projection) const override;
    bool contains(const QPointF& point, const MapProjection& projection) const override;

private:
    Coordinate m_center;
    double m_radius = 0;
};

} // namespace platform::map
