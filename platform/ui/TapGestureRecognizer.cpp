/*
 * Counts taps across presses. Each release that falls short of the required count starts a
 * timeout, which the next press cancels; if it fires first, the count is dropped and the
 * recogniser fails. With two taps required, the first release leaves the count at 1 and the second
 * ends the gesture.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <QLineF>

namespace platform {

TapGestureRecognizer::~TapGestureRecognizer()
{
    if (m_timeout)
        AnimationClock::cancel(m_timeout);
}

void TapGestureRecognizer::began(const Touch& touch)
{
    if (m_timeout) {
        AnimationClock::cancel(m_timeout);
        m_timeout = 0;
    }
    if (m_taps == 0)
        m_start = touch.global;
    else if (QLineF(m_start, touch.global).length() > 4 * allowableMovement)
        m_taps = 0, m_start = touch.global; // a tap elsewhere starts a new count
    if (touch.touchCount > m_touchesRequired)
        fail();
}

void TapGestureRecognizer::moved(const Touch& touch)
{
    if (QLineF(m_start, touch.global).length() > allowableMovement)
        fail();
}

void TapGestureRecognizer::ended(const Touch& touch)
{
    if (QLineF(m_start, touch.global).length() > allowableMovement) {
        fail();
        return;
    }
    if (touch.touchCount < m_touchesRequired) {
        fail();
        return;
    }
    ++m_taps;
    if (m_taps >= m_tapsRequired) {
        m_taps = 0;
        setState(State::ended);
        return;
    }
    QPointer<TapGestureRecognizer> self(this);
    m_timeout = AnimationClock::schedule(
        maximumTapInterval,
        [self] {
            if (self) {
                // Cleared first, so fail() does not cancel a timeout that is already firing.
                self->m_timeout = 0;
                self->fail();
            }
        },
        this);
}

void TapGestureRecognizer::fail()
{
    m_taps = 0;
    if (m_timeout) {
        AnimationClock::cancel(m_timeout);
        m_timeout = 0;
    }
    if (state() == State::possible)
        setState(State::failed);
}

void TapGestureRecognizer::reset()
{
    m_taps = 0;
}

bool TapGestureRecognizer::isPending() const
{
    // Between taps the count alone keeps this pending.
    return state() == State::possible && (m_taps > 0 || GestureRecognizer::isPending());
}

} // namespace platform
