/*
 * Measures distances and finds positions on a sphere, and converts metres into degrees of latitude
 * and longitude. Angles come in as degrees, are worked in radians through the degrees factor, and
 * go back out by dividing by it. Distance and destination answer invalid input with NaN.
 */
#include "platform/map/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::map {

namespace {
constexpr double degrees = std::numbers::pi / 180.0;
}

bool Coordinate::isValid() const
{
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 && latitude <= 90.0
        && longitude >= -180.0 && longitude <= 180.0;
}

double distanceBetween(const Coordinate& from, const Coordinate& to)
{
    if (!from.isValid() || !to.isValid())
        return std::nan("");
    const double phi1 = from.latitude * degrees;
    const double phi2 = to.latitude * degrees;
    const double dPhi = (to.latitude - from.latitude) * degrees;
    const double dLambda = (to.longitude - from.longitude) * degrees;
    const double sinPhi = std::sin(dPhi / 2);
    const double sinLambda = std::sin(dLambda / 2);
    const double h = sinPhi * sinPhi + std::cos(phi1) * std::cos(phi2) * sinLambda * sinLambda;
    // Rounding can push h a hair above 1 for antipodal points.
    return 2 * earthRadiusMetres * std::asin(std::sqrt(std::min(1.0, std::max(0.0, h))));
}

Coordinate coordinateAtDistance(const Coordinate& from, double metres, double bearingDegrees)
{
    if (!from.isValid() || !std::isfinite(metres) || !std::isfinite(bearingDegrees))
        return { std::nan(""), std::nan("") };
    const double delta = metres / earthRadiusMetres;
    const double theta = bearingDegrees * degrees;
    const double phi1 = from.latitude * degrees;
    const double lambda1 = from.longitude * degrees;
    const double sinPhi2 = std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta);
    // Rounding could carry the sine just past 1 near a pole, where asin would give NaN.
    const double phi2 = std::asin(std::min(1.0, std::max(-1.0, sinPhi2)));
    const double lambda2 = lambda1
        + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1), std::cos(delta) - std::sin(phi1) * sinPhi2);
    // Going 2 degrees east along the equator from 179 gives 181, which becomes -179.
    double longitude = std::remainder(lambda2 / degrees, 360.0); // back into [-180, 180]
    return { phi2 / degrees, longitude };
}

double latitudeDegreesForMetres(double metres)
{
    // One degree is about 111,195 m on this sphere, so 1000 m is about 0.009 degrees.
    return metres / (earthRadiusMetres * degrees);
}

double longitudeDegreesForMetres(double metres, double latitude)
{
    const double perDegree = earthRadiusMetres * degrees * std::cos(latitude * degrees);
    // The negated test also catches a NaN latitude. At 60 degrees the cosine is 0.5, so a degree
    // of longitude is about 55.6 km and the division goes ahead.
    if (!(perDegree > 1e-9))
        return 360.0; // at a pole every longitude is within reach
    return std::min(360.0, metres / perDegree);
}

} // namespace platform::map
