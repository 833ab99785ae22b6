/*
 * Accepts a camera by its valid target and finite numbers, without limiting zoom.
 */
#include "platform/map/CameraPosition.h"

#include <cmath>

namespace platform::map {

bool CameraPosition::isValid() const
{
    return target.isValid() && std::isfinite(zoom) && std::isfinite(bearing) && std::isfinite(viewingAngle);
}

} // namespace platform::map
