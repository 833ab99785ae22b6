/*
 * Describes camera changes as values that are turned into a camera later. Each factory records a
 * kind and the fields that kind uses; resolve() starts from the current camera, replaces what the
 * kind covers, then checks and clamps the result. One fit can therefore give different cameras for
 * different view sizes.
 */
#include "platform/map/CameraUpdate.h"

#include "platform/map/MapProjection.h"

#include <algorithm>
#include <cmath>

namespace platform::map {

CameraUpdate CameraUpdate::setCamera(const CameraPosition& camera)
{
    CameraUpdate update;
    update.m_kind = Kind::camera;
    update.m_camera = camera;
    return update;
}

CameraUpdate CameraUpdate::setTarget(const Coordinate& target)
{
    CameraUpdate update;
    update.m_kind = Kind::target;
    // The zoom left at 0 in m_camera has no effect, because resolve() reads only the target for
    // this kind.
    update.m_camera.target = target;
    return update;
}

CameraUpdate CameraUpdate::setTarget(const Coordinate& target, float zoom)
{
    CameraUpdate update;
    update.m_kind = Kind::targetZoom;
    update.m_camera.target = target;
    update.m_camera.zoom = zoom;
    return update;
}

CameraUpdate CameraUpdate::zoomTo(float zoom)
{
    CameraUpdate update;
    update.m_kind = Kind::zoom;
    update.m_camera.zoom = zoom;
    return update;
}

CameraUpdate CameraUpdate::fit(const CoordinateBounds& bounds, double padding)
{
    return fit(bounds, QMarginsF(padding, padding, padding, padding));
}

CameraUpdate CameraUpdate::fit(const CoordinateBounds& bounds, const QMarginsF& insets)
{
    CameraUpdate update;
    update.m_kind = Kind::fit;
    update.m_bounds = bounds;
    update.m_insets = insets;
    return update;
}

std::optional<CameraPosition> CameraUpdate::resolve(
    const CameraPosition& current, const QSizeF& viewSize, float minZoom, float maxZoom) const
{
    CameraPosition next = current;
    switch (m_kind) {
    case Kind::camera:
        // Replaces the bearing and viewing angle as well, so a camera built from target and zoom
        // alone resets both to 0.
        next = m_camera;
        break;
    case Kind::target:
        next.target = m_camera.target;
        break;
    case Kind::targetZoom:
        next.target = m_camera.target;
        next.zoom = m_camera.zoom;
        break;
    case Kind::zoom:
        next.zoom = m_camera.zoom;
        break;
    case Kind::fit: {
        // Also covers a NaN or infinite padding, which arrives here as four equal insets.
        const bool insetsFinite = std::isfinite(m_insets.left()) && std::isfinite(m_insets.top())
            && std::isfinite(m_insets.right()) && std::isfinite(m_insets.bottom());
        if (!insetsFinite)
            return std::nullopt;
        auto fitted = MapProjection::fit(m_bounds, viewSize, m_insets, minZoom, maxZoom);
        if (!fitted)
            return std::nullopt;
        next = *fitted;
        break;
    }
    }
    // Must come before the clamp: std::clamp would let a NaN zoom through and would turn an
    // infinite one into a limit.
    if (!next.isValid())
        return std::nullopt;
    // With limits 2 and 20, a zoom of 25 becomes 20. minZoom must not exceed maxZoom, or
    // std::clamp is undefined.
    next.zoom = std::clamp(next.zoom, minZoom, maxZoom);
    return next;
}

} // namespace platform::map
