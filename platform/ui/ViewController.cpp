#include "platform/ui/ViewController.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/RestingGeometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {
QList<ViewController*>& liveControllers()
{
    static QList<ViewController*> list;
    return list;
}
} // namespace

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
    liveControllers().append(this);
    NotificationCenter::defaultCenter().addObserver(this, Application::didReceiveMemoryWarningNotification,
        [this](const Notification&) { didReceiveMemoryWarning(); });
}

ViewController::~ViewController()
{
    // What this screen observes for as long as it lives is not called while it goes: the view's teardown
    // below sets notifications off (the keyboard going down with a field inside) that would reach a screen
    // whose own parts are gone already.
    NotificationCenter::defaultCenter().removeObservers(this);
    // Nothing inside this screen's view calls out from here on (View::hasScreenBegunToGo): an input still
    // editing ends below, and its delegate, the views it tells in turn and their delegates and callbacks all
    // lead back to this screen, whose own parts are gone. A container that goes ends its children's editing
    // first, while they are whole.
    if (m_view)
        m_view->setProperty("platform.screenGoing", true);
    endEditingBeforeTeardown();
    liveControllers().removeAll(this);
    if (m_parent)
        m_parent->m_children.removeAll(QPointer<ViewController>(this));
    if (m_presenting && m_presenting->m_presented == this)
        m_presenting->m_presented = nullptr;
    // Children and presented screens are QObject children and go with us; our view is ours.
    if (m_view)
        m_view->setProperty("platform.rootOfLiveScreen", false);
    delete m_view.data();
}

void ViewController::endEditingBeforeTeardown()
{
    // This screen hears nothing of it: it has begun to go.
    NotificationCenter::defaultCenter().removeObservers(this);
    if (!m_view)
        return;
    if (QWidget* editing = TextInput::currentWidget(); editing && m_view->isAncestorOf(editing))
        TextInput::endEditing(m_view, true);
}

QList<ViewController*> ViewController::allViewControllers()
{
    return liveControllers();
}

View* ViewController::view()
{
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        if (!m_view)
            setView(new View);
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto* root = new View;
    root->setBackgroundColor(Qt::white);
    setView(root);
}

void ViewController::setView(View* view)
{
    if (view == m_view)
        return;
    if (m_view) {
        disconnect(m_view, nullptr, this, nullptr);
        if (view && m_view->parentWidget()) {
            // Take the old view's place.
            QWidget* parent = m_view->parentWidget();
            view->setParent(parent);
            view->setGeometry(m_view->geometry());
            view->show();
        }
        m_view->setProperty("platform.rootOfLiveScreen", false);
        m_view->deleteLater();
    }
    m_view = view;
    if (!m_view)
        return;
    m_view->setProperty("platform.rootOfLiveScreen", true);
    connect(m_view, &View::willLayoutSubviews, this, [this] { viewWillLayoutSubviews(); });
    connect(m_view, &View::didLayoutSubviews, this, [this] { viewDidLayoutSubviews(); });
}

void ViewController::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    navigationItem()->setTitle(title);
    Q_EMIT titleChanged(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = new NavigationItem(this);
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> result;
    for (const auto& child : m_children) {
        if (child)
            result.append(child);
    }
    return result;
}

void ViewController::addChild(ViewController* child)
{
    if (!child || child == this || child->m_parent == this)
        return;
    for (ViewController* ancestor = this; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == child)
            return; // a screen cannot contain its own ancestor
    }
    if (child->m_parent)
        child->removeFromParent();
    child->willMove(this);
    child->m_parent = this;
    child->setParent(this);
    m_children.append(child);
}

void ViewController::removeFromParent()
{
    ViewController* parent = m_parent;
    if (!parent)
        return;
    parent->m_children.removeAll(QPointer<ViewController>(this));
    m_parent = nullptr;
    setParent(nullptr);
    didMove(nullptr);
    releaseLater(this);
}

void ViewController::willMove(ViewController* parent)
{
    Q_UNUSED(parent);
}

void ViewController::didMove(ViewController* parent)
{
    if (parent) {
        if (parent != m_parent || parent->m_managesChildAppearance
            || !parent->shouldAutomaticallyForwardAppearanceMethods() || !m_view || !parent->m_view
            || !m_view->isDescendantOf(parent->m_view))
            return;
        const AppearanceState state = parent->m_appearanceState;
        if (state == AppearanceState::appeared || state == AppearanceState::appearing) {
            beginAppearanceTransition(true, false);
            if (state == AppearanceState::appeared)
                endAppearanceTransition();
        }
    } else if (m_appearanceState == AppearanceState::appeared || m_appearanceState == AppearanceState::appearing) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (auto* navigation = qobject_cast<NavigationController*>(ancestor))
            return navigation;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (auto* tabs = qobject_cast<TabBarController*>(ancestor))
            return tabs;
    }
    return nullptr;
}

