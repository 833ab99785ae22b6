#pragma once

#include "platform/map/CameraPosition.h"
#include "platform/map/CoordinateBounds.h"

#include <QMarginsF>
#include <QSizeF>

#include <optional>

namespace platform::map {

// A change of camera, worked out against the camera and view size of the map it is applied to.
class CameraUpdate
{
public:
    // Points kept free around fitted bounds when no padding is given.
    static constexpr double defaultFitPadding = 64;

    static CameraUpdate setCamera(const CameraPosition& camera);
    // Moves the target, keeping zoom, bearing and viewing angle.
    static CameraUpdate setTarget(const Coordinate& target);
    static CameraUpdate setTarget(const Coordinate& target, float zoom);
    static CameraUpdate zoomTo(float zoom);
    static CameraUpdate fit(const CoordinateBounds& bounds, double padding = defaultFitPadding);
    static CameraUpdate fit(const CoordinateBounds& bounds, const QMarginsF& insets);

    // The camera this update leads to, clamped into [minZoom, maxZoom]; nothing when its input is
    // invalid or, for a fit, when the view has no room.
    std::optional<CameraPosition> resolve(
        const CameraPosition& current, const QSizeF& viewSize, float minZoom, float maxZoom) const;

    bool isFit() const { return m_kind == Kind::fit; }

private:
    enum class Kind { camera, target, targetZoom, zoom, fit };
    Kind m_kind = Kind::camera;
    CameraPosition m_camera;
    CoordinateBounds m_bounds;
    QMarginsF m_insets;
};

} // namespace platform::map
