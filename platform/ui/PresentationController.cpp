#include "platform/ui/PresentationController.h"

#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/View.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

void TransitionContext::completeTransition(bool completed)
{
    if (m_completed)
        return;
    m_completed = true;
    // Completing may release the last reference to this context; run the completion from locals so that
    // neither it nor the context goes while it runs.
    const auto keep = std::move(m_keepUntilCompleted);
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(completed);
}

// The view that holds a presentation; it lays the presented view out through its controller.
class PresentationContainerView : public View
{
public:
    PresentationContainerView(PresentationController* controller, QWidget* parent)
        : View(parent)
        , m_controller(controller)
    {
    }
    PresentationController* controller() const { return m_controller; }

protected:
    void layoutSubviews() override
    {
        if (m_controller)
            m_controller->layoutContainer();
    }

private:
    QPointer<PresentationController> m_controller;
};

namespace {
// Behind the presented view: dims what lies below and catches taps outside.
class DimmingView : public View
{
public:
    DimmingView(std::function<void()> tapped, QWidget* parent)
        : View(parent)
        , m_tapped(std::move(tapped))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};
} // namespace

PresentationController::PresentationController(ViewController* presented, ViewController* presenting)
    : m_presented(presented)
    , m_presenting(presenting)
{
    if (presented)
        m_style = presented->modalPresentationStyle();
}

PresentationController::~PresentationController()
{
    if (m_presented && m_presented->viewIfLoaded() && m_container
        && m_presented->viewIfLoaded()->parentWidget() == m_container.data()) {
        View* view = m_presented->viewIfLoaded();
        view->hide();
        view->setParent(nullptr);
    }
    delete m_container.data();
}

bool PresentationController::shouldRemovePresentersView() const
{
    return m_style == ModalPresentationStyle::fullScreen;
}

QRectF PresentationController::frameOfPresentedViewInContainerView() const
{
    const QRectF bounds
        = m_container ? m_container->bounds() : (m_host ? QRectF(QPointF(0, 0), QSizeF(m_host->size())) : QRectF());
    const QSizeF preferred = m_presented ? m_presented->preferredContentSize() : QSizeF();
    switch (m_style) {
    case ModalPresentationStyle::formSheet: {
        QSizeF size = preferred.isValid() && !preferred.isEmpty() ? preferred : formSheetSize();
        size = size.boundedTo(bounds.size());
        return QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2, size.width(),
            size.height());
    }
    case ModalPresentationStyle::popover: {
        QSizeF size = preferred.isValid() && !preferred.isEmpty() ? preferred : QSizeF(320, 480);
        const double margin = 8;
        size = size.boundedTo(bounds.size() - QSizeF(2 * margin, 2 * margin));
        const PopoverOptions& options = m_presented->popoverOptions();
        QRectF anchor(bounds.center(), QSizeF(0, 0));
        QWidget* source = options.sourceView ? options.sourceView.data()
            : m_presenting                   ? m_presenting->viewIfLoaded()
                                             : nullptr;
        if (source && m_container) {
            const QRectF rect
                = options.sourceRect.isEmpty() ? QRectF(QPointF(0, 0), QSizeF(source->size())) : options.sourceRect;
            const QPoint topLeft = source->mapTo(source->window(), rect.topLeft().toPoint());
            const QPoint origin = m_container->mapTo(m_container->window(), QPoint(0, 0));
            anchor = QRectF(QPointF(topLeft - origin), rect.size());
        }
        const double arrow = 13;
        double x = anchor.center().x() - size.width() / 2;
        double y;
        const int arrows = options.permittedArrowDirections;
        if (arrows == PopoverArrowDirection::none) {
            y = anchor.center().y() - size.height() / 2;
        } else if ((arrows & PopoverArrowDirection::up)
            && anchor.bottom() + arrow + size.height() <= bounds.bottom() - margin) {
            y = anchor.bottom() + arrow; // below the source, pointing up at it
        } else if (arrows & PopoverArrowDirection::down) {
            y = anchor.top() - arrow - size.height();
        } else {
            y = anchor.bottom() + arrow;
        }
        x = std::clamp(
            x, bounds.left() + margin, std::max(bounds.left() + margin, bounds.right() - margin - size.width()));
        y = std::clamp(
            y, bounds.top() + margin, std::max(bounds.top() + margin, bounds.bottom() - margin - size.height()));
        return QRectF(QPointF(x, y), size);
    }
    default:
        return bounds;
    }
}

