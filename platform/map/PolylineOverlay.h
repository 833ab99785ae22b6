#pragma once

#include "platform/map/MutablePath.h"
#include "platform/map/Overlay.h"

namespace platform::map {

// An open line along a path (it is not closed back to its first coordinate). Blue, 1 point
// wide by default.
class PolylineOverlay : public Overlay
{
public:
    explicit PolylineOverlay(const MutablePath& path = {});
    static std::shared_ptr<PolylineOverlay> polyline(const MutablePath& path);

    const MutablePath& path() const { return m_path; }
    void setPath(const MutablePath& path);

    bool isDrawable() const override;
    void paint(QPainter& painter, const MapProjection& projection) const override;
    bool contains(const QPointF& point, const MapProjection& projection) const override;

private:
    MutablePath m_path;
};

} // namespace platform::map
