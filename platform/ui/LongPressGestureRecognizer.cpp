#include "platform/ui/LongPressGestureRecognizer.h"

#include <QLineF>

namespace platform {

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    stopTimer();
}

void LongPressGestureRecognizer::stopTimer()
{
    if (m_timer) {
        AnimationClock::cancel(m_timer);
        m_timer = 0;
    }
}

void LongPressGestureRecognizer::began(const Touch& touch)
{
    m_start = touch.global;
    stopTimer();
    // No minimum duration: the press is long from its touch-down. Waiting for the clock even for 0 ms would
    // lose a click whose release is handled before the clock's next turn.
    if (m_duration <= 0) {
        if (state() == State::possible)
            setState(State::began);
        return;
    }
    QPointer<LongPressGestureRecognizer> self(this);
    m_timer = AnimationClock::schedule(
        m_duration * 1000.0,
        [self] {
            if (!self)
                return;
            self->m_timer = 0;
            if (self->state() == State::possible)
                self->setState(State::began);
        },
        this);
}

void LongPressGestureRecognizer::moved(const Touch& touch)
{
    if (state() == State::possible) {
        if (QLineF(m_start, touch.global).length() > m_allowable) {
            stopTimer();
            setState(State::failed);
        }
        return;
    }
    if (state() == State::began || state() == State::changed)
        setState(State::changed);
}

void LongPressGestureRecognizer::ended(const Touch&)
{
    stopTimer();
    if (state() == State::began || state() == State::changed)
        setState(State::ended);
    else if (state() == State::possible)
        setState(State::failed);
}

void LongPressGestureRecognizer::cancelled()
{
    stopTimer();
    GestureRecognizer::cancelled();
}

} // namespace platform
