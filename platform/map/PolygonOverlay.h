#pragma once

#include "platform/map/MutablePath.h"
#include "platform/map/Overlay.h"

#include <QPainterPath>

namespace platform::map {

// A filled shape: an outline path and holes cut out of it. Black outline 1 point wide and a
// blue fill by default.
class PolygonOverlay : public Overlay
{
public:
    explicit PolygonOverlay(const MutablePath& path = {});
    static std::shared_ptr<PolygonOverlay> polygon(const MutablePath& path);

    const MutablePath& path() const { return m_path; }
    void setPath(const MutablePath& path);
    const QList<MutablePath>& holes() const { return m_holes; }
    void setHoles(const QList<MutablePath>& holes);

    bool isDrawable() const override;
    void paint(QPainter& painter, const MapProjection& projection) const override;
    bool contains(const QPointF& point, const MapProjection& projection) const override;

private:
    QPainterPath viewPath(const MapProjection& projection) const;

    MutablePath m_path;
    QList<MutablePath> m_holes;
};

} // namespace platform::map