void PresentationController::install(QWidget* host)
{
    static quint64 installs = 0;
    m_installOrder = ++installs;
    m_host = host;
    auto* container = new PresentationContainerView(this, host);
    m_container = container;
    container->setFrame(QRectF(QPointF(0, 0), QSizeF(host->size())));
    container->raise();
    container->show();
    host->installEventFilter(this);

    if (m_dims || m_dismissOnOutsideTap) {
        QPointer<PresentationController> self(this);
        auto* dimming = new DimmingView(
            [self] {
                if (self)
                    self->outsideTap();
            },
            container);
        dimming->setBackgroundColor(m_dims ? m_dimmingColor : QColor(Qt::transparent));
        dimming->setFrame(container->bounds());
        dimming->show();
        m_dimming = dimming;
    }
    if (!m_presented)
        return;
    View* view = m_presented->view();
    view->setParent(container);
    view->setAlpha(1.0);
    view->setFrame(frameOfPresentedViewInContainerView());
    if (m_style == ModalPresentationStyle::formSheet) {
        view->setCornerRadius(10);
        view->setClipsToBounds(true);
    } else if (m_style == ModalPresentationStyle::popover) {
        view->setCornerRadius(13);
        view->setClipsToBounds(true);
    }
    view->show();
    view->raise();
}

bool PresentationController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_container)
        m_container->setFrame(QRectF(QPointF(0, 0), QSizeF(m_host->size())));
    if (watched == m_host && event->type() == QEvent::ChildAdded && m_container)
        raiseContainers();
    return QObject::eventFilter(watched, event);
}

void PresentationController::raiseContainers()
{
    // Every presentation on the host hears of the new view, the latest first: each raising only its own
    // container would leave the earliest on top, over the screens presented from it (an alert's coming put the
    // contact list back over the groups screen presented from it, and over the rename prompt on that).
    if (!m_host)
        return;
    QList<PresentationContainerView*> containers;
    for (QObject* child : m_host->children()) {
        auto* container = dynamic_cast<PresentationContainerView*>(child);
        if (container && container->controller())
            containers.append(container);
    }
    std::stable_sort(containers.begin(), containers.end(), [](PresentationContainerView* a, PresentationContainerView* b) {
        return a->controller()->m_installOrder < b->controller()->m_installOrder;
    });
    for (PresentationContainerView* container : std::as_const(containers))
        container->raise();
}

void PresentationController::layoutContainer()
{
    if (!m_container)
        return;
    containerViewWillLayoutSubviews();
    if (m_dimming)
        m_dimming->setFrame(m_container->bounds());
    if (!m_transitioning && m_presented && m_presented->viewIfLoaded()
        && m_presented->viewIfLoaded()->parentWidget() == m_container.data())
        m_presented->viewIfLoaded()->setFrame(frameOfPresentedViewInContainerView());
    containerViewDidLayoutSubviews();
    updateCovering();
}

void PresentationController::updateCovering()
{
    if (!m_container)
        return;
    bool covers = false;
    if (m_presentedAtRest && !m_transitioning && shouldRemovePresentersView() && m_presented) {
        const View* view = m_presented->viewIfLoaded();
        covers = view && view->parentWidget() == m_container.data() && !view->isHidden()
            && view->geometry() == m_container->rect() && view->alpha() >= 1 && view->cornerRadius() <= 0
            && view->backgroundColor().isValid() && view->backgroundColor().alpha() == 255;
    }
    // Qt paints nothing of the siblings below an opaque widget where it stands.
    if (m_container->testAttribute(Qt::WA_OpaquePaintEvent) != covers) {
        m_container->setAttribute(Qt::WA_OpaquePaintEvent, covers);
        m_container->update();
    }
}

void PresentationController::setNeedsLayout()
{
    if (m_container)
        m_container->setNeedsLayout();
}

void PresentationController::outsideTap()
{
    if (!m_dismissOnOutsideTap || !m_presented || !m_presenting || m_transitioning)
        return;
    const PopoverOptions& options = m_presented->popoverOptions();
    if (m_style == ModalPresentationStyle::popover && options.shouldDismiss && !options.shouldDismiss())
        return;
    m_presenting->dismissPresented(true, {});
}

