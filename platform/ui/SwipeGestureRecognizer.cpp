/*
 * Decides whether a touch is a swipe by comparing its offset from the press point with a distance,
 * a direction mask and a time limit. The verdict is reached once, in moved(), and the state check
 * there makes later events do nothing.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace platform {

void SwipeGestureRecognizer::began(const Touch& touch)
{
    m_start = touch.global;
    m_startTime = touch.timestampMs;
    m_recognized = 0;
}

void SwipeGestureRecognizer::moved(const Touch& touch)
{
    if (state() != State::possible)
        return;
    QPointF d = touch.global - m_start;
    qreal ax = std::abs(d.x()), ay = std::abs(d.y());
    // The longer axis is measured, not the diagonal: (40, 40) is still short of a threshold of 50.
    if (std::max(ax, ay) < m_threshold) {
        if (touch.timestampMs - m_startTime > maximumDuration)
            setState(State::failed);
        return;
    }
    // Mostly along one axis, or it is not a swipe.
    int dir = 0;
    // One axis must be at least twice the other: (60, 20) is a swipe to the right, (60, 40) has no
    // direction and fails.
    if (ax >= 2 * ay)
        dir = d.x() > 0 ? right : left;
    else if (ay >= 2 * ax)
        dir = d.y() > 0 ? down : up;
    if (!dir || !(m_directions & dir) || touch.touchCount != m_touches
        || touch.timestampMs - m_startTime > maximumDuration) {
        setState(State::failed);
        return;
    }
    // Stored before the state changes, so code reacting to the change can read it.
    m_recognized = dir;
    setState(State::ended);
}

void SwipeGestureRecognizer::ended(const Touch& touch)
{
    if (state() != State::possible)
        return;
    // The release point may be the first one past the threshold, so it is judged like a move.
    moved(touch);
    if (state() == State::possible)
        setState(State::failed);
}

} // namespace platform
