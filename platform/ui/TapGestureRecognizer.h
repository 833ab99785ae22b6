#pragma once

#include "platform/ui/AnimationClock.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Recognises when the required number of taps ends; each tap must stay within a small distance and follow the
// last one quickly (times on the animation clock).
class TapGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = std::max(1, taps); }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int touches) { m_touchesRequired = std::max(1, touches); }

    static constexpr double maximumTapInterval = 350; // ms between a release and the next press
    static constexpr double allowableMovement = 10; // points

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
    void reset() override;
    bool isPending() const override;

private:
    void fail();

    int m_tapsRequired = 1;
    int m_touchesRequired = 1;
    int m_taps = 0;
    QPointF m_start;
    AnimationClock::Id m_timeout = 0;
};

} // namespace platform
