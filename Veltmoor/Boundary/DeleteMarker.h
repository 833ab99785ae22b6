#pragma once

#include "platform/map/Marker.h"

#include <QList>

#include <memory>
#include <optional>

namespace platform::map {
class PolygonOverlay;
}

// The boundary editor's delete handle: a marker that knows the shape it belongs to and, once the
// editor links them, the further markers of that shape.
class DeleteMarker : public platform::map::Marker
{
public:
    DeleteMarker(const platform::map::Coordinate& location, std::shared_ptr<platform::map::PolygonOverlay> polygon);

    std::shared_ptr<platform::map::PolygonOverlay> drawPolygon;
    std::optional<QList<std::shared_ptr<platform::map::Marker>>> markers;
};
