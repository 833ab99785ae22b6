#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/Control.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace platform {

// Watches the application's input and hands each press, move and release to the recognisers of the view under
// it and of that view's ancestors. One event reaches several widgets while Qt propagates it; a signature of
// the event keeps each one from being counted twice.
class GestureDispatcher : public QObject
{
public:
    static constexpr const char* viewsOwnHandling = "platformViewsOwnHandling";

    static GestureDispatcher& shared()
    {
        static GestureDispatcher* d = [] {
            auto* x = new GestureDispatcher;
            qApp->installEventFilter(x);
            return x;
        }();
        return *d;
    }

    QList<QPointer<GestureRecognizer>> all;
    QList<QPointer<GestureRecognizer>> active; // the recognisers of the current sequence
    QPointer<QWidget> target;
    bool pressing = false; // a press was taken and its release has not come
    bool targetWasShown = false;
    bool swallowing = false;
    bool synthesizing = false;
    bool droppingPress = false;
    bool droppingTouch = false;

    void add(GestureRecognizer* r)
    {
        if (!all.contains(r))
            all << r;
    }
    void remove(GestureRecognizer* r)
    {
        all.removeAll(r);
        active.removeAll(r);
    }

    static bool simultaneous(GestureRecognizer* a, GestureRecognizer* b)
    {
        if (a->m_simultaneousAll || b->m_simultaneousAll)
            return true;
        if (a->delegate() && a->delegate()->shouldRecognizeSimultaneously(a, b))
            return true;
        return b->delegate() && b->delegate()->shouldRecognizeSimultaneously(b, a);
    }

    bool canBegin(GestureRecognizer* r)
    {
        for (const auto& o : active) {
            if (!o || o == r)
                continue;
            bool inProgress
                = o->state() == GestureRecognizer::State::began || o->state() == GestureRecognizer::State::changed;
            if (inProgress && !simultaneous(r, o))
                return false; // the first to begin keeps the touches
        }
        return true;
    }

    void recognized(GestureRecognizer* r)
    {
        for (const auto& o : QList(active)) {
            if (o && o != r && o->state() == GestureRecognizer::State::possible && !simultaneous(r, o))
                o->applyState(GestureRecognizer::State::failed);
        }
        for (const auto& o : QList(all)) {
            if (o && o->m_waitingForFailure && o->m_requiredToFail.contains(r))
                o->requiredRecognized();
        }
        if (r->cancelsTouchesInView() && r->state() == GestureRecognizer::State::began)
            cancelTarget();
    }

    void failed(GestureRecognizer* r)
    {
        for (const auto& o : QList(all)) {
            if (o && o->m_waitingForFailure && o->m_requiredToFail.contains(r))
                o->requiredFailed();
        }
    }

    // The widget under the touch stops seeing it: a release far outside ends its press without a click.
    void cancelTarget()
    {
        if (swallowing)
            return;
        swallowing = true;
        if (!target)
            return;
        synthesizing = true;
        QPointF far(-100000, -100000);
        QMouseEvent release(
            QEvent::MouseButtonRelease, far, target->mapToGlobal(far), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        synthesizing = false;
    }

    // A recogniser that stands for the view's own handling of its touches (a table's or a collection's
    // selection, marked with this property by the view): the other recognisers of the same view see each
    // touch first, so one the app attached to the view takes the tap before the view's own handling does,
    // as touches a recogniser takes never reach the view.
    static bool isViewsOwnHandling(const GestureRecognizer* r) { return r->property(viewsOwnHandling).toBool(); }

    // The innermost control under a press that would act on it: enabled, visible and taking touches. Text
    // fields and views follow the rule for text input above (only one that can edit keeps the tap).
    static QWidget* enabledControlAt(QWidget* widget)
    {
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (dynamic_cast<TextInput*>(w))
                return nullptr;
            if (auto* control = qobject_cast<Control*>(w))
                return control->isEnabled() && control->isVisible() && control->isUserInteractionEnabled() ? w : nullptr;
            if (w->isWindow())
                break;
        }
        return nullptr;
    }

