#pragma once

#include "platform/ui/Appearance.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace platform {

// Events a control reports to its targets; combinable.
enum class ControlEvent : unsigned {
    touchDown = 1u << 0,
    touchDragInside = 1u << 1,
    touchDragOutside = 1u << 2,
    touchUpInside = 1u << 3,
    touchUpOutside = 1u << 4,
    touchCancel = 1u << 5,
    valueChanged = 1u << 6,
    primaryActionTriggered = 1u << 7,
    editingDidBegin = 1u << 8,
    editingChanged = 1u << 9,
    editingDidEnd = 1u << 10,
    editingDidEndOnExit = 1u << 11,
    allTouchEvents = 0x3f,
    allEditingEvents = 0xf00,
    allEvents = 0xfff,
};
inline ControlEvent operator|(ControlEvent a, ControlEvent b)
{
    return ControlEvent(unsigned(a) | unsigned(b));
}
inline bool hasEvent(ControlEvent set, ControlEvent e)
{
    return (unsigned(set) & unsigned(e)) != 0;
}

// A view that tracks presses and reports them, and value changes, to target actions. Its look follows its state:
// disabled (QWidget's enabled flag), highlighted while a press is held inside, and selected.
class Control : public View
{
    Q_OBJECT

public:
    using Action = std::function<void(Control*)>;
    using TargetId = quint64;

    explicit Control(QWidget* parent = nullptr);
    ~Control() override;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // disabled, else highlighted, else selected, else normal.
    ControlState state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // Runs `action` for each of `events`; with a `context`, the target goes when the context is destroyed.
    TargetId addTarget(ControlEvent events, Action action, QObject* context = nullptr);
    void removeTarget(TargetId id);
    // Removes every target listening for any of `events`.
    void removeTargets(ControlEvent events);
    int targetCount(ControlEvent events) const;
    // Calls the targets of each event in `events`, in the order they were added.
    void sendActions(ControlEvent events);

    // How far outside its bounds a held press still counts as inside.
    static constexpr double touchSlop = 70;

Q_SIGNALS:
    void actionsSent(unsigned events);
    void stateChanged();

protected:
    // Press tracking in the control's own coordinates. Return false from beginTracking to ignore the press.
    virtual bool beginTracking(const QPointF& point);
    virtual bool continueTracking(const QPointF& point);
    virtual void endTracking(const QPointF& point, bool inside);
    virtual void cancelTracking();
    virtual void stateDidChange() { update(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Target
    {
        TargetId id;
        ControlEvent events;
        Action action;
        QPointer<QObject> context;
        bool hasContext;
    };
    bool insideWithSlop(const QPointF& point) const;

    QList<Target> m_targets;
    TargetId m_nextId = 1;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_tracking = false;
    bool m_touchInside = false;
};

} // namespace platform
