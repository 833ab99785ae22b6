/*
 * Converts between view points and the map plane for one camera and view size, and finds the
 * camera that shows given bounds. The constructor works out the centre, the scale and the
 * bearing's sine and cosine once, and the conversions reuse them. Coordinates go through map
 * points in both directions.
 */
#include "platform/map/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::map {

CoordinateBounds VisibleRegion::bounds() const
{
    return CoordinateBounds(QList<Coordinate> { nearLeft, nearRight, farLeft, farRight });
}

MapProjection::MapProjection(const CameraPosition& camera, const QSizeF& viewSize)
    : m_camera(camera)
    , m_size(viewSize)
    , m_center(mapPointForCoordinate(camera.target))
    , m_scale(pointsPerMapPoint(camera.zoom))
{
    const double radians = camera.bearing * std::numbers::pi / 180.0;
    m_cos = std::cos(radians);
    m_sin = std::sin(radians);
}

double MapProjection::pointsPerMapPoint(double zoom)
{
    // Each zoom step doubles the scale: at zoom 1 the world is 512 view points across.
    return std::exp2(zoom) * 256.0 / mapWorldWidth;
}

double MapProjection::zoomForPointsPerMapPoint(double pointsPerMapPoint)
{
    return std::log2(pointsPerMapPoint * mapWorldWidth / 256.0);
}

QPointF MapProjection::pointForMapPoint(const MapPoint& point) const
{
    // With bearing 90 the cosine is 0 and the sine 1, so a point due east (dx > 0, dy = 0) lands
    // dx above the centre.
    const double dx = (point.x - m_center.x) * m_scale;
    const double dy = (point.y - m_center.y) * m_scale;
    // Turning the map by the bearing counter-clockwise puts the bearing's direction up.
    return { m_size.width() / 2 + dx * m_cos + dy * m_sin, m_size.height() / 2 - dx * m_sin + dy * m_cos };
}

MapPoint MapProjection::mapPointForPoint(const QPointF& point) const
{
    const double u = point.x() - m_size.width() / 2;
    const double v = point.y() - m_size.height() / 2;
    // This is the opposite turn to the one in pointForMapPoint; a change of sign in one needs the
    // same change in the other and in mapToView.
    const double dx = u * m_cos - v * m_sin;
    const double dy = u * m_sin + v * m_cos;
    return { m_center.x + dx / m_scale, m_center.y + dy / m_scale };
}

QPointF MapProjection::pointForCoordinate(const Coordinate& coordinate) const
{
    return pointForMapPoint(mapPointForCoordinate(coordinate));
}

Coordinate MapProjection::coordinateForPoint(const QPointF& point) const
{
    return coordinateForMapPoint(mapPointForPoint(point));
}

double MapProjection::pointsForMetres(double metres, double latitude) const
{
    return metres / metresPerMapPointAtLatitude(latitude) * m_scale;
}

VisibleRegion MapProjection::visibleRegion() const
{
    const double w = m_size.width();
    const double h = m_size.height();
    // The values follow the field order of VisibleRegion. View y grows downward, so the near
    // corners are those at y = h.
    return { coordinateForPoint({ 0, h }), coordinateForPoint({ w, h }), coordinateForPoint({ 0, 0 }),
        coordinateForPoint({ w, 0 }) };
}

MapRect MapProjection::visibleMapRect() const
{
    const double w = m_size.width();
    const double h = m_size.height();
    const MapPoint corners[] = { mapPointForPoint({ 0, 0 }), mapPointForPoint({ w, 0 }), mapPointForPoint({ 0, h }),
        mapPointForPoint({ w, h }) };
    MapRect rect = MapRect::null();
    // Any corner can be the outermost one once the map is turned, so all four are joined. Each is
    // a rect of size zero, which united still counts because it is not null.
    for (const MapPoint& corner : corners)
        rect = rect.united(MapRect { corner, { 0, 0 } });
    return rect;
}

QTransform MapProjection::mapToView() const
{
    QTransform transform;
    // The last call acts on a point first: centre to the origin, scale, turn, then move to the
    // middle of the view. That gives the same result as pointForMapPoint.
    transform.translate(m_size.width() / 2, m_size.height() / 2);
    transform.rotate(-m_camera.bearing);
    transform.scale(m_scale, m_scale);
    transform.translate(-m_center.x, -m_center.y);
    return transform;
}

std::optional<CameraPosition> MapProjection::fit(const CoordinateBounds& bounds, const QSizeF& viewSize,
    const QMarginsF& padding, float minZoom, float maxZoom)
{
    if (!bounds.isValid())
        return std::nullopt;
    const double roomX = viewSize.width() - padding.left() - padding.right();
    const double roomY = viewSize.height() - padding.top() - padding.bottom();
    // Written as a negated test so that a NaN room is refused too.
    if (!(roomX > 0) || !(roomY > 0))
        return std::nullopt;
    const MapPoint ne = mapPointForCoordinate(bounds.northEast());
    const MapPoint sw = mapPointForCoordinate(bounds.southWest());
    const double width = std::abs(ne.x - sw.x);
    const double height = std::abs(ne.y - sw.y);
    double zoom = maxZoom;
    if (width > 0 || height > 0) {
        // The tighter side decides, and a side of zero length sets no limit. Bounds a quarter of
        // the world wide in a room of 512 points give zoom 3, if the height allows it.
        const double scale = std::min(width > 0 ? roomX / width : INFINITY, height > 0 ? roomY / height : INFINITY);
        zoom = std::min(double(maxZoom), zoomForPointsPerMapPoint(scale));
    }
    // The minimum is applied last, so bounds too large for minZoom reach beyond the padded area.
    zoom = std::max(double(minZoom), zoom);
    // The middle of the padded area lands on the middle of the bounds, so the padding may be uneven.
    const double scale = pointsPerMapPoint(zoom);
    // With 100 points of padding on the left and none on the right the shift is -50 view points:
    // the camera aims west of the bounds, which then appear 50 points right of the view's middle.
    const double shiftX = (padding.right() - padding.left()) / 2 / scale;
    const double shiftY = (padding.bottom() - padding.top()) / 2 / scale;
    const MapPoint mid { (ne.x + sw.x) / 2 + shiftX, (ne.y + sw.y) / 2 + shiftY };
    return CameraPosition(coordinateForMapPoint(mid), float(zoom));
}

} // namespace platform::map
