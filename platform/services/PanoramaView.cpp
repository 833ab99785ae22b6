/*
 * A view that remembers the last valid coordinate it was sent to and paints a notice with it in
 * place of imagery. A move stores the request and schedules a repaint, and draw() takes its text
 * from message().
 */
#include "platform/services/PanoramaView.h"

#include "platform/services/EventLog.h"

#include <QPainter>

namespace platform::services {

PanoramaView::PanoramaView(QWidget* parent)
    : View(parent)
{
    setBackgroundColor(QColor(0x3a, 0x3d, 0x42));
}

void PanoramaView::moveNearCoordinate(const map::Coordinate& coordinate, PanoramaSource source)
{
    // Returns before anything changes, so the earlier coordinate and source stay on show.
    if (!coordinate.isValid())
        return;
    m_coordinate = coordinate;
    m_source = source;
    EventLog::shared().record(QStringLiteral("panorama"), QStringLiteral("call"), QStringLiteral("moveNearCoordinate"),
        { { QStringLiteral("latitude"), coordinate.latitude }, { QStringLiteral("longitude"), coordinate.longitude },
            { QStringLiteral("outdoor"), source == PanoramaSource::outdoor } });
    update();
}

QString PanoramaView::message() const
{
    if (!m_coordinate)
        return {};
    // Six decimals are always written, so 51.5 appears as "51.500000".
    return QStringLiteral("Street-level imagery is not available here.\n%1, %2")
        .arg(m_coordinate->latitude, 0, 'f', 6)
        .arg(m_coordinate->longitude, 0, 'f', 6);
}

void PanoramaView::draw(QPainter& painter, const QRectF& rect)
{
    // The base class paints first, so the text lies on top of what it draws.
    View::draw(painter, rect);
    const QString text = message();
    if (text.isEmpty())
        return;
    painter.setPen(QColor(0xd8, 0xda, 0xde));
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(bounds().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, text);
}

} // namespace platform::services
