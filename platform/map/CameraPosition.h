#pragma once

#include "platform/map/Coordinate.h"

namespace platform::map {

// Where the map looks from: the coordinate at the centre of the view, the zoom (0 shows the
// world in 256 points, each step doubles it; fractional values scale between), the bearing in
// degrees clockwise from north that points up, and the viewing angle in degrees from straight
// down. The viewing angle is kept and reported but the map is always drawn from above.
struct CameraPosition
{
    Coordinate target;
    float zoom = 0;
    double bearing = 0;
    double viewingAngle = 0;

    CameraPosition() = default;
    CameraPosition(const Coordinate& target, float zoom, double bearing = 0, double viewingAngle = 0)
        : target(target), zoom(zoom), bearing(bearing), viewingAngle(viewingAngle)
    {
    }

    // A target that is a valid coordinate and finite numbers elsewhere.
    bool isValid() const;

    friend bool operator==(const CameraPosition& a, const CameraPosition& b)
    {
        return a.target == b.target && a.zoom == b.zoom && a.bearing == b.bearing && a.viewingAngle == b.viewingAngle;
    }
    friend bool operator!=(const CameraPosition& a, const CameraPosition& b) { return !(a == b); }
};

} // namespace platform::map
