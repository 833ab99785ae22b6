/*
 * Grows latitude and longitude boxes by value: including() returns an enlarged copy, and the
 * constructors assign that copy back for one coordinate after another, starting from the invalid
 * empty box.
 */
#include "platform/map/CoordinateBounds.h"

#include <algorithm>

namespace platform::map {

CoordinateBounds::CoordinateBounds(const Coordinate& a, const Coordinate& b)
{
    *this = including(a).including(b);
}

CoordinateBounds::CoordinateBounds(const QList<Coordinate>& coordinates)
{
    for (const Coordinate& coordinate : coordinates)
        *this = including(coordinate);
}

CoordinateBounds CoordinateBounds::including(const Coordinate& coordinate) const
{
    if (!coordinate.isValid())
        return *this;
    CoordinateBounds grown = *this;
    // The first coordinate becomes both corners; the default corners at 0, 0 must not take part in
    // the comparison below.
    if (!m_valid) {
        grown.m_valid = true;
        grown.m_northEast = coordinate;
        grown.m_southWest = coordinate;
        return grown;
    }
    grown.m_northEast.latitude = std::max(m_northEast.latitude, coordinate.latitude);
    // Longitudes compare as plain numbers, so 179 and -179 make a box 358 degrees wide through 0.
    grown.m_northEast.longitude = std::max(m_northEast.longitude, coordinate.longitude);
    grown.m_southWest.latitude = std::min(m_southWest.latitude, coordinate.latitude);
    grown.m_southWest.longitude = std::min(m_southWest.longitude, coordinate.longitude);
    return grown;
}

CoordinateBounds CoordinateBounds::including(const CoordinateBounds& other) const
{
    if (!other.m_valid)
        return *this;
    // Valid bounds have two valid corners, and these are enough to cover the whole box.
    return including(other.m_northEast).including(other.m_southWest);
}

bool CoordinateBounds::contains(const Coordinate& coordinate) const
{
    return m_valid && coordinate.isValid() && coordinate.latitude >= m_southWest.latitude
        && coordinate.latitude <= m_northEast.latitude && coordinate.longitude >= m_southWest.longitude
        && coordinate.longitude <= m_northEast.longitude;
}

} // namespace platform::map
