#include "platform/ui/FocusRing.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

FocusRing::FocusRing(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

FocusRing* FocusRing::of(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* ring = window->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
        return ring;
    return new FocusRing(window);
}

bool FocusRing::showsAround(const QWidget* control)
{
    if (!control)
        return false;
    auto* ring = control->window()->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
    return ring && ring->isVisible() && ring->m_control == control;
}

void FocusRing::follow(QWidget* control, const QRect& clip, const QRect& part)
{
    m_control = control;
    if (!control || control->window() != parentWidget()) {
        hide();
        return;
    }
    const QRect around = (part.isEmpty() ? QRect(control->mapTo(parentWidget(), QPoint(0, 0)), control->size())
                                         : part.translated(control->mapTo(parentWidget(), QPoint(0, 0))))
                             .adjusted(-outset, -outset, outset, outset);
    const QRect shown = around & clip;
    if (shown.isEmpty()) {
        hide();
        return;
    }
    m_ringRect = around.translated(-shown.topLeft());
    if (geometry() != shown)
        setGeometry(shown);
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect outer = m_ringRect;
    const QRect inner = outer.adjusted(bandWidth, bandWidth, -bandWidth, -bandWidth);
    const QRect hole = inner.adjusted(bandWidth, bandWidth, -bandWidth, -bandWidth);
    QPainterPath outerBand;
    outerBand.addRect(outer);
    outerBand.addRect(inner);
    QPainterPath innerBand;
    innerBand.addRect(inner);
    innerBand.addRect(hole);
    painter.fillPath(outerBand, outerColor());
    painter.fillPath(innerBand, innerColor());
}

} // namespace platform
