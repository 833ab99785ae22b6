#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <deque>

namespace platform {

// Begins when a press moves past a small distance; reports translation (from where it started, or from the
// last setTranslation) and velocity in points per second, measured over the last 100 ms of movement.
class PanGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    using GestureRecognizer::GestureRecognizer;

    QPointF translation(const QWidget* view = nullptr) const;
    void setTranslation(const QPointF& translation, const QWidget* view = nullptr);
    QPointF velocity(const QWidget* view = nullptr) const;
    int minimumNumberOfTouches() const { return m_minTouches; }
    void setMinimumNumberOfTouches(int n) { m_minTouches = std::max(1, n); }
    int maximumNumberOfTouches() const { return m_maxTouches; }
    void setMaximumNumberOfTouches(int n) { m_maxTouches = std::max(1, n); }

    static constexpr qreal hysteresis = 10; // points before a press counts as a pan

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
    void reset() override;

private:
    void sample(const Touch& touch);

    QPointF m_origin; // global point where translation is zero
    QPointF m_current;
    std::deque<std::pair<double, QPointF>> m_samples; // (ms, global)
    QPointF m_velocity;
    int m_minTouches = 1;
    int m_maxTouches = 1000;
};

} // namespace platform
