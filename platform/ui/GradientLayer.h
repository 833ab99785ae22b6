#pragma once

#include "platform/ui/Layer.h"

#include <QList>

namespace platform {

// A linear gradient between unit points of the layer (0,0 top-left … 1,1 bottom-right), top to bottom by default.
class GradientLayer : public Layer
{
public:
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    // Stop positions 0…1, one per colour; empty spreads the colours evenly.
    QList<qreal> locations() const { return m_locations; }
    void setLocations(const QList<qreal>& locations);
    QPointF startPoint() const { return m_start; }
    void setStartPoint(const QPointF& point);
    QPointF endPoint() const { return m_end; }
    void setEndPoint(const QPointF& point);

protected:
    void drawContent(QPainter& painter, const QRectF& bounds) override;

private:
    QList<QColor> m_colors;
    QList<qreal> m_locations;
    QPointF m_start { 0.5, 0 };
    QPointF m_end { 0.5, 1 };
};

} // namespace platform
