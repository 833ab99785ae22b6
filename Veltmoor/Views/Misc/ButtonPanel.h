#pragma once

#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

// Containers that let touches on their empty area through to whatever lies behind them, while
// their children (buttons above all) still take theirs: a row of buttons can lie over a map or a
// list and keep the background usable. Layouts make them by class name.
namespace TouchThrough {
// Whether a child of `container` claims `point` (in the container's coordinates). With
// `visibleOnly`, hidden and fully transparent children are skipped; children that take no touches
// always are.
bool claims(const platform::View* container, const QPointF& point, QEvent* event, bool visibleOnly);
} // namespace TouchThrough

// A stack view that claims a touch only on a visible, interactive child.
class TransparentStackView : public platform::StackView
{
    Q_OBJECT
public:
    using platform::StackView::StackView;
    bool pointInside(const QPointF& point, QEvent* event = nullptr) const override;
};

// A plain view that claims a touch only on a visible, interactive child.
class TransparentButtonView : public platform::View
{
    Q_OBJECT
public:
    using platform::View::View;
    bool pointInside(const QPointF& point, QEvent* event = nullptr) const override;
};

// A plain view that claims a touch on any interactive child, hidden or transparent ones included.
class ButtonPanel : public platform::View
{
    Q_OBJECT
public:
    using platform::View::View;
    bool pointInside(const QPointF& point, QEvent* event = nullptr) const override;
};

// A stack view that claims a touch on any interactive child, hidden or transparent ones included.
class ButtonPanelStack : public platform::StackView
{
    Q_OBJECT
public:
    using platform::StackView::StackView;
    bool pointInside(const QPointF& point, QEvent* event = nullptr) const override;
};