Window* ViewController::viewWindow() const
{
    for (QWidget* widget = m_view; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<Window*>(widget))
            return window;
    }
    return nullptr;
}

ViewController* ViewController::rootAncestor()
{
    ViewController* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

PresentationController* ViewController::presentationController() const
{
    return m_presentationController;
}

ViewController* ViewController::presentingViewController() const
{
    for (const ViewController* controller = this; controller; controller = controller->m_parent) {
        if (controller->m_presenting)
            return controller->m_presenting;
    }
    return nullptr;
}

// Appearance ------------------------------------------------------------------------------

QList<ViewController*> ViewController::childrenForAppearance() const
{
    QList<ViewController*> result;
    if (!m_view)
        return result;
    for (ViewController* child : childViewControllers()) {
        if (child->m_view && child->m_view->isDescendantOf(m_view))
            result.append(child);
    }
    return result;
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    if (isAppearing) {
        if (m_appearanceState == AppearanceState::appeared || m_appearanceState == AppearanceState::appearing)
            return;
        view();
        m_appearanceState = AppearanceState::appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearanceState == AppearanceState::disappeared || m_appearanceState == AppearanceState::disappearing)
            return;
        m_appearanceState = AppearanceState::disappearing;
        m_appearanceAnimated = animated;
        // A list still scrolling as its screen is left (a row on its way above the keyboard when a link was
        // tapped) stops where it stands: the screen comes back as the user left it, not as it would have ended.
        if (m_view)
            for (ScrollView* list : m_view->findChildren<ScrollView*>())
                list->stopScrollingInBounds();
        viewWillDisappear(animated);
    }
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (ViewController* child : childrenForAppearance())
            child->beginAppearanceTransition(isAppearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    const bool animated = m_appearanceAnimated;
    if (m_appearanceState == AppearanceState::appearing) {
        m_appearanceState = AppearanceState::appeared;
        viewDidAppear(animated);
        Accessibility::screenAppeared(m_view);
        HardwareKeys::screenAppeared(this);
    } else if (m_appearanceState == AppearanceState::disappearing) {
        m_appearanceState = AppearanceState::disappeared;
        viewDidDisappear(animated);
        HardwareKeys::screensChanged();
    } else {
        return;
    }
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (ViewController* child : childrenForAppearance())
            child->endAppearanceTransition();
    }
}

// Orientation, bars, safe area ---------------------------------------------------------------

int ViewController::supportedOrientations() const
{
    return Device::current().isPad() ? InterfaceOrientationMask::all : InterfaceOrientationMask::allButUpsideDown;
}

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    Q_EMIT statusBarAppearanceChanged();
    if (Screen* screen = Screen::main())
        screen->update();
}

void ViewController::setAdditionalSafeAreaInsets(const EdgeInsets& insets)
{
    if (m_additionalSafeAreaInsets == insets)
        return;
    m_additionalSafeAreaInsets = insets;
    if (m_view)
        m_view->setNeedsLayout();
    safeAreaInsetsDidChange();
}

EdgeInsets ViewController::safeAreaInsets() const
{
    const Device& device = Device::current();
    const QSizeF screenSize = device.screenSize();
    Screen* screen = Screen::main();
    const bool onScreen = m_view && screen && m_view->window() == screen;
    // Insets follow where the screen comes to rest, not where a presentation's slide has it this moment.
    const QRectF rect = onScreen ? QRectF(restingPosition(m_view, screen), m_view->frame().size())
                                 : QRectF(QPointF(0, 0), screenSize);
    const QMarginsF deviceInsets = device.safeAreaInsets();
    double safeTop = deviceInsets.top();
    double safeBottom = screenSize.height() - deviceInsets.bottom();
    const double safeLeft = deviceInsets.left();
    const double safeRight = screenSize.width() - deviceInsets.right();
    for (const ViewController* controller = this; controller && controller->m_parent;
         controller = controller->m_parent) {
        if (auto* navigation = qobject_cast<NavigationController*>(controller->m_parent)) {
            if (!navigation->isNavigationBarHidden()) {
                NavigationBar* bar = navigation->navigationBar();
                double barBottom = deviceInsets.top() + NavigationBar::barHeight;
                if (onScreen && bar->window() == screen)
                    barBottom = restingPosition(bar, screen).y() + bar->frame().height();
                safeTop = std::max(safeTop, barBottom);
            }
        }
        if (auto* tabs = qobject_cast<TabBarController*>(controller->m_parent)) {
            if (tabs->isTabBarVisible())
                safeBottom = std::min(safeBottom, screenSize.height() - tabs->tabBarHeight());
        }
    }
    EdgeInsets insets;
    insets.top = std::max(0.0, safeTop - rect.top()) + m_additionalSafeAreaInsets.top;
    insets.left = std::max(0.0, safeLeft - rect.left()) + m_additionalSafeAreaInsets.left;
    insets.bottom = std::max(0.0, rect.bottom() - safeBottom) + m_additionalSafeAreaInsets.bottom;
    insets.right = std::max(0.0, rect.right() - safeRight) + m_additionalSafeAreaInsets.right;
    return insets;
}