    QList<GestureRecognizer*> chainFor(QWidget* w, bool touch)
    {
        QList<GestureRecognizer*> out;
        for (; w; w = w->parentWidget()) {
            if (auto* v = qobject_cast<View*>(w)) {
                if (!v->isVisible() || !v->isUserInteractionEnabled())
                    continue;
                QList<GestureRecognizer*> own;
                for (GestureRecognizer* r : v->gestureRecognizers()) {
                    if (r->isEnabled() && r->wantsTouchInput() == touch)
                        (isViewsOwnHandling(r) ? own : out) << r;
                }
                out << own;
            }
            if (w->isWindow())
                break;
        }
        return out;
    }

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (synthesizing || !obj->isWidgetType())
            return false;
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return mouse(static_cast<QWidget*>(obj), static_cast<QMouseEvent*>(ev));
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return touch(static_cast<QWidget*>(obj), static_cast<QTouchEvent*>(ev));
        case QEvent::Wheel:
            return wheel(static_cast<QWidget*>(obj), static_cast<QWheelEvent*>(ev));
        case QEvent::NativeGesture:
            return nativeGesture(static_cast<QWidget*>(obj), static_cast<QNativeGestureEvent*>(ev));
        default:
            return false;
        }
    }

    struct Signature
    {
        int type = 0;
        quint64 timestamp = 0;
        QPointF global;
        int buttons = 0;
        bool operator==(const Signature&) const = default;
    };
    Signature last;
    QPointer<QWidget> lastReceiver;

    // Qt hands an event it propagates to each parent in turn: the same event at a parent of the widget that had
    // it last (or after that widget went). The same input handed on to a widget elsewhere (a pass-through
    // window's press, given to the view below with the display's time) is that widget's own.
    bool seen(QWidget* w, QEvent* ev, quint64 timestamp, const QPointF& global, int buttons)
    {
        Signature s { int(ev->type()), timestamp, global, buttons };
        const bool propagated
            = s == last && (!lastReceiver || w == lastReceiver || w->isAncestorOf(lastReceiver));
        last = s;
        lastReceiver = w;
        return propagated;
    }

    static double stamp(quint64 ts) { return ts ? double(ts) : GestureRecognizer::clockNow(); }

    bool mouse(QWidget* w, QMouseEvent* me)
    {
        if (me->button() != Qt::LeftButton && me->type() != QEvent::MouseMove)
            return false;
        // A press on a screen that is sliding in or out is dropped with the rest of its sequence.
        if (me->type() == QEvent::MouseButtonPress || me->type() == QEvent::MouseButtonDblClick)
            droppingPress = transitionTiming::isSliding(w);
        if (droppingPress) {
            if (me->type() == QEvent::MouseButtonRelease)
                droppingPress = false;
            return true;
        }
        if (seen(w, me, me->timestamp(), me->globalPosition(), int(me->buttons())))
            return swallowing && me->type() != QEvent::MouseButtonPress;
        GestureRecognizer::Touch t { me->globalPosition(), stamp(me->timestamp()), 1, { me->globalPosition() } };
        switch (me->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            swallowing = false;
            target = w;
            pressing = true;
            targetWasShown = w->isVisible();
            active.clear();
            // A tap on a text field or text view is the input's own: it begins editing there, and a tap
            // recognizer of a view around it (a background tap that ends editing, a row's selection) must not
            // take the same tap, or the field would stop editing the moment it was clicked.
            QWidget* input = TextInput::editableInputAt(w);
            // A tap on a control (a button, a switch, a segment) is the control's own: a tap recognizer of a view
            // around it (a row's selection, a row's or a section's tap) does not act on the same tap as well.
            QWidget* control = enabledControlAt(w);
            for (GestureRecognizer* r : chainFor(w, false)) {
                if (input && qobject_cast<TapGestureRecognizer*>(r) && r->view() != input
                    && r->view()->isAncestorOf(input))
                    continue;
                if (control && qobject_cast<TapGestureRecognizer*>(r) && r->view() != control
                    && r->view()->isAncestorOf(control))
                    continue;
                if (r->delegate() && r->view()
                    && !r->delegate()->shouldReceiveTouch(r, r->view()->mapFromGlobal(t.global)))
                    continue;
                active << r;
            }
            for (const auto& r : QList(active)) {
                if (r)
                    r->touchesBegan(t);
            }
            return false;
        }
        case QEvent::MouseMove:
            if (!(me->buttons() & Qt::LeftButton))
                return false;
            for (const auto& r : QList(active)) {
                if (r)
                    r->touchesMoved(t);
            }
            return swallowing;
        case QEvent::MouseButtonRelease: {
            const bool wasPressing = std::exchange(pressing, false);
            if (wasPressing && pressWentAway()) {
                endPressOnAScreenThatWent(t);
                return true;
            }
            for (const auto& r : QList(active)) {
                if (r)
                    r->touchesEnded(t);
            }
            active.clear();
            bool swallow = swallowing;
            swallowing = false;
            return swallow;
        }
        default:
            return false;
        }
    }

    // The view the press went to has gone since: deleted, hidden, or its screen began to slide away (a pop or
    // a dismissal that came while the finger was down). The tap was meant for that screen; what now stands
    // under the pointer, the next screen's button at the same place, must not take its release.
    bool pressWentAway() const
    {
        return !target || (targetWasShown && !target->isVisible()) || transitionTiming::isSliding(target);
    }

    // Ends such a press without a tap: a gesture already under way (a drag, a long press) ends as it would,
    // a tap not yet recognised is cancelled, and the view that had the press sees it end far outside it.
    void endPressOnAScreenThatWent(const GestureRecognizer::Touch& t)
    {
        for (const auto& r : QList(active)) {
            if (!r)
                continue;
            if (r->state() == GestureRecognizer::State::began || r->state() == GestureRecognizer::State::changed)
                r->touchesEnded(t);
            else
                r->touchesCancelled();
        }
        active.clear();
        cancelTarget();
        swallowing = false;
    }

    QList<QPointer<GestureRecognizer>> touchActive;

    bool touch(QWidget* w, QTouchEvent* te)
    {
        if (te->points().isEmpty() && te->type() != QEvent::TouchCancel)
            return false;
        QPointF centroid;
        QList<QPointF> points;
        for (const auto& p : te->points()) {
            if (p.state() == QEventPoint::Released && te->type() != QEvent::TouchEnd)
                continue;
            points << p.globalPosition();
            centroid += p.globalPosition();
        }
        if (!points.isEmpty())
            centroid /= points.size();
        if (seen(w, te, te->timestamp(), centroid, int(points.size())))
            return false;
        GestureRecognizer::Touch t { centroid, stamp(te->timestamp()), int(points.size()), points };
        // A touch on a screen that is sliding in or out is dropped with the rest of its sequence.
        if (te->type() == QEvent::TouchBegin)
            droppingTouch = transitionTiming::isSliding(w);
        if (droppingTouch) {
            if (te->type() == QEvent::TouchEnd || te->type() == QEvent::TouchCancel)
                droppingTouch = false;
            te->accept();
            return true;
        }
        if (te->type() == QEvent::TouchBegin) {
            touchActive.clear();
            for (GestureRecognizer* r : chainFor(w, true))
                touchActive << r;
            for (const auto& r : QList(touchActive)) {
                if (r)
                    r->touchesBegan(t);
            }
            // Taken here, or Qt would give the rest of the sequence to no one.
            if (touchActive.isEmpty())
                return false;
            te->accept();
            return true;
        }
        const bool handled = !touchActive.isEmpty();
        for (const auto& r : QList(touchActive)) {
            if (!r)
                continue;
            if (te->type() == QEvent::TouchUpdate)
                r->touchesMoved(t);
            else if (te->type() == QEvent::TouchEnd)
                r->touchesEnded(t);
            else
                r->touchesCancelled();
        }
        if (te->type() == QEvent::TouchEnd || te->type() == QEvent::TouchCancel)
            touchActive.clear();
        if (handled)
            te->accept();
        return handled;
    }

    bool wheel(QWidget* w, QWheelEvent* we)
    {
        if (!(we->modifiers() & Qt::ControlModifier) || we->angleDelta().y() == 0)
            return false;
        QList<GestureRecognizer*> chain = chainFor(w, true);
        if (chain.isEmpty())
            return false;
        // One notch (120) zooms by 10 %.
        qreal factor = std::pow(1.1, we->angleDelta().y() / 120.0);
        for (GestureRecognizer* r : chain)
            r->zoomStep(factor, we->globalPosition());
        return true;
    }

    bool nativeGesture(QWidget* w, QNativeGestureEvent* ne)
    {
        if (ne->gestureType() != Qt::ZoomNativeGesture)
            return false;
        QList<GestureRecognizer*> chain = chainFor(w, true);
        for (GestureRecognizer* r : chain)
            r->zoomStep(1.0 + ne->value(), ne->globalPosition());
        return !chain.isEmpty();
    }
};

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        m_actions << std::move(action);
}

