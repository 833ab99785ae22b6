#include "platform/ui/NavigationController.h"

#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/RestingGeometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace platform {

// The navigation controller's root view: lays out the bar and the top screen.
class NavigationContainerView : public View
{
public:
    explicit NavigationContainerView(NavigationController* navigation)
        : m_navigation(navigation)
    {
    }

protected:
    void layoutSubviews() override
    {
        if (m_navigation)
            m_navigation->layoutContent();
    }

private:
    QPointer<NavigationController> m_navigation;
};

struct NavigationController::Transition
{
    QPointer<ViewController> from;
    QPointer<ViewController> to;
    QList<QPointer<ViewController>> removed;
    QList<QPointer<ViewController>> added;
    bool animated = false;
    bool appearance = false;
};

NavigationController::NavigationController(ViewController* root, QObject* parent)
    : ViewController(parent)
{
    m_managesChildAppearance = true;
    if (root)
        pushViewController(root, false);
}

NavigationController::~NavigationController()
{
    // Before the stack's own parts go: the screens in it still find their bar and their stack.
    endEditingBeforeTeardown();
}

void NavigationController::loadView()
{
    auto* container = new NavigationContainerView(this);
    container->setBackgroundColor(Qt::white);
    setView(container);
    m_bar = new NavigationBar(container);
    m_bar->setBackAction([this] { popViewController(true); });
    // Screens pushed before the view existed.
    for (const auto& controller : std::as_const(m_stack)) {
        if (controller) {
            View* child = controller->view();
            child->setParent(container);
            child->setVisible(controller == topViewController());
        }
    }
    m_bar->raise();
    updateBar();
    layoutContent();
}

NavigationBar* NavigationController::navigationBar()
{
    view();
    return m_bar;
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> result;
    for (const auto& controller : m_stack) {
        if (controller)
            result.append(controller);
    }
    return result;
}

ViewController* NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

QList<ViewController*> NavigationController::childrenForAppearance() const
{
    if (m_transition)
        return {};
    ViewController* top = topViewController();
    return top ? QList<ViewController*> { top } : QList<ViewController*> {};
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    if (!controller || controller == this || controller->parentViewController()
        || controller->presentingViewController()) {
        qWarning("NavigationController::pushViewController: the screen is already shown elsewhere");
        return;
    }
    finishTransition();
    ViewController* from = topViewController();
    addChild(controller);
    m_stack.append(controller);
    transitionTo(from, {}, true, animated, { controller });
}

ViewController* NavigationController::popViewController(bool animated)
{
    finishTransition();
    if (viewControllers().size() <= 1)
        return nullptr;
    ViewController* top = topViewController();
    top->willMove(nullptr);
    m_stack.removeAll(QPointer<ViewController>(top));
    transitionTo(top, { top }, false, animated, {});
    return top;
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    finishTransition();
    const QList<ViewController*> stack = viewControllers();
    const qsizetype index = stack.indexOf(controller);
    if (index < 0 || index == stack.size() - 1)
        return {};
    ViewController* from = stack.last();
    const QList<ViewController*> removed = stack.mid(index + 1);
    for (ViewController* gone : removed)
        gone->willMove(nullptr);
    m_stack.clear();
    for (ViewController* kept : stack.mid(0, index + 1))
        m_stack.append(kept);
    transitionTo(from, removed, false, animated, {});
    return removed;
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated)
{
    const QList<ViewController*> stack = viewControllers();
    return stack.isEmpty() ? QList<ViewController*> {} : popToViewController(stack.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    finishTransition();
    const QList<ViewController*> old = viewControllers();
    QList<ViewController*> fresh;
    for (ViewController* controller : controllers) {
        if (!controller || controller == this || fresh.contains(controller))
            continue;
        if (!old.contains(controller) && (controller->parentViewController() || controller->presentingViewController()))
            continue; // shown elsewhere
        fresh.append(controller);
    }
    ViewController* from = old.isEmpty() ? nullptr : old.last();
    QList<ViewController*> removed;
    for (ViewController* controller : old) {
        if (!fresh.contains(controller)) {
            controller->willMove(nullptr);
            removed.append(controller);
        }
    }
    QList<ViewController*> added;
    for (ViewController* controller : fresh) {
        if (!old.contains(controller)) {
            addChild(controller);
            added.append(controller);
        }
    }
    m_stack.clear();
    for (ViewController* controller : fresh)
        m_stack.append(controller);
    ViewController* to = topViewController();
    transitionTo(from, removed, to && !old.contains(to), animated, added);
}

QRectF NavigationController::contentFrame() const
{
    if (!viewIfLoaded())
        return {};
    const QRectF bounds = viewIfLoaded()->bounds();
    if (m_barHidden || !m_bar || m_bar->isTranslucent())
        return bounds;
    const double barBottom = m_bar->contentTopInset() + NavigationBar::barHeight;
    return QRectF(0, barBottom, bounds.width(), std::max(0.0, bounds.height() - barBottom));
}

void NavigationController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    layoutContent();
}