// Presentation ------------------------------------------------------------------------------

void ViewController::present(ViewController* controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller == this || controller->m_presenting || controller->m_parent) {
        qWarning("ViewController::present: the screen is already shown elsewhere");
        return;
    }
    if (m_presented) {
        qWarning("ViewController::present: this screen already presents another one");
        // The refused screen belongs to nobody now: it goes on a later turn, as a dismissed one does, unless
        // someone owns it by then.
        releaseLater(controller);
        return;
    }
    const bool phone = Device::current().isPhone();
    ModalPresentationStyle style = controller->m_presentationStyle;
    if (phone && style == ModalPresentationStyle::formSheet)
        style = ModalPresentationStyle::fullScreen;
    if (phone && style == ModalPresentationStyle::popover && controller->m_popover.adaptsToFullScreenOnPhone)
        style = ModalPresentationStyle::fullScreen;

    PresentationController* presentation = nullptr;
    AnimatedTransitioning* animator = nullptr;
    if (style == ModalPresentationStyle::custom && controller->m_transitioningDelegate) {
        presentation = controller->m_transitioningDelegate->presentationController(controller, this);
        animator = controller->m_transitioningDelegate->animationControllerForPresented(controller, this);
    }
    if (!presentation)
        presentation = new PresentationController(controller, this);
    presentation->setStyle(style);
    presentation->setParent(controller);
    if (style == ModalPresentationStyle::formSheet)
        presentation->setDimsBackground(true);
    if (style == ModalPresentationStyle::popover)
        presentation->setDismissesOnOutsideTap(true);

    controller->setParent(this);
    controller->m_presenting = this;
    controller->m_presentationController = presentation;
    controller->m_beingPresented = true;
    m_presented = controller;

    // Where the presented screen goes: over the context screen for over-context presentations,
    // over the whole window otherwise.
    QWidget* host = nullptr;
    if (style == ModalPresentationStyle::overCurrentContext) {
        ViewController* context = this;
        while (context->m_parent && !context->m_definesPresentationContext)
            context = context->m_parent;
        host = context->view();
    } else if (Window* window = viewWindow()) {
        host = window;
    } else {
        host = rootAncestor()->view();
    }
    presentation->install(host);

    ViewController* covered = presentation->shouldRemovePresentersView() ? rootAncestor() : nullptr;
    const bool onScreen = rootAncestor()->m_appearanceState != AppearanceState::disappeared || covered;
    QPointer<ViewController> presented(controller);
    QPointer<ViewController> coveredGuard(covered);
    QPointer<PresentationController> guard(presentation);
    if (onScreen) {
        if (covered)
            covered->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    presentation->presentationTransitionWillBegin();
    presentation->run(true, animated, animator, [presented, coveredGuard, guard, onScreen, completion] {
        if (!presented)
            return;
        presented->m_beingPresented = false;
        if (guard)
            guard->presentationTransitionDidEnd(true);
        if (onScreen) {
            presented->endAppearanceTransition();
            if (coveredGuard)
                coveredGuard->endAppearanceTransition();
        }
        if (completion)
            completion();
    });
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    if (m_presented) {
        dismissPresented(animated, std::move(completion));
        return;
    }
    if (ViewController* presenter = presentingViewController()) {
        presenter->dismissPresented(animated, std::move(completion));
        return;
    }
    if (completion)
        completion();
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    ViewController* presented = m_presented;
    if (!presented || presented->m_beingDismissed)
        return;
    QPointer<ViewController> self(this);
    if (presented->m_presented) {
        // Everything above goes first, without animation; only the lowest one animates.
        presented->dismissPresented(false, [self, animated, completion] {
            if (self)
                self->dismissPresented(animated, completion);
        });
        return;
    }
    PresentationController* presentation = presented->m_presentationController;
    ViewController* covered = presentation && presentation->shouldRemovePresentersView() ? rootAncestor() : nullptr;
    const bool onScreen = presented->m_appearanceState != AppearanceState::disappeared;
    presented->m_beingDismissed = true;
    if (onScreen) {
        presented->beginAppearanceTransition(false, animated);
        if (covered)
            covered->beginAppearanceTransition(true, animated);
    }
    AnimatedTransitioning* animator = nullptr;
    if (presentation && presentation->presentationStyle() == ModalPresentationStyle::custom
        && presented->m_transitioningDelegate)
        animator = presented->m_transitioningDelegate->animationControllerForDismissed(presented);
    QPointer<ViewController> presentedGuard(presented);
    QPointer<ViewController> coveredGuard(covered);
    QPointer<PresentationController> guard(presentation);
    auto finish = [self, presentedGuard, coveredGuard, guard, onScreen, completion] {
        if (guard)
            guard->dismissalTransitionDidEnd(true);
        if (presentedGuard) {
            if (onScreen)
                presentedGuard->endAppearanceTransition();
            if (const PopoverOptions& popover = presentedGuard->m_popover;
                popover.didDismiss && guard && guard->presentationStyle() == ModalPresentationStyle::popover)
                popover.didDismiss();
        }
        if (onScreen && coveredGuard)
            coveredGuard->endAppearanceTransition();
        if (presentedGuard) {
            if (View* view = presentedGuard->m_view) {
                view->hide();
                view->setParent(nullptr);
            }
            presentedGuard->m_presenting = nullptr;
            presentedGuard->m_presentationController = nullptr;
            presentedGuard->m_beingDismissed = false;
            presentedGuard->setParent(nullptr);
            releaseLater(presentedGuard);
        }
        // The closed screen has gone: the focus may go back to what opened it.
        HardwareKeys::screensChanged();
        if (self && self->m_presented == presentedGuard)
            self->m_presented = nullptr;
        if (guard)
            guard->deleteLater();
        if (completion)
            completion();
    };
    if (!presentation) {
        finish();
        return;
    }
    presentation->dismissalTransitionWillBegin();
    presentation->run(false, animated, animator, finish);
}