GestureRecognizer::~GestureRecognizer()
{
    GestureDispatcher::shared().remove(this);
}

double GestureRecognizer::clockNow()
{
    return AnimationClock::now();
}

void GestureRecognizer::addTarget(Action action)
{
    if (action)
        m_actions << std::move(action);
}

void GestureRecognizer::removeAllTargets()
{
    m_actions.clear();
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!enabled && m_tracking)
        touchesCancelled();
}

void GestureRecognizer::requireToFail(GestureRecognizer* other)
{
    if (other && other != this && !m_requiredToFail.contains(other))
        m_requiredToFail << other;
}

void GestureRecognizer::attach(View* view)
{
    m_view = view;
    if (view) {
        GestureDispatcher::shared().add(this);
        if (wantsTouchInput())
            view->setAttribute(Qt::WA_AcceptTouchEvents);
    } else {
        GestureDispatcher::shared().remove(this);
    }
}

QPointF GestureRecognizer::location(const QWidget* view) const
{
    const QWidget* v = view ? view : m_view.data();
    if (!v)
        return m_location;
    return v->mapFromGlobal(m_location);
}

void GestureRecognizer::touchesBegan(const Touch& touch)
{
    if (!m_enabled)
        return;
    if (m_state != State::possible && !m_waitingForFailure) {
        m_state = State::possible;
        reset();
    }
    m_tracking = true;
    m_location = touch.global;
    m_touchCount = touch.touchCount;
    began(touch);
}

