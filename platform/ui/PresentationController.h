#pragma once

#include "platform/ui/ViewController.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

namespace platform {

class View;
class PresentationController;

// What a transition animator gets: the views, where they end up, and the call that ends it.
class TransitionContext
{
public:
    View* containerView() const { return m_container; }
    ViewController* fromViewController() const { return m_from; }
    ViewController* toViewController() const { return m_to; }
    // The presented screen, whichever way the transition goes.
    ViewController* presentedViewController() const { return m_presenting ? m_to : m_from; }
    bool isPresenting() const { return m_presenting; }
    bool isAnimated() const { return m_animated; }
    // Where the presented view rests while presented.
    QRectF presentedFrame() const { return m_presentedFrame; }
    // Must be called once when the animation has run (or given up).
    void completeTransition(bool completed);

private:
    friend class PresentationController;
    View* m_container = nullptr;
    ViewController* m_from = nullptr;
    ViewController* m_to = nullptr;
    bool m_presenting = true;
    bool m_animated = true;
    QRectF m_presentedFrame;
    std::function<void(bool)> m_done;
    bool m_completed = false;
    // A custom animator gets the context by reference and may complete it after it has returned, even
    // after the presentation has gone: the context then keeps itself until it is completed.
    std::shared_ptr<TransitionContext> m_keepUntilCompleted;
};

// A custom presentation or dismissal animation.
class AnimatedTransitioning
{
public:
    virtual ~AnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext& context) const = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
};

// Supplies the presentation controller and animators of a custom presentation. Returned
// animators are not owned; a returned presentation controller is owned by the presentation.
class TransitioningDelegate
{
public:
    virtual ~TransitioningDelegate() = default;
    virtual PresentationController* presentationController(ViewController* presented, ViewController* presenting)
    {
        Q_UNUSED(presented);
        Q_UNUSED(presenting);
        return nullptr;
    }
    virtual AnimatedTransitioning* animationControllerForPresented(
        ViewController* presented, ViewController* presenting)
    {
        Q_UNUSED(presented);
        Q_UNUSED(presenting);
        return nullptr;
    }
    virtual AnimatedTransitioning* animationControllerForDismissed(ViewController* dismissed)
    {
        Q_UNUSED(dismissed);
        return nullptr;
    }
};

// Runs one presentation: the container view over the presenting context, the dimming view
// behind the presented view, the presented view's frame, and the transitions in and out.
// Subclass it for a custom presentation and hand it out from a TransitioningDelegate.
class PresentationController : public QObject
{
    Q_OBJECT
public:
    PresentationController(ViewController* presented, ViewController* presenting);
    ~PresentationController() override;

    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }
    ModalPresentationStyle presentationStyle() const { return m_style; }

    // Exists from the start of the presentation to the end of the dismissal.
    View* containerView() const { return m_container; }
    // A full-container view behind the presented one; made when dimming or outside taps ask for it.
    View* dimmingView() const { return m_dimming; }
    bool dimsBackground() const { return m_dims; }
    void setDimsBackground(bool dims) { m_dims = dims; }
    QColor dimmingColor() const { return m_dimmingColor; }
    void setDimmingColor(const QColor& color) { m_dimmingColor = color; }
    // A tap outside the presented view dismisses it (popovers and sheets that ask for it).
    bool dismissesOnOutsideTap() const { return m_dismissOnOutsideTap; }
    void setDismissesOnOutsideTap(bool dismisses) { m_dismissOnOutsideTap = dismisses; }

    virtual QRectF frameOfPresentedViewInContainerView() const;
    // True when the presented screen covers the presenter's whole context, which then
    // disappears (full screen only).
    virtual bool shouldRemovePresentersView() const;
    virtual void presentationTransitionWillBegin() { }
    virtual void presentationTransitionDidEnd(bool completed) { Q_UNUSED(completed); }
    virtual void dismissalTransitionWillBegin() { }
    virtual void dismissalTransitionDidEnd(bool completed) { Q_UNUSED(completed); }
    virtual void containerViewWillLayoutSubviews() { }
    virtual void containerViewDidLayoutSubviews() { }

    // From the will-begin calls: runs `step(progress)` alongside the transition.
    void animateAlongsideTransition(std::function<void(double progress)> step);
    // Lays the container out again (after the presented screen asked for another size).
    void setNeedsLayout();

    // Form sheets on a tablet.
    static constexpr QSizeF formSheetSize() { return QSizeF(540, 620); }
    static constexpr double defaultDuration = 0.35;

private:
    friend class ViewController;
    friend class PresentationContainerView;

    void setStyle(ModalPresentationStyle style) { m_style = style; }
    void install(QWidget* host);
    void layoutContainer();
    void outsideTap();
    // Marks the container opaque while the presented screen covers all of it with an opaque background,
    // so that nothing below (the presenter's screens, the window's background) is painted under it.
    void updateCovering();
    void run(bool presenting, bool animated, AnimatedTransitioning* animator, std::function<void()> done);
    QWidget* hostWidget() const { return m_host; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Raises the containers on the host over its other views, each later presentation over the earlier ones.
    void raiseContainers();

    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    ModalPresentationStyle m_style = ModalPresentationStyle::fullScreen;
    QPointer<QWidget> m_host;
    QPointer<View> m_container;
    QPointer<View> m_dimming;
    // The order of installing: a presentation made later lies over the ones made before it on the same host.
    quint64 m_installOrder = 0;
    bool m_dims = false;
    QColor m_dimmingColor = QColor(0, 0, 0, 102);
    bool m_dismissOnOutsideTap = false;
    bool m_transitioning = false;
    bool m_presentedAtRest = false; // between the end of the presentation and the start of the dismissal
    int m_runSerial = 0; // the latest transition; an earlier one's end leaves the state to it
    QList<std::function<void(double)>> m_alongside;
};

} // namespace platform
