#pragma once

#include "platform/ui/AnimationClock.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Two-finger pinch from touch input, or Ctrl+wheel and trackpad zoom: scale relative to the start (1 = none)
// and its velocity in scale per second. A wheel pinch ends after a short pause.
class PinchGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    using GestureRecognizer::GestureRecognizer;
    ~PinchGestureRecognizer() override;

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    qreal velocity() const { return m_velocity; }

    void zoomStep(qreal factor, const QPointF& global) override;

    static constexpr double wheelIdleMs = 250;

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
    bool wantsTouchInput() const override { return true; }

private:
    static qreal spread(const Touch& touch);
    void update(qreal newScale, double timeMs);

    qreal m_scale = 1;
    qreal m_velocity = 0;
    qreal m_startSpread = 0;
    qreal m_base = 1; // scale carried over a setScale
    double m_lastTime = 0;
    AnimationClock::Id m_wheelEnd = 0;
};

} // namespace platform
