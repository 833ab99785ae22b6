#pragma once

#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

namespace platform {

class ScrollView;

// A pull-to-refresh header (above the content) or a pull-up-to-load footer (below it).
//
// Dragging the content past the edge by more than height() and letting go starts refreshing: the control stays
// in view (the scroll view holds room for it) and the action runs. endRefreshing() gives the room back.
// Subclasses draw their own look through progressDidChange / stateDidChange.
class RefreshControl : public View
{
    Q_OBJECT

public:
    enum class State { idle, pulling, armed, refreshing };
    enum class Edge { top, bottom };
    using Action = std::function<void()>;

    explicit RefreshControl(qreal height = 60, Action action = {}, QWidget* parent = nullptr);

    qreal height() const { return m_height; }
    void setHeight(qreal height);
    void setAction(Action action) { m_action = std::move(action); }
    State state() const { return m_state; }
    Edge edge() const { return m_edge; }
    bool isRefreshing() const { return m_state == State::refreshing; }
    // How far the pull got, 0…1 of height().
    qreal progress() const { return m_progress; }
    ScrollView* scrollView() const { return m_scrollView.data(); }

    // Starts refreshing without a pull (the action does not run); endRefreshing returns to idle.
    void beginRefreshing();
    void endRefreshing();

    std::function<void(qreal)> onProgress;
    std::function<void(State)> onStateChange;

protected:
    virtual void progressDidChange(qreal) { }
    virtual void stateDidChange(State) { }
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    friend class ScrollView;
    void pullChanged(qreal distance, bool released);
    void setState(State state);

    qreal m_height;
    Action m_action;
    State m_state = State::idle;
    Edge m_edge = Edge::top;
    qreal m_progress = 0;
    QPointer<ScrollView> m_scrollView;
};

} // namespace platform
