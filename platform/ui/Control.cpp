/*
 * Turns mouse presses into control events and keeps the highlighted, selected and tracking flags.
 * A left press starts tracking, moves update whether the pointer still counts as inside, and a
 * release, hiding or disabling ends it; the virtual tracking hooks let a subclass follow along or
 * stop early. Events reach listeners through sendActions, which runs the matching targets and then
 * emits actionsSent. A target may delete the control, so the mouse handlers call sendActions as
 * their last step.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Accessibility.h"

#include <QMouseEvent>

namespace platform {

Control::Control(QWidget* parent)
    : View(parent)
{
}

Control::~Control() = default;

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    // Set before the hook and the signal, so that both already see the new value through state().
    m_highlighted = highlighted;
    stateDidChange();
    Q_EMIT stateChanged();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
    Q_EMIT stateChanged();
    Accessibility::selectedChanged(this, selected);
}

ControlState Control::state() const
{
    if (!isEnabled())
        return ControlState::disabled;
    if (m_highlighted)
        return ControlState::highlighted;
    if (m_selected)
        return ControlState::selected;
    return ControlState::normal;
}

Control::TargetId Control::addTarget(ControlEvent events, Action action, QObject* context)
{
    const TargetId id = m_nextId++;
    // The flag records that a context was given: once it is destroyed the QPointer is null, just
    // as for a target added without one.
    m_targets.append({ id, events, std::move(action), context, context != nullptr });
    return id;
}

void Control::removeTarget(TargetId id)
{
    m_targets.removeIf([id](const Target& t) { return t.id == id; });
}

void Control::removeTargets(ControlEvent events)
{
    // One shared event is enough to drop the whole target: one added for touchDown | valueChanged
    // goes with removeTargets(touchDown) and no longer hears valueChanged.
    m_targets.removeIf([events](const Target& t) { return (unsigned(t.events) & unsigned(events)) != 0; });
}

int Control::targetCount(ControlEvent events) const
{
    int count = 0;
    for (const Target& t : m_targets)
        if ((unsigned(t.events) & unsigned(events)) && (!t.hasContext || t.context))
            ++count;
    return count;
}

// Goes through the events from the lowest bit up, so touchUpInside targets run before
// primaryActionTriggered ones, and a target added for both runs twice on a release inside. The
// list is copied anew for each bit: a target added by an action is first heard at the next bit.
void Control::sendActions(ControlEvent events)
{
    // A control in a screen that is going (a press cancelled as its window hides in the teardown) has no
    // one left to tell: its targets are the screen's.
    if (View::hasScreenBegunToGo(this))
        return;
    QPointer<Control> self(this);
    for (unsigned bit = 1; bit <= unsigned(ControlEvent::allEvents); bit <<= 1) {
        if (!(unsigned(events) & bit))
            continue;
        // A target may add or remove targets, or delete the control: run a snapshot and stop when we are gone.
        const QList<Target> targets = m_targets;
        for (const Target& t : targets) {
            if (!(unsigned(t.events) & bit) || (t.hasContext && !t.context) || !t.action)
                continue;
            t.action(this);
            if (!self)
                return;
        }
    }
    Q_EMIT actionsSent(unsigned(events));
}

bool Control::insideWithSlop(const QPointF& point) const
{
    // With a slop of 70, a control 100 wide still counts x from -70 to 170 as inside.
    return bounds().adjusted(-touchSlop, -touchSlop, touchSlop, touchSlop).contains(point);
}

bool Control::beginTracking(const QPointF&)
{
    return true;
}

bool Control::continueTracking(const QPointF&)
{
    return true;
}

void Control::endTracking(const QPointF&, bool) { }

void Control::cancelTracking() { }

void Control::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF p = event->position();
    m_touchInside = true;
    // A refused press stays accepted but untracked, so the moves and release that follow are
    // ignored.
    if (!beginTracking(p)) {
        m_tracking = false;
        return;
    }
    m_tracking = true;
    setHighlighted(true);
    sendActions(ControlEvent::touchDown);
}

void Control::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF p = event->position();
    m_touchInside = insideWithSlop(p);
    setHighlighted(m_touchInside);
    if (!continueTracking(p)) {
        m_tracking = false;
        setHighlighted(false);
        return;
    }
    sendActions(m_touchInside ? ControlEvent::touchDragInside : ControlEvent::touchDragOutside);
}

void Control::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    QPointer<Control> self(this);
    const QPointF p = event->position();
    // Cleared before the hooks and targets run, so that hiding or disabling the control from one
    // of them does not cancel a press that has already ended.
    m_tracking = false;
    m_touchInside = insideWithSlop(p);
    setHighlighted(false);
    endTracking(p, m_touchInside);
    if (!self)
        return;
    if (m_touchInside)
        sendActions(ControlEvent::touchUpInside | ControlEvent::primaryActionTriggered);
    else
        sendActions(ControlEvent::touchUpOutside);
}

void Control::changeEvent(QEvent* event)
{
    View::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled() && m_tracking) {
            m_tracking = false;
            cancelTracking();
            // Written directly because the hook and signal below report the change; setHighlighted
            // would run both a second time.
            m_highlighted = false;
        }
        stateDidChange();
        Q_EMIT stateChanged();
    }
}

void Control::hideEvent(QHideEvent* event)
{
    View::hideEvent(event);
    if (m_tracking) {
        m_tracking = false;
        cancelTracking();
        setHighlighted(false);
        sendActions(ControlEvent::touchCancel);
    }
}

} // namespace platform
