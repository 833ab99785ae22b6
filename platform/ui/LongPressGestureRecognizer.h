#pragma once

#include "platform/ui/AnimationClock.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Begins once a press has been held for the minimum duration (on the animation clock) without moving further
// than the allowable movement; then reports changes while it moves and ends at the release.
class LongPressGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return m_duration; } // seconds
    void setMinimumPressDuration(double seconds) { m_duration = std::max(0.0, seconds); }
    qreal allowableMovement() const { return m_allowable; }
    void setAllowableMovement(qreal points) { m_allowable = std::max<qreal>(0, points); }

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
    void cancelled() override;

private:
    void stopTimer();

    double m_duration = 0.5;
    qreal m_allowable = 10;
    QPointF m_start;
    AnimationClock::Id m_timer = 0;
};

} // namespace platform
