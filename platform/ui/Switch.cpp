/*
 * Keeps an on/off value and a separate knob position that follows it, either at once or through an
 * animation ticker. Tracking calls move the knob during a drag, and endTracking() settles the
 * value and passes it to setOn(), which updates the state and starts the knob moving. Drawing
 * depends on the knob position for both the knob's place and the track's colour, so the two change
 * together.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/AnimationClock.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

Switch::Switch(QWidget* parent)
    : Control(parent)
{
    resize(int(defaultWidth), int(defaultHeight));
    setCursor(Qt::PointingHandCursor);
}

Switch::~Switch()
{
    // The ticker's callback captures this, so it must not outlive the switch.
    if (m_ticker)
        AnimationClock::removeTicker(m_ticker);
}

void Switch::setOn(bool on, bool animated)
{
    const bool changed = on != m_on;
    m_on = on;
    // Runs even when the value is unchanged, which brings a knob left midway by a drag back to its
    // end.
    animateKnob(on ? 1 : 0, animated);
    if (changed)
        Accessibility::checkedChanged(this, on);
}

void Switch::setOnTintColor(const QColor& color)
{
    m_onTint = color;
    update();
}

void Switch::setThumbTintColor(const QColor& color)
{
    m_thumbTint = color;
    update();
}

void Switch::setKnobPosition(qreal position)
{
    // Drags can ask for positions beyond the ends; the clamp keeps the knob inside the track.
    m_position = std::clamp(position, 0.0, 1.0);
    update();
}

void Switch::animateKnob(qreal to, bool animated)
{
    // At most one ticker runs at a time. A new one starts from the knob's current position, so
    // reversing midway does not jump.
    if (m_ticker) {
        AnimationClock::removeTicker(m_ticker);
        m_ticker = 0;
    }
    if (!animated || AnimationClock::isInstant() || !View::animationsEnabled()) {
        setKnobPosition(to);
        return;
    }
    const qreal from = m_position;
    const double start = AnimationClock::now();
    const double duration = 250;
    m_ticker = AnimationClock::addTicker([this, from, to, start, duration](double now) {
        const double t = std::clamp((now - start) / duration, 0.0, 1.0);
        // Ease-out: halfway through the time the knob has covered 0.75 of the way.
        const double eased = 1 - (1 - t) * (1 - t);
        setKnobPosition(from + (to - from) * eased);
        if (t >= 1) {
            // Removing inside the callback is allowed: the clock copies its tickers per frame.
            AnimationClock::removeTicker(m_ticker);
            m_ticker = 0;
        }
    });
}

bool Switch::beginTracking(const QPointF& point)
{
    m_pressPoint = point;
    m_dragged = false;
    return true;
}

bool Switch::continueTracking(const QPointF& point)
{
    // Movement of up to 4 still counts as a tap. Once passed, the flag stays set even if the
    // finger comes back.
    if (std::abs(point.x() - m_pressPoint.x()) > 4)
        m_dragged = true;
    if (m_dragged) {
        // Puts the knob's centre under the finger: at 51 by 31 the travel is 20, so x = 25 gives
        // (25 - 15) / 20 = 0.5.
        const double travel = width() - height();
        setKnobPosition((point.x() - height() / 2) / std::max(1.0, travel));
    }
    return true;
}

// A drag settles on the nearer end wherever it is released; a tap flips the value only when
// released inside.
void Switch::endTracking(const QPointF&, bool inside)
{
    bool next = m_on;
    if (m_dragged)
        next = m_position >= 0.5;
    else if (inside)
        next = !m_on;
    const bool changed = next != m_on;
    // The value is stored before the action is sent, so handlers read the new one from isOn().
    setOn(next, true);
    if (changed)
        sendActions(ControlEvent::valueChanged);
}

// Returns the knob to the stored value and sends no action.
void Switch::cancelTracking()
{
    setOn(m_on, true);
}

QSizeF Switch::sizeThatFits(const QSizeF&) const
{
    return QSizeF(defaultWidth, defaultHeight);
}

QSizeF Switch::intrinsicContentSize() const
{
    return sizeThatFits({});
}

void Switch::draw(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill keeps its default size and is centred, whatever the widget's size.
    const QRectF track = QRectF(0, 0, defaultWidth, defaultHeight)
                             .translated((width() - defaultWidth) / 2, (height() - defaultHeight) / 2);
    const double r = track.height() / 2;
    const QColor off(120, 120, 128, 41);
    QColor on = onTintColor();
    auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    };
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(off, on, m_position));
    painter.drawRoundedRect(track, r, r);
    const double inset = 2;
    const double knob = track.height() - 2 * inset;
    const double stretch = isHighlighted() ? 7 : 0;
    // The pressed knob is 7 wider and travels 7 less, 13 instead of 20, so its right edge stops at
    // 49 when on in either case.
    const double travel = track.width() - knob - 2 * inset - stretch;
    const QRectF k(track.left() + inset + travel * m_position, track.top() + inset, knob + stretch, knob);
    // A soft shadow built from three translucent shapes, the widest first, with the knob painted
    // over them.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 10 * i));
        painter.drawRoundedRect(
            k.translated(0, 3 - i).adjusted(-0.5 * i, -0.5 * i + 1, 0.5 * i, 0.5 * i), knob / 2 + i, knob / 2 + i);
    }
    painter.setBrush(thumbTintColor());
    painter.drawRoundedRect(k, knob / 2, knob / 2);
}

} // namespace platform