void NavigationController::layoutContent()
{
    View* root = viewIfLoaded();
    if (!root || !m_bar)
        return;
    // The bar's background reaches under the status bar when the bar sits at the screen's top.
    double inset = Device::current().statusBarHeight();
    if (Screen* screen = Screen::main(); screen && root->window() == screen)
        inset = std::max(0.0, inset - restingPosition(root, screen).y());
    m_bar->setContentTopInset(inset);
    const double barHeight = inset + NavigationBar::barHeight;
    m_bar->setFrame(QRectF(0, 0, root->width(), barHeight));
    m_bar->setVisible(!m_barHidden);
    m_bar->raise();
    if (!m_transition) {
        if (ViewController* top = topViewController())
            top->view()->setFrame(contentFrame());
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    Q_UNUSED(animated);
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    layoutContent();
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    const QList<ViewController*> stack = viewControllers();
    ViewController* top = stack.isEmpty() ? nullptr : stack.last();
    ViewController* previous = stack.size() >= 2 ? stack.at(stack.size() - 2) : nullptr;
    m_bar->setItems(top ? top->navigationItem() : nullptr, previous ? previous->navigationItem() : nullptr);
}

void NavigationController::updateBottomBar()
{
    TabBarController* tabs = tabBarController();
    if (!tabs)
        return;
    const QList<ViewController*> stack = viewControllers();
    bool hide = false;
    for (qsizetype i = 1; i < stack.size(); ++i)
        hide = hide || stack.at(i)->hidesBottomBarWhenPushed();
    tabs->setTabBarHidden(hide);
}

bool NavigationController::performInteractivePop()
{
    if (!m_interactivePop || viewControllers().size() <= 1 || m_transition)
        return false;
    return popViewController(true) != nullptr;
}

void NavigationController::transitionTo(ViewController* from, const QList<ViewController*>& removed, bool forward,
    bool animated, const QList<ViewController*>& added)
{
    ViewController* to = topViewController();
    auto transition = std::make_unique<Transition>();
    transition->from = from;
    transition->to = to;
    for (ViewController* controller : removed)
        transition->removed.append(controller);
    for (ViewController* controller : added)
        transition->added.append(controller);
    const bool onScreen
        = appearanceState() == AppearanceState::appeared || appearanceState() == AppearanceState::appearing;
    transition->appearance = onScreen && from != to;
    transition->animated = animated && onScreen && from && to && from != to && isViewLoaded();

    if (to && m_delegate)
        m_delegate->willShow(this, to, transition->animated);
    if (isViewLoaded() && to) {
        View* toView = to->view();
        if (toView->parentWidget() != viewIfLoaded())
            toView->setParent(viewIfLoaded());
        toView->show();
        m_bar->raise();
        // At its place before it hears that it will appear; a slide moves it from there.
        if (to != from)
            toView->setFrame(contentFrame());
    }
    m_transition = std::move(transition);
    if (m_transition->appearance) {
        if (from)
            from->beginAppearanceTransition(false, m_transition->animated);
        if (to)
            to->beginAppearanceTransition(true, m_transition->animated);
    }
    updateBar();
    updateBottomBar();
    const int generation = ++m_generation;
    if (!m_transition->animated) {
        finishTransition();
        return;
    }
    const QRectF frame = contentFrame();
    const double width = frame.width();
    QPointer<View> toView = to->view();
    QPointer<View> fromView = from->view();
    if (forward)
        fromView->raise();
    toView->raise();
    if (!forward)
        fromView->raise();
    m_bar->raise();
    const double toStart = forward ? width : -0.3 * width;
    const double fromEnd = forward ? -0.3 * width : width;
    auto step = [toView, fromView, frame, toStart, fromEnd](double progress) {
        if (toView)
            toView->setFrame(frame.translated(toStart * (1.0 - progress), 0));
        if (fromView)
            fromView->setFrame(frame.translated(fromEnd * progress, 0));
    };
    step(0.0);
    transitionTiming::markSliding(toView, slideDuration);
    transitionTiming::markSliding(fromView, slideDuration);
    // The bar shows the incoming screen's buttons from the slide's start, at the places where the outgoing
    // screen's stood: a tap meant for the one going must not land on the other's, so the bar takes no press
    // until the slide has ended, as the screens do.
    QPointer<NavigationBar> bar = m_bar;
    transitionTiming::markSliding(bar, slideDuration);
    transitionTiming::animate(slideDuration, this, step, [this, generation, toView, fromView, bar] {
        transitionTiming::clearSliding(toView);
        transitionTiming::clearSliding(fromView);
        transitionTiming::clearSliding(bar);
        if (generation == m_generation)
            finishTransition();
    });
}

void NavigationController::finishTransition()
{
    if (!m_transition)
        return;
    std::unique_ptr<Transition> transition = std::move(m_transition);
    ViewController* top = topViewController();
    if (isViewLoaded()) {
        for (ViewController* controller : viewControllers()) {
            if (controller != top && controller->isViewLoaded())
                controller->viewIfLoaded()->hide();
        }
        for (const auto& gone : std::as_const(transition->removed)) {
            if (gone && gone->isViewLoaded()) {
                gone->viewIfLoaded()->hide();
                gone->viewIfLoaded()->setParent(nullptr);
            }
        }
        if (top)
            top->view()->setFrame(contentFrame());
    }
    if (transition->appearance) {
        if (transition->from)
            transition->from->endAppearanceTransition();
        if (transition->to)
            transition->to->endAppearanceTransition();
    }
    for (const auto& added : std::as_const(transition->added)) {
        if (added && added->parentViewController() == this)
            added->didMove(this);
    }
    for (const auto& gone : std::as_const(transition->removed)) {
        if (gone && gone->parentViewController() == this)
            gone->removeFromParent();
    }
    if (transition->to && m_delegate)
        m_delegate->didShow(this, transition->to, transition->animated);
}

namespace {

NavigationController::OrientationPolicy& installedOrientationPolicy()
{
    static NavigationController::OrientationPolicy policy;
    return policy;
}

} // namespace

void NavigationController::setOrientationPolicy(OrientationPolicy policy)
{
    installedOrientationPolicy() = std::move(policy);
}

const NavigationController::OrientationPolicy& NavigationController::orientationPolicy()
{
    return installedOrientationPolicy();
}

int NavigationController::supportedOrientations() const
{
    if (const auto& rule = orientationPolicy().supportedOrientations)
        return rule(*this);
    ViewController* top = topViewController();
    return top ? top->supportedOrientations() : ViewController::supportedOrientations();
}

bool NavigationController::shouldAutorotate() const
{
    if (const auto& rule = orientationPolicy().shouldAutorotate)
        return rule(*this);
    ViewController* top = topViewController();
    return top ? top->shouldAutorotate() : true;
}

StatusBarStyle NavigationController::preferredStatusBarStyle() const
{
    ViewController* top = topViewController();
    return top ? top->preferredStatusBarStyle() : StatusBarStyle::defaultStyle;
}

} // namespace platform