void GestureRecognizer::touchesMoved(const Touch& touch)
{
    if (!m_tracking || m_state == State::failed || m_state == State::cancelled)
        return;
    m_location = touch.global;
    m_touchCount = touch.touchCount;
    moved(touch);
}

void GestureRecognizer::touchesEnded(const Touch& touch)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_state == State::failed || m_state == State::cancelled)
        return;
    m_location = touch.global;
    ended(touch);
}

void GestureRecognizer::touchesCancelled()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    cancelled();
}

void GestureRecognizer::zoomStep(qreal, const QPointF&) { }

void GestureRecognizer::cancelled()
{
    if (m_state == State::began || m_state == State::changed)
        setState(State::cancelled);
    else if (m_state == State::possible)
        setState(State::failed);
}

bool GestureRecognizer::mayBegin()
{
    if (m_delegate && !m_delegate->gestureRecognizerShouldBegin(this))
        return false;
    return GestureDispatcher::shared().canBegin(this);
}

void GestureRecognizer::setState(State state)
{
    const bool starting = state == State::began || (state == State::ended && m_state == State::possible);
    if (starting) {
        if (!mayBegin()) {
            applyState(State::failed);
            return;
        }
        for (const auto& other : m_requiredToFail) {
            if (other && other->isPending()) {
                m_waitingForFailure = true;
                m_pendingState = state;
                return;
            }
        }
    }
    applyState(state);
}

void GestureRecognizer::applyState(State state)
{
    const State before = m_state;
    m_state = state;
    m_waitingForFailure = false;
    QPointer<GestureRecognizer> self(this);
    Q_EMIT stateChanged(state);
    if (!self)
        return;
    if (state == State::failed) {
        GestureDispatcher::shared().failed(this);
        if (self && before == State::possible)
            reset();
        return;
    }
    if (state == State::began || (state == State::ended && before == State::possible))
        GestureDispatcher::shared().recognized(this);
    if (self && state != State::possible)
        fire();
}

void GestureRecognizer::requiredFailed()
{
    for (const auto& other : m_requiredToFail) {
        if (other && other->isPending())
            return;
    }
    applyState(m_pendingState);
}

void GestureRecognizer::requiredRecognized()
{
    applyState(State::failed);
}

void GestureRecognizer::fire()
{
    QPointer<GestureRecognizer> self(this);
    const auto actions = m_actions;
    for (const auto& a : actions) {
        if (!self)
            return;
        a(*this);
    }
}

} // namespace platform
