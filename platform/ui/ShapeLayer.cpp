/*
 * Draws a path as a fill with an outline on top, where the outline may cover just a fraction of
 * the path's length. The setters store a value and ask for a redraw; all the work happens in
 * drawContent(), which cuts the outline with subpath() at each drawing, so animated stroke ends
 * need no stored geometry.
 */
#include "platform/ui/ShapeLayer.h"

#include <QPainter>

#include <algorithm>

namespace platform {

void ShapeLayer::setPath(const QPainterPath& path)
{
    m_path = path;
    setNeedsDisplay();
}

void ShapeLayer::setFillColor(const QColor& color)
{
    m_fillColor = color;
    setNeedsDisplay();
}

void ShapeLayer::setFillRule(Qt::FillRule rule)
{
    m_fillRule = rule;
    setNeedsDisplay();
}

void ShapeLayer::setStrokeColor(const QColor& color)
{
    m_strokeColor = color;
    setNeedsDisplay();
}

void ShapeLayer::setLineWidth(qreal width)
{
    // A negative width becomes 0, which drawContent() treats as no stroke.
    m_lineWidth = std::max<qreal>(0, width);
    setNeedsDisplay();
}

void ShapeLayer::setLineCap(Qt::PenCapStyle cap)
{
    m_cap = cap;
    setNeedsDisplay();
}

void ShapeLayer::setLineJoin(Qt::PenJoinStyle join)
{
    m_join = join;
    setNeedsDisplay();
}

void ShapeLayer::setLineDashPattern(const QList<qreal>& pattern)
{
    m_dash = pattern;
    setNeedsDisplay();
}

void ShapeLayer::setStrokeStart(qreal value)
{
    // Start and end are limited separately, so start may reach or pass end; subpath() then gives
    // an empty path and no outline shows.
    m_strokeStart = std::clamp<qreal>(value, 0, 1);
    setNeedsDisplay();
}

void ShapeLayer::setStrokeEnd(qreal value)
{
    m_strokeEnd = std::clamp<qreal>(value, 0, 1);
    setNeedsDisplay();
}

QPainterPath ShapeLayer::subpath(const QPainterPath& path, qreal from, qreal to)
{
    // Limited again because animated values come here without passing through the setters.
    from = std::clamp<qreal>(from, 0, 1);
    to = std::clamp<qreal>(to, 0, 1);
    if (to <= from || path.isEmpty())
        return {};
    // The full range returns the path itself, with its curves and closed corners intact instead of
    // sampled.
    if (from == 0 && to == 1)
        return path;
    // Sample the outline; fine enough for rings and lines a few hundred points long.
    qreal length = path.length();
    // About one straight piece per two units of the part drawn, at least 8: half of a 300 long
    // outline gives 300 * 0.5 / 2 = 75 pieces.
    int steps = std::max(8, int(length * (to - from) / 2));
    QPainterPath out;
    for (int i = 0; i <= steps; ++i) {
        // On curves Qt's percent does not grow evenly with length, so each length is converted
        // before the point is taken.
        qreal t = path.percentAtLength(length * (from + (to - from) * i / steps));
        QPointF p = path.pointAtPercent(std::clamp<qreal>(t, 0, 1));
        if (i == 0)
            out.moveTo(p);
        else
            out.lineTo(p);
    }
    return out;
}

void ShapeLayer::drawContent(QPainter& painter, const QRectF&)
{
    if (m_path.isEmpty())
        return;
    // The fill rule is set on a copy, so the stored path stays as it was given.
    QPainterPath filled = m_path;
    filled.setFillRule(m_fillRule);
    if (m_fillColor.isValid() && m_fillColor.alpha() > 0)
        painter.fillPath(filled, m_fillColor);
    if (!m_strokeColor.isValid() || m_lineWidth <= 0)
        return;
    qreal start = animatedValue(LayerAnimation::Property::strokeStart).value_or(m_strokeStart);
    qreal end = animatedValue(LayerAnimation::Property::strokeEnd).value_or(m_strokeEnd);
    QPen pen(m_strokeColor, m_lineWidth, Qt::SolidLine, m_cap, m_join);
    if (!m_dash.isEmpty() && m_lineWidth > 0) {
        QList<qreal> pattern;
        for (qreal d : m_dash)
            pattern << std::max<qreal>(0.01, d / m_lineWidth); // Qt measures dashes in line widths
        // Qt expects an even number of entries, dash then gap. A single 6 at line width 3 becomes
        // 2, then 2, 2.
        if (pattern.size() % 2)
            pattern << pattern.last();
        pen.setDashPattern(pattern);
    }
    painter.strokePath(subpath(m_path, start, end), pen);
}

} // namespace platform
