/*
 * Turns pull distances into a progress fraction and a state, and draws the arc that shows them.
 * Distances arrive through pullChanged(), while beginRefreshing() and endRefreshing() move the
 * state from code. These paths all change the state through setState(), which tells the subclass
 * first and the callback second. Once refreshing, the control ignores further pulls until
 * endRefreshing() returns it to idle.
 */
#include "platform/ui/RefreshControl.h"

#include "platform/ui/ScrollView.h"

#include <QPainter>

#include <cmath>

namespace platform {

RefreshControl::RefreshControl(qreal height, Action action, QWidget* parent)
    : View(parent)
    , m_height(std::isfinite(height) && height > 0 ? height : 60)
    , m_action(std::move(action))
{
}

void RefreshControl::setHeight(qreal height)
{
    // pullChanged() divides by the height, so the old value stays when the new one is zero,
    // negative or not finite.
    if (!std::isfinite(height) || height <= 0)
        return;
    m_height = height;
    if (m_scrollView)
        m_scrollView->refreshControlChanged();
}

void RefreshControl::beginRefreshing()
{
    if (m_state == State::refreshing)
        return;
    setState(State::refreshing);
    if (m_scrollView)
        m_scrollView->refreshControlChanged();
}

void RefreshControl::endRefreshing()
{
    if (m_state != State::refreshing)
        return;
    // Pulls are ignored while refreshing, so the progress still holds its value from the release.
    // It is cleared before setState() so that state handlers already read 0; onProgress is not
    // called for this reset.
    m_progress = 0;
    setState(State::idle);
    if (m_scrollView)
        m_scrollView->refreshControlChanged();
}

void RefreshControl::pullChanged(qreal distance, bool released)
{
    if (m_state == State::refreshing)
        return;
    // With a height of 60, a pull of 45 gives 0.75, 90 gives 1 and a negative distance gives 0.
    const qreal p = std::clamp(distance / m_height, 0.0, 1.0);
    if (p != m_progress) {
        m_progress = p;
        progressDidChange(p);
        if (onProgress)
            onProgress(p);
        update();
    }
    if (released) {
        if (distance >= m_height) {
            setState(State::refreshing);
            // The action may end refreshing at once or delete the screen; keep nothing after it.
            auto action = m_action;
            // The state and the scroll view are brought up to date before the action runs, so an
            // action that calls endRefreshing() straight away finds a refresh to end.
            if (m_scrollView)
                m_scrollView->refreshControlChanged();
            if (action)
                action();
        } else {
            setState(State::idle);
        }
        return;
    }
    // Still dragging: with a height of 60, 70 is armed, 20 is pulling and 0 is idle, so easing
    // back under the height disarms the control.
    setState(distance >= m_height ? State::armed : distance > 0 ? State::pulling : State::idle);
}

void RefreshControl::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    stateDidChange(state);
    if (onStateChange)
        onStateChange(state);
    update();
}

void RefreshControl::draw(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    // A plain spinner-like arc that grows with the pull and closes while refreshing.
    const qreal span = m_state == State::refreshing ? 300 : 300 * m_progress;
    if (span <= 0)
        return;
    const qreal r = std::min<qreal>(12, height() / 3);
    const QRectF box(width() / 2.0 - r, height() / 2.0 - r, 2 * r, 2 * r);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(142, 142, 147), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree: the arc starts at twelve o'clock and the
    // negative span runs clockwise. Half a pull spans 150 degrees, passed as -2400.
    painter.drawArc(box, 90 * 16, -int(span * 16));
}

} // namespace platform
