#include "platform/ui/RestingGeometry.h"

#include "platform/ui/View.h"

namespace platform {

QPointF restingPosition(const QWidget* widget, const QWidget* ancestor)
{
    if (!widget || !ancestor)
        return {};
    QPointF origin;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return origin;
        if (w->isWindow())
            break;
        // A view's frame is its target while an animation moves it; other widgets stand where they are.
        const auto* view = qobject_cast<const View*>(w);
        origin += view ? view->frame().topLeft() : QPointF(w->pos());
    }
    return QPointF(widget->mapTo(ancestor, QPoint(0, 0)));
}

} // namespace platform
