/*
 * Turns two-finger touches and separate zoom steps into one scale and velocity, and drives the
 * gesture state from them. Touches come in through began, moved and ended, while zoomStep walks
 * the same states by itself, with a timer in place of the lifted fingers. Both paths store their
 * result through update, which needs the previous scale and time still in place.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <QLineF>

#include <cmath>

namespace platform {

PinchGestureRecognizer::~PinchGestureRecognizer()
{
    if (m_wheelEnd)
        AnimationClock::cancel(m_wheelEnd);
}

void PinchGestureRecognizer::setScale(qreal scale)
{
    if (!std::isfinite(scale) || scale <= 0)
        return;
    m_scale = scale;
    // Later moves multiply this base: after setScale(2), fingers going from 100 to 150 apart give
    // 3.
    m_base = scale;
    m_startSpread = 0; // measured again from the next move
}

qreal PinchGestureRecognizer::spread(const Touch& touch)
{
    if (touch.points.size() < 2)
        return 0;
    return QLineF(touch.points[0], touch.points[1]).length();
}

void PinchGestureRecognizer::update(qreal newScale, double timeMs)
{
    double dt = (timeMs - m_lastTime) / 1000.0;
    // Two updates with one timestamp keep the former velocity instead of dividing by zero.
    if (dt > 0)
        m_velocity = (newScale - m_scale) / dt;
    m_scale = newScale;
    m_lastTime = timeMs;
}

void PinchGestureRecognizer::began(const Touch& touch)
{
    m_scale = 1;
    m_base = 1;
    m_velocity = 0;
    m_startSpread = spread(touch);
    m_lastTime = touch.timestampMs;
}

void PinchGestureRecognizer::moved(const Touch& touch)
{
    qreal s = spread(touch);
    if (s <= 0)
        return;
    if (m_startSpread <= 0) {
        m_startSpread = s;
        return;
    }
    qreal next = m_base * s / m_startSpread;
    update(next, touch.timestampMs);
    if (state() == State::possible) {
        // Changes within 2% already show in the scale but do not start the gesture.
        if (std::abs(next - 1) > 0.02)
            setState(State::began);
    } else if (state() == State::began || state() == State::changed) {
        setState(State::changed);
    }
}

void PinchGestureRecognizer::ended(const Touch&)
{
    if (state() == State::began || state() == State::changed)
        setState(State::ended);
    else if (state() == State::possible)
        setState(State::failed);
}

void PinchGestureRecognizer::zoomStep(qreal factor, const QPointF& global)
{
    if (!isEnabled() || !std::isfinite(factor) || factor <= 0)
        return;
    m_location = global;
    m_touchCount = 2;
    double now = clockNow();
    if (state() != State::began && state() != State::changed) {
        if (state() != State::possible)
            setState(State::possible);
        m_scale = 1;
        m_base = 1;
        m_velocity = 0;
        m_lastTime = now;
        // The time was just set to now, so the first step leaves the velocity at 0.
        update(factor, now);
        setState(State::began);
    } else {
        update(m_scale * factor, now);
        setState(State::changed);
    }
    // Each step restarts the pause, so only the last one's timer ends the pinch.
    if (m_wheelEnd)
        AnimationClock::cancel(m_wheelEnd);
    QPointer<PinchGestureRecognizer> self(this);
    m_wheelEnd = AnimationClock::schedule(
        wheelIdleMs,
        [self] {
            if (!self)
                return;
            self->m_wheelEnd = 0;
            if (self->state() == State::began || self->state() == State::changed)
                self->setState(State::ended);
        },
        this);
}

} // namespace platform
