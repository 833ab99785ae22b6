/*
 * Decides touches for the four container classes through one shared test, which asks the children
 * instead of the container's own bounds. Without a child that claims the point the answer is
 * false, and the touch passes on.
 */
#include "Veltmoor/Views/Misc/ButtonPanel.h"

bool TouchThrough::claims(const platform::View* container, const QPointF& point, QEvent* event, bool visibleOnly)
{
    for (platform::View* child : container->subviewViews()) {
        if (visibleOnly && (child->isHiddenView() || !(child->alpha() > 0)))
            continue;
        if (!child->isUserInteractionEnabled())
            continue;
        // Each child is asked in its own coordinates through its virtual pointInside(), so a
        // nested panel lets touches through its gaps too.
        const QPointF local = container->convertPoint(point, child);
        if (child->pointInside(local, event))
            return true;
    }
    return false;
}

bool TransparentStackView::pointInside(const QPointF& point, QEvent* event) const
{
    return TouchThrough::claims(this, point, event, true);
}

bool TransparentButtonView::pointInside(const QPointF& point, QEvent* event) const
{
    return TouchThrough::claims(this, point, event, true);
}

bool ButtonPanel::pointInside(const QPointF& point, QEvent* event) const
{
    return TouchThrough::claims(this, point, event, false);
}

bool ButtonPanelStack::pointInside(const QPointF& point, QEvent* event) const
{
    return TouchThrough::claims(this, point, event, false);
}
