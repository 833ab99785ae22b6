#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Recognises a quick stroke in one of the allowed directions once it covers the threshold distance.
class SwipeGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    enum Direction { right = 1, left = 2, up = 4, down = 8 };

    using GestureRecognizer::GestureRecognizer;

    int direction() const { return m_directions; }
    void setDirection(int directions) { m_directions = directions ? directions : int(right); }
    int numberOfTouchesRequired() const { return m_touches; }
    void setNumberOfTouchesRequired(int n) { m_touches = std::max(1, n); }
    qreal threshold() const { return m_threshold; }
    void setThreshold(qreal points) { m_threshold = std::max<qreal>(1, points); }
    // The direction that was recognised (0 before).
    int recognizedDirection() const { return m_recognized; }

    static constexpr double maximumDuration = 500; // ms from press to threshold

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;

private:
    int m_directions = right;
    int m_touches = 1;
    qreal m_threshold = 50;
    int m_recognized = 0;
    QPointF m_start;
    double m_startTime = 0;
};

} // namespace platform
