#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

namespace platform {

class GestureRecognizer;

// Optional answers a recogniser asks before it begins and when another one wants the same touches.
class GestureRecognizerDelegate : public platform::Delegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer*) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer*, GestureRecognizer* /*other*/) { return false; }
    virtual bool shouldReceiveTouch(GestureRecognizer*, const QPointF& /*locationInView*/) { return true; }
};

// Turns the mouse and touch input of a view (and of the views inside it) into a gesture.
//
// Recognisers see every press that lands in their view or one of its subviews, deepest view first. A
// continuous gesture that begins takes the touch sequence: other recognisers that are not allowed to run
// simultaneously fail, and with cancelsTouchesInView the widget under the touch stops receiving it.
class GestureRecognizer : public QObject
{
    Q_OBJECT

public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    static constexpr State recognized = State::ended;
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    ~GestureRecognizer() override;

    void addTarget(Action action);
    void removeAllTargets();
    State state() const { return m_state; }
    View* view() const { return m_view.data(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouches; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouches = cancels; }
    GestureRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GestureRecognizerDelegate* delegate) { m_delegate = delegate; }
    // Recognises simultaneously with every other recogniser, without a delegate.
    void setRecognizesSimultaneously(bool all) { m_simultaneousAll = all; }
    // This recogniser waits until `other` failed before it recognises.
    void requireToFail(GestureRecognizer* other);

    // Where the gesture is (the centroid of its touches), in `view`'s coordinates (the attached view when null).
    QPointF location(const QWidget* view = nullptr) const;
    int numberOfTouches() const { return m_touchCount; }

    // Input in global coordinates; the event filter feeds these, and tests may call them directly.
    struct Touch
    {
        QPointF global;
        double timestampMs = 0;
        int touchCount = 1;
        QList<QPointF> points; // every touch point (global), when the input has several
    };
    void touchesBegan(const Touch& touch);
    void touchesMoved(const Touch& touch);
    void touchesEnded(const Touch& touch);
    void touchesCancelled();
    // Ctrl+wheel or a trackpad zoom: a relative scale step (pinch only).
    virtual void zoomStep(qreal factor, const QPointF& global);

Q_SIGNALS:
    void stateChanged(platform::GestureRecognizer::State state);

protected:
    virtual void began(const Touch& touch) = 0;
    virtual void moved(const Touch& touch) = 0;
    virtual void ended(const Touch& touch) = 0;
    virtual void cancelled();
    // Back to `possible`, before a new sequence starts after the last one ended, failed or was cancelled.
    virtual void reset() { }
    // Still able to recognise (those that wait for this one to fail keep waiting).
    virtual bool isPending() const { return m_state == State::possible && m_tracking; }
    // Whether this recogniser takes touch input (pinch) rather than the mouse.
    virtual bool wantsTouchInput() const { return false; }
    static double clockNow();

    // Moves the state; begin/recognise go through the delegate and the arbitration with other recognisers.
    void setState(State state);
    QPointF m_location; // global
    int m_touchCount = 0;

private:
    friend class View;
    friend class GestureDispatcher;
    void attach(View* view);
    void fire();
    bool mayBegin();
    void applyState(State state);
    void requiredFailed();
    void requiredRecognized();

    QPointer<View> m_view;
    State m_state = State::possible;
    bool m_enabled = true;
    bool m_cancelsTouches = true;
    bool m_simultaneousAll = false;
    bool m_tracking = false;
    bool m_waitingForFailure = false;
    State m_pendingState = State::possible;
    platform::DelegateRef<GestureRecognizerDelegate> m_delegate;
    QList<Action> m_actions;
    QList<QPointer<GestureRecognizer>> m_requiredToFail;
};

} // namespace platform
