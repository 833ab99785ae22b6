#include "platform/ui/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

void GradientLayer::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    setNeedsDisplay();
}

void GradientLayer::setLocations(const QList<qreal>& locations)
{
    m_locations = locations;
    setNeedsDisplay();
}

void GradientLayer::setStartPoint(const QPointF& point)
{
    m_start = point;
    setNeedsDisplay();
}

void GradientLayer::setEndPoint(const QPointF& point)
{
    m_end = point;
    setNeedsDisplay();
}

void GradientLayer::drawContent(QPainter& painter, const QRectF& bounds)
{
    if (m_colors.isEmpty())
        return;
    QLinearGradient g(QPointF(bounds.width() * m_start.x(), bounds.height() * m_start.y()),
        QPointF(bounds.width() * m_end.x(), bounds.height() * m_end.y()));
    // Locations that do not match the colours one to one are ignored, as an even spread is the safe reading.
    bool useLocations = m_locations.size() == m_colors.size();
    for (int i = 0; i < m_colors.size(); ++i) {
        qreal at = useLocations ? std::clamp<qreal>(m_locations[i], 0, 1)
                                : (m_colors.size() == 1 ? 0.0 : qreal(i) / (m_colors.size() - 1));
        g.setColorAt(at, m_colors[i]);
    }
    if (m_colors.size() == 1)
        g.setColorAt(1, m_colors[0]);
    QPainterPath p;
    p.addRoundedRect(bounds, cornerRadius(), cornerRadius());
    painter.fillPath(p, g);
}

} // namespace platform
