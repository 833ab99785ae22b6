#pragma once

#include "platform/map/CameraPosition.h"
#include "platform/map/CoordinateBounds.h"
#include "platform/map/MapRect.h"

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace platform::map {

// The four corners of what a view shows; near is the bottom edge, far the top.
struct VisibleRegion
{
    Coordinate nearLeft;
    Coordinate nearRight;
    Coordinate farLeft;
    Coordinate farRight;

    // The box around the four corners.
    CoordinateBounds bounds() const;
};

// Points of a view of `viewSize` and coordinates under a camera: the camera's target sits at
// the view's centre, the bearing turns the map about it (the bearing's direction points up).
class MapProjection
{
public:
    MapProjection(const CameraPosition& camera, const QSizeF& viewSize);

    // View points per map point at a zoom: 256 points show the world at zoom 0.
    static double pointsPerMapPoint(double zoom);
    // The zoom at which `pointsPerMapPoint` view points show one map point.
    static double zoomForPointsPerMapPoint(double pointsPerMapPoint);

    const CameraPosition& camera() const { return m_camera; }
    QSizeF viewSize() const { return m_size; }
    double pointsPerMapPoint() const { return m_scale; }

    QPointF pointForMapPoint(const MapPoint& point) const;
    MapPoint mapPointForPoint(const QPointF& point) const;
    // An invalid coordinate gives a NaN point.
    QPointF pointForCoordinate(const Coordinate& coordinate) const;
    Coordinate coordinateForPoint(const QPointF& point) const;
    // View points covered by `metres` at a latitude.
    double pointsForMetres(double metres, double latitude) const;

    VisibleRegion visibleRegion() const;
    // The map rect holding the whole view (larger than the view when the map is turned).
    MapRect visibleMapRect() const;
    // Map points to view points; a painter given it draws map-point geometry in place.
    QTransform mapToView() const;

    // The camera showing `bounds` inside the view less `padding`, bearing and viewing angle 0,
    // its zoom the largest that fits, clamped into [minZoom, maxZoom]: bounds of one point fit
    // at maxZoom. Nothing for invalid bounds or a view with no room inside the padding.
    static std::optional<CameraPosition> fit(const CoordinateBounds& bounds, const QSizeF& viewSize,
        const QMarginsF& padding, float minZoom, float maxZoom);

private:
    CameraPosition m_camera;
    QSizeF m_size;
    MapPoint m_center;
    double m_scale = 1;
    double m_cos = 1;
    double m_sin = 0;
};

} // namespace platform::map
