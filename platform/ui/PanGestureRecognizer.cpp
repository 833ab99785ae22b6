#include "platform/ui/PanGestureRecognizer.h"

#include <QLineF>

namespace platform {

QPointF PanGestureRecognizer::translation(const QWidget*) const
{
    // Views here are not scaled, so a translation reads the same in every view.
    return m_current - m_origin;
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const QWidget*)
{
    m_origin = m_current - translation;
}

QPointF PanGestureRecognizer::velocity(const QWidget*) const
{
    return m_velocity;
}

void PanGestureRecognizer::reset()
{
    m_samples.clear();
    m_velocity = {};
}

void PanGestureRecognizer::sample(const Touch& touch)
{
    m_current = touch.global;
    m_samples.emplace_back(touch.timestampMs, touch.global);
    while (m_samples.size() > 2 && m_samples.back().first - m_samples.front().first > 100)
        m_samples.pop_front();
    if (m_samples.size() >= 2) {
        double dt = (m_samples.back().first - m_samples.front().first) / 1000.0;
        if (dt > 0)
            m_velocity = (m_samples.back().second - m_samples.front().second) / dt;
    }
}

void PanGestureRecognizer::began(const Touch& touch)
{
    m_samples.clear();
    m_velocity = {};
    m_origin = touch.global;
    m_current = touch.global;
    sample(touch);
}

void PanGestureRecognizer::moved(const Touch& touch)
{
    sample(touch);
    if (state() == State::possible) {
        if (touch.touchCount < m_minTouches || touch.touchCount > m_maxTouches)
            return;
        if (QLineF(m_origin, m_current).length() >= hysteresis)
            setState(State::began);
        return;
    }
    if (state() == State::began || state() == State::changed) {
        if (touch.touchCount > m_maxTouches)
            setState(State::cancelled);
        else
            setState(State::changed);
    }
}

void PanGestureRecognizer::ended(const Touch& touch)
{
    // A release long after the last move means the finger had stopped.
    if (!m_samples.empty() && touch.timestampMs - m_samples.back().first > 100)
        m_velocity = {};
    m_current = touch.global;
    if (state() == State::began || state() == State::changed)
        setState(State::ended);
    else if (state() == State::possible)
        setState(State::failed);
}

} // namespace platform
