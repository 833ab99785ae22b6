#include "Veltmoor/Views/CircleButton.h"

#include <QPainter>

CircleButton::CircleButton(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
}

void CircleButton::setIcon(const QImage& icon)
{
    m_icon = icon;
    update();
}

void CircleButton::setupWithRadius(
    double radius, const QColor& backgroundColor, const QColor& iconColor, double borderWidth)
{
    setCornerRadius(radius);
    setBackgroundColor(backgroundColor);
    m_iconColor = iconColor;
    if (border) {
        setBorderWidth(borderWidth);
        setBorderColor(iconColor);
    }
    update();
}

void CircleButton::paintEvent(QPaintEvent* event)
{
    platform::View::paintEvent(event);
    if (m_icon.isNull())
        return;
    const QImage tinted = platform::View::templateImage(m_icon, m_iconColor);
    QSizeF size = tinted.size();
    size.scale(QSizeF(width(), height()) * 0.6, Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, tinted);
}
