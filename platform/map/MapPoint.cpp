/*
 * Converts between latitude and longitude and the square map plane with the spherical Mercator
 * formulas, and gives the ground length of one map point. Inside the world square the two
 * conversions undo each other, and both answer unusable input with NaN values rather than an
 * error.
 */
#include "platform/map/MapPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::map {

namespace {
constexpr double pi = std::numbers::pi;
}

MapPoint mapPointForCoordinate(const Coordinate& coordinate)
{
    if (!coordinate.isValid())
        return { std::nan(""), std::nan("") };
    // Without this clamp a pole would make sinLat 1 or -1, and the logarithm below would be
    // infinite.
    const double latitude = std::clamp(coordinate.latitude, -mapMaximumLatitude, mapMaximumLatitude);
    const double x = (coordinate.longitude + 180.0) / 360.0 * mapWorldWidth;
    const double sinLat = std::sin(latitude * pi / 180.0);
    const double y = (0.5 - std::log((1.0 + sinLat) / (1.0 - sinLat)) / (4.0 * pi)) * mapWorldWidth;
    return { x, std::clamp(y, 0.0, mapWorldWidth) };
}

Coordinate coordinateForMapPoint(const MapPoint& point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return { std::nan(""), std::nan("") };
    double longitude = point.x / mapWorldWidth * 360.0 - 180.0;
    // remainder brings the angle back to within 180 degrees of zero, so 190 becomes -170.
    if (longitude < -180.0 || longitude > 180.0)
        longitude = std::remainder(longitude, 360.0);
    const double y = std::clamp(point.y, 0.0, mapWorldWidth);
    const double latitude = std::atan(std::sinh(pi * (1.0 - 2.0 * y / mapWorldWidth))) * 180.0 / pi;
    return { latitude, longitude };
}

double metresPerMapPointAtLatitude(double latitude)
{
    const double equator = 2.0 * pi * earthRadiusMetres / mapWorldWidth;
    return equator * std::cos(std::clamp(latitude, -mapMaximumLatitude, mapMaximumLatitude) * pi / 180.0);
}

} // namespace platform::map
