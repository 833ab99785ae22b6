#pragma once

#include <QList>
#include <QMetaType>

namespace platform::map {

// A position on the earth in degrees (WGS 84). Two coordinates are equal only when both
// numbers are exactly equal: callers key annotations by them, so no tolerance is wanted.
struct Coordinate
{
    double latitude = 0;
    double longitude = 0;

    // Finite, latitude within [-90, 90] and longitude within [-180, 180].
    bool isValid() const;

    friend bool operator==(const Coordinate& a, const Coordinate& b)
    {
        return a.latitude == b.latitude && a.longitude == b.longitude;
    }
    friend bool operator!=(const Coordinate& a, const Coordinate& b) { return !(a == b); }
};

// The radius of the sphere on which distances are measured, in metres (the mean earth
// radius; over a city the error against the ellipsoid stays below half a percent).
inline constexpr double earthRadiusMetres = 6371008.8;

// Great-circle distance in metres (haversine). Invalid coordinates give NaN.
double distanceBetween(const Coordinate& from, const Coordinate& to);

// The coordinate `metres` away from `from` along the initial bearing `bearingDegrees`
// (0 north, 90 east) on the same sphere as distanceBetween, so the two agree exactly.
Coordinate coordinateAtDistance(const Coordinate& from, double metres, double bearingDegrees);

// Degrees of latitude and longitude covered by `metres` at `latitude`, on the same sphere.
double latitudeDegreesForMetres(double metres);
double longitudeDegreesForMetres(double metres, double latitude);

using CoordinateRing = QList<Coordinate>;

} // namespace platform::map

Q_DECLARE_METATYPE(platform::map::Coordinate)