void PresentationController::animateAlongsideTransition(std::function<void(double)> step)
{
    if (step)
        m_alongside.append(std::move(step));
}

void PresentationController::run(
    bool presenting, bool animated, AnimatedTransitioning* animator, std::function<void()> done)
{
    m_transitioning = true;
    m_presentedAtRest = false;
    updateCovering();
    if (m_dimming && m_dims) {
        QPointer<View> dimming = m_dimming;
        m_alongside.prepend([dimming, presenting](double progress) {
            if (dimming)
                dimming->setAlpha(presenting ? progress : 1.0 - progress);
        });
    }
    auto context = std::make_shared<TransitionContext>();
    context->m_container = m_container;
    context->m_from = presenting ? m_presenting.data() : m_presented.data();
    context->m_to = presenting ? m_presented.data() : m_presenting.data();
    context->m_presenting = presenting;
    context->m_animated = animated;
    context->m_presentedFrame = frameOfPresentedViewInContainerView();
    QPointer<PresentationController> self(this);
    // The completion must not hold the context: the built-in transition's animation holds it, and when that
    // animation is dropped (the presentation goes before it ends) the context goes with it, and with it the
    // caller's completion.
    // A dismissal begun while the presentation still runs is the transition in charge: the presentation's
    // end must not mark the container at rest nor clear its fading, or the screen fading out would take
    // presses as if it were gone (and a display driver waiting for the fade would click into it).
    const int serial = ++m_runSerial;
    context->m_done = [self, done, presenting, serial](bool) {
        if (self && self->m_runSerial == serial) {
            self->m_transitioning = false;
            transitionTiming::clearFading(self->m_container);
            self->m_presentedAtRest = presenting;
            self->m_alongside.clear();
            self->layoutContainer();
        }
        if (done)
            done();
    };

    double duration = animated ? defaultDuration : 0.0;
    if (animated && animator)
        duration = animator->transitionDuration(*context);
    else if (animated
        && (m_style == ModalPresentationStyle::popover
            || (m_presented && m_presented->modalTransitionStyle() == ModalTransitionStyle::crossDissolve)))
        duration = m_style == ModalPresentationStyle::popover ? 0.2 : 0.3;

    // Whatever the transition, the container's views (the dimming, the screen coming or going) show and
    // take presses while it runs.
    transitionTiming::markFading(m_container, duration);
    const QList<std::function<void(double)>> alongside = m_alongside;
    for (const auto& step : alongside)
        step(0.0);
    if (animated && animator) {
        transitionTiming::animate(
            duration, this,
            [alongside](double progress) {
                for (const auto& step : alongside)
                    step(progress);
            },
            nullptr);
        context->m_keepUntilCompleted = context;
        animator->animateTransition(*context);
        return;
    }

    // The built-in transitions: cover from the bottom, cross-dissolve, or a fade for popovers.
    QPointer<View> view = m_presented ? m_presented->viewIfLoaded() : nullptr;
    QPointer<View> container = m_container;
    const QRectF rest = context->m_presentedFrame;
    const bool dissolve = m_style == ModalPresentationStyle::popover
        || (m_presented && m_presented->modalTransitionStyle() == ModalTransitionStyle::crossDissolve);
    // The slide moves only where the view is drawn: its frame stays at rest, so everything laid out while it
    // slides (the navigation bar under the status bar, the safe area, a screen's first layout) is laid out for
    // where it will stand.
    auto step = [view, container, rest, dissolve, presenting, alongside](double progress) {
        const double shown = presenting ? progress : 1.0 - progress;
        if (view) {
            if (dissolve) {
                view->setAlpha(shown);
            } else {
                const double drop = container ? container->height() - rest.top() : rest.bottom();
                view->setPresentationValue(AnimatableProperty::frame, rest.translated(0, (1.0 - shown) * drop));
            }
        }
        for (const auto& along : alongside)
            along(progress);
    };
    if (duration > 0)
        step(0.0);
    if (!dissolve)
        transitionTiming::markSliding(view, duration);
    transitionTiming::animate(duration, this, step, [context, view, dissolve] {
        if (view && !dissolve) {
            view->clearPresentationValue(AnimatableProperty::frame);
            transitionTiming::clearSliding(view);
        }
        context->completeTransition(true);
    });
}

} // namespace platform
