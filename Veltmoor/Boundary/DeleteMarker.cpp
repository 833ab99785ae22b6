/*
 * Builds a marker that shares ownership of its shape; `markers` starts unset.
 */
#include "Veltmoor/Boundary/DeleteMarker.h"

#include "platform/map/PolygonOverlay.h"

DeleteMarker::DeleteMarker(
    const platform::map::Coordinate& location, std::shared_ptr<platform::map::PolygonOverlay> polygon)
    : Marker(location)
    , drawPolygon(std::move(polygon))
{
}
