/*
 * Maps a value between two bounds to a thumb position and back, and turns drags into value
 * changes. trackRect() is the common base: thumbRect() places the value on it, and valueAt() reads
 * a position from it. Drags go through moveTo(), which may send valueChanged, while setValue()
 * limits the value and sends no action.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/Accessibility.h"

#include <QPainter>

namespace platform {

Slider::Slider(QWidget* parent)
    : Control(parent)
{
    resize(200, 34);
}

Slider::~Slider() = default;

void Slider::setValue(float value, bool)
{
    const float was = m_value;
    m_value = std::clamp(value, m_min, m_max);
    if (m_value != was)
        Accessibility::valueChanged(this);
    update();
}

void Slider::setMinimumValue(float value)
{
    // The other bound is pushed along so that minimum <= maximum, which std::clamp in setValue()
    // requires. With a range of 0 to 1, a minimum of 5 makes the maximum and the value 5 too.
    m_min = value;
    if (m_max < m_min)
        m_max = m_min;
    setValue(m_value);
}

void Slider::setMaximumValue(float value)
{
    m_max = value;
    if (m_min > m_max)
        m_min = m_max;
    setValue(m_value);
}

void Slider::setMinimumTrackTintColor(const QColor& color)
{
    m_minTint = color;
    update();
}

void Slider::setMaximumTrackTintColor(const QColor& color)
{
    m_maxTint = color;
    update();
}

void Slider::setThumbTintColor(const QColor& color)
{
    m_thumbTint = color;
    update();
}

QRectF Slider::trackRect() const
{
    // Half a thumb is left free at both ends so the thumb stays inside the widget at the extremes:
    // a width of 200 gives a track from 14 to 186.
    return QRectF(thumbSize / 2, height() / 2.0 - 2, std::max(0.0, width() - thumbSize), 4);
}

QRectF Slider::thumbRect() const
{
    const QRectF track = trackRect();
    const double span = m_max - m_min;
    // An empty range puts the thumb at the left end instead of dividing by zero.
    const double t = span > 0 ? (m_value - m_min) / span : 0;
    const double cx = track.left() + track.width() * t;
    return QRectF(cx - thumbSize / 2, height() / 2.0 - thumbSize / 2, thumbSize, thumbSize);
}

float Slider::valueAt(double x) const
{
    const QRectF track = trackRect();
    // Positions beyond the track count as its ends. At width 200, x = 100 gives (100 - 14) / 172 =
    // 0.5.
    const double t = track.width() > 0 ? std::clamp((x - track.left()) / track.width(), 0.0, 1.0) : 0;
    return float(m_min + (m_max - m_min) * t);
}

void Slider::moveTo(double x)
{
    const float next = valueAt(x);
    // Moves that leave the value as it is, such as dragging on past an end, send nothing.
    if (next == m_value)
        return;
    m_value = next;
    update();
    m_changedWhileTracking = true;
    if (m_continuous)
        sendActions(ControlEvent::valueChanged);
}

bool Slider::beginTracking(const QPointF& point)
{
    m_changedWhileTracking = false;
    // The 8 extra points widen only the area that can be grabbed, not the thumb drawn.
    const QRectF thumb = thumbRect().adjusted(-8, -8, 8, 8);
    // A press on the thumb drags it from where it was grabbed; a press on the track jumps there.
    m_grabOffset = thumb.contains(point) ? point.x() - thumbRect().center().x() : 0;
    if (!thumb.contains(point))
        moveTo(point.x());
    return true;
}

bool Slider::continueTracking(const QPointF& point)
{
    // Grabbed 6 to the right of its centre, the thumb keeps that distance: a pointer at 126 sets
    // the value for 120.
    moveTo(point.x() - m_grabOffset);
    return true;
}

void Slider::endTracking(const QPointF&, bool)
{
    // A continuous slider has already sent each change from moveTo(); otherwise one event goes out
    // here, and only if the drag changed something.
    if (!m_continuous && m_changedWhileTracking)
        sendActions(ControlEvent::valueChanged);
    m_changedWhileTracking = false;
}

QSizeF Slider::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width() > 0 ? size.width() : 118, 34);
}

QSizeF Slider::intrinsicContentSize() const
{
    // A negative width means there is no natural one.
    return QSizeF(-1, 34);
}

void Slider::draw(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track = trackRect();
    const QRectF thumb = thumbRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(maximumTrackTintColor());
    painter.drawRoundedRect(track, 2, 2);
    painter.setBrush(minimumTrackTintColor());
    painter.drawRoundedRect(QRectF(track.left(), track.top(), thumb.center().x() - track.left(), track.height()), 2, 2);
    // Three translucent ellipses make a soft shadow, from 1.8 wider at alpha 27 to 0.6 wider at
    // alpha 9 and 2 lower; the thumb then covers their middle.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 9 * i));
        painter.drawEllipse(thumb.translated(0, 3 - i).adjusted(-0.6 * i, -0.6 * i + 1, 0.6 * i, 0.6 * i));
    }
    painter.setBrush(thumbTintColor());
    painter.drawEllipse(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace platform