void ViewController::releaseLater(ViewController* controller)
{
    if (!controller)
        return;
    QPointer<ViewController> guard(controller);
    QTimer::singleShot(0, QCoreApplication::instance(), [guard] {
        // A screen whose owner is not a screen (a navigation history entry marks its screens with
        // the "platform.heldElsewhere" property) is left to that owner.
        if (guard && !guard->parent() && !guard->m_parent && !guard->m_presenting
            && !guard->property("platform.heldElsewhere").toBool())
            delete guard.data();
    });
}

// Segues --------------------------------------------------------------------------------------

bool ViewController::shouldPerformSegue(const QString& identifier, const QVariant& sender)
{
    Q_UNUSED(identifier);
    Q_UNUSED(sender);
    return true;
}

void ViewController::prepare(StoryboardSegue& segue, const QVariant& sender)
{
    Q_UNUSED(segue);
    Q_UNUSED(sender);
}

QWidget* ViewController::embedContainer(const QString& segueIdentifier)
{
    Q_UNUSED(segueIdentifier);
    return view();
}

void ViewController::addUnwindAction(const QString& action, std::function<void(StoryboardSegue&)> handler)
{
    if (handler)
        m_unwindActions.insert(action, std::move(handler));
    else
        m_unwindActions.remove(action);
}

void ViewController::runUnwindAction(const QString& action, StoryboardSegue& segue)
{
    if (const auto found = m_unwindActions.constFind(action); found != m_unwindActions.constEnd())
        (*found)(segue);
}

bool ViewController::performSegue(const QString& identifier, const QVariant& sender)
{
    return SegueRegistry::shared().perform(this, identifier, sender);
}

// Top-most search ----------------------------------------------------------------------------

ViewController* ViewController::topMostViewController(ViewController* root)
{
    if (!root) {
        Screen* screen = Screen::main();
        Window* key = screen ? screen->keyWindow() : nullptr;
        root = key ? key->rootViewController() : nullptr;
    }
    ViewController* current = root;
    while (current) {
        if (current->m_presented && !current->m_presented->m_beingDismissed) {
            current = current->m_presented;
        } else if (auto* navigation = qobject_cast<NavigationController*>(current);
                   navigation && navigation->topViewController()) {
            current = navigation->topViewController();
        } else if (auto* tabs = qobject_cast<TabBarController*>(current); tabs && tabs->selectedViewController()) {
            current = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return current;
}

} // namespace platform
