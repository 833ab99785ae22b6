/*
 * Paints a dimmed layer over a window and holds one tour step on it: the body, its optional arrow
 * and the link from the body's next control to the caller's callback. setStep takes the views in
 * and ends in placeStep, which gets their frames from CoachMarkPlacement; the event filter on the
 * window runs the same placement again after a resize. Clearing a step cuts the control's target
 * first, then forgets the interface pointers, then deletes the widgets.
 */
#include "platform/ui/CoachMarksOverlayView.h"

#include "platform/ui/Control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

CoachMarksOverlayView::CoachMarksOverlayView(View* window)
    : View(window)
{
    setObjectName(QStringLiteral("CoachMarksOverlay"));
    setFrame(QRectF(QPointF(0, 0), QSizeF(window->size())));
    window->installEventFilter(this);
}

CoachMarksOverlayView::~CoachMarksOverlayView()
{
    clearStepTargets();
}

void CoachMarksOverlayView::setOverlayColor(const QColor& color)
{
    m_color = color;
    update();
}

void CoachMarksOverlayView::setCutout(const std::optional<QPainterPath>& path)
{
    m_cutout = path;
    update();
}

void CoachMarksOverlayView::clearStepTargets()
{
    // The control sits in a QPointer, so one already destroyed reads as null and is skipped; 0
    // stands for no target added.
    if (m_nextControl && m_nextTarget)
        m_nextControl->removeTarget(m_nextTarget);
    m_nextControl = nullptr;
    m_nextTarget = 0;
}

void CoachMarksOverlayView::clearStep()
{
    clearStepTargets();
    // Unlike the QPointers, these do not clear themselves, so they are nulled before the views go;
    // a highlightArrow call during the deletion then does nothing.
    m_bodyInterface = nullptr;
    m_arrowInterface = nullptr;
    if (m_body)
        delete m_body.data();
    if (m_arrow)
        delete m_arrow.data();
}

void CoachMarksOverlayView::setStep(const CoachMarkViews& views, const CoachMark& mark, std::function<void()> next)
{
    clearStep();
    m_mark = mark;
    m_bodyInterface = views.body;
    m_arrowInterface = views.arrow;
    if (views.body) {
        m_body = views.body->bodyView();
        views.body->setHighlightArrowDelegate(this);
        if (m_body)
            addSubview(m_body);
        if (Control* control = views.body->nextControl()) {
            m_nextControl = control;
            m_nextTarget = control->addTarget(ControlEvent::touchUpInside, [next](Control*) {
                if (next)
                    next();
            }, this);
        }
    }
    // An arrow needs a body to stand against and a mark to point at.
    if (views.arrow) {
        View* arrow = views.arrow->arrowView();
        if (m_body && mark.anchorPoint()) {
            m_arrow = arrow;
            addSubview(arrow);
        } else {
            m_arrowInterface = nullptr;
            // The arrow came with the step, so one that cannot be shown is deleted here, or it
            // would be left without an owner.
            delete arrow;
        }
    }
    placeStep();
}

void CoachMarksOverlayView::placeStep()
{
    if (!m_body)
        return;
    QPointer<View> body = m_body;
    const auto heightForWidth = [body](double width) {
        return body ? body->sizeThatFits(QSizeF(width, 0)).height() : 0.0;
    };
    const std::optional<QSizeF> arrowSize
        = m_arrow ? std::optional<QSizeF>(QSizeF(m_arrow->frame().size())) : std::nullopt;
    const CoachMarkPlacement placement = CoachMarkPlacement::place(m_mark, size(), heightForWidth, arrowSize);
    m_body->setFrame(placement.body);
    m_body->layoutIfNeeded();
    if (m_arrow && placement.arrow)
        m_arrow->setFrame(*placement.arrow);
}

void CoachMarksOverlayView::highlightArrow(bool highlighted)
{
    if (m_arrowInterface)
        m_arrowInterface->setHighlighted(highlighted);
}

void CoachMarksOverlayView::draw(QPainter& painter, const QRectF&)
{
    QPainterPath dimmed;
    dimmed.addRect(QRectF(rect()));
    // QRectF::isEmpty also holds for a flat path, so a cut-out of 40 by 0 leaves the whole window
    // dimmed.
    if (m_cutout && !m_cutout->boundingRect().isEmpty())
        dimmed = dimmed.subtracted(*m_cutout);
    painter.fillPath(dimmed, m_color);
}

void CoachMarksOverlayView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void CoachMarksOverlayView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()) && m_onTap) {
        // A copy is called, because the callback may replace m_onTap or end the tour while it is
        // still running.
        auto onTap = m_onTap;
        onTap();
    }
}

bool CoachMarksOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends Resize once the widget has its new geometry, so the parent's size read here is the
    // new one.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setFrame(QRectF(QPointF(0, 0), QSizeF(parentWidget()->size())));
        placeStep();
        raise();
    }
    return View::eventFilter(watched, event);
}

} // namespace platform
