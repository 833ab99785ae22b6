/*
 * Converts regions in degrees to and from rectangles on the projected map, and builds regions from
 * sizes in metres.
 */
#include "platform/map/CoordinateRegion.h"

#include <algorithm>
#include <cmath>

namespace platform::map {

namespace {
// Corners of a region may run past the poles or the date line; the projection wants
// coordinates inside the valid ranges.
Coordinate clamped(double latitude, double longitude)
{
    // Each number is cut off, not wrapped: centre longitude 179 with a span of 4 runs from 177 to
    // 180.
    return { std::clamp(latitude, -90.0, 90.0), std::clamp(longitude, -180.0, 180.0) };
}
} // namespace

CoordinateRegion CoordinateRegion::fromDistance(
    const Coordinate& center, double northSouthMetres, double eastWestMetres)
{
    // The longitude span is worked out at the centre's latitude, so the width in metres holds
    // along that parallel.
    return { center,
        { latitudeDegreesForMetres(northSouthMetres), longitudeDegreesForMetres(eastWestMetres, center.latitude) } };
}

std::optional<CoordinateRegion> CoordinateRegion::fromMapRect(const MapRect& rect)
{
    if (rect.isNull())
        return std::nullopt;
    const Coordinate northWest = coordinateForMapPoint({ rect.minX(), rect.minY() });
    const Coordinate southEast = coordinateForMapPoint({ rect.maxX(), rect.maxY() });
    const Coordinate center = coordinateForMapPoint({ rect.midX(), rect.midY() });
    // The longitude span comes from the rect's share of the world width, not from the corners: a
    // quarter of the world gives 90 degrees.
    return CoordinateRegion { center,
        { northWest.latitude - southEast.latitude, rect.size.width / mapWorldWidth * 360.0 } };
}

MapRect CoordinateRegion::mapRect() const
{
    // std::clamp would let NaN through to the projection, so non-finite numbers stop here.
    if (!std::isfinite(center.latitude) || !std::isfinite(center.longitude) || !std::isfinite(span.latitudeDelta)
        || !std::isfinite(span.longitudeDelta))
        return MapRect::null();
    const MapPoint a = mapPointForCoordinate(
        clamped(center.latitude + span.latitudeDelta / 2, center.longitude - span.longitudeDelta / 2));
    const MapPoint b = mapPointForCoordinate(
        clamped(center.latitude - span.latitudeDelta / 2, center.longitude + span.longitudeDelta / 2));
    return MapRect::fromPoints(a, b);
}

} // namespace platform::map
