#pragma once

#include "platform/ui/Layer.h"

namespace platform {

// Fills and strokes a path given in the layer's own coordinates. strokeStart/strokeEnd (0…1) draw part of the
// outline, as progress rings do; both can be animated by key.
class ShapeLayer : public Layer
{
public:
    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath& path);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color); // invalid or transparent = no fill
    Qt::FillRule fillRule() const { return m_fillRule; }
    void setFillRule(Qt::FillRule rule);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color); // invalid = no stroke
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    Qt::PenCapStyle lineCap() const { return m_cap; }
    void setLineCap(Qt::PenCapStyle cap);
    Qt::PenJoinStyle lineJoin() const { return m_join; }
    void setLineJoin(Qt::PenJoinStyle join);
    QList<qreal> lineDashPattern() const { return m_dash; }
    void setLineDashPattern(const QList<qreal>& pattern);
    qreal strokeStart() const { return m_strokeStart; }
    void setStrokeStart(qreal value);
    qreal strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(qreal value);

    // The part of the path between the fractions `from` and `to` of its length.
    static QPainterPath subpath(const QPainterPath& path, qreal from, qreal to);

protected:
    void drawContent(QPainter& painter, const QRectF& bounds) override;

private:
    QPainterPath m_path;
    QColor m_fillColor = Qt::black;
    Qt::FillRule m_fillRule = Qt::WindingFill;
    QColor m_strokeColor;
    qreal m_lineWidth = 1;
    Qt::PenCapStyle m_cap = Qt::FlatCap;
    Qt::PenJoinStyle m_join = Qt::MiterJoin;
    QList<qreal> m_dash;
    qreal m_strokeStart = 0;
    qreal m_strokeEnd = 1;
};

} // namespace platform
