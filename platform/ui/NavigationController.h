#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace platform {

class NavigationBar;
class NavigationController;

class NavigationControllerDelegate : public platform::Delegate
{
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShow(NavigationController* navigation, ViewController* controller, bool animated)
    {
        Q_UNUSED(navigation);
        Q_UNUSED(controller);
        Q_UNUSED(animated);
    }
    virtual void didShow(NavigationController* navigation, ViewController* controller, bool animated)
    {
        Q_UNUSED(navigation);
        Q_UNUSED(controller);
        Q_UNUSED(animated);
    }
};

// A stack of screens with a navigation bar: pushes slide in from the right, pops slide back.
// Only the top screen's view is shown outside a transition; appearance calls reach the top.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);
    ~NavigationController() override;

    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    ViewController* topViewController() const;
    // The top screen, or what it presents.
    ViewController* visibleViewController() const;

    void pushViewController(ViewController* controller, bool animated);
    // Answers the popped screen (released later unless given a new place), or null at the root.
    ViewController* popViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    QList<ViewController*> popToRootViewController(bool animated);

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isInteractivePopGestureEnabled() const { return m_interactivePop; }
    void setInteractivePopGestureEnabled(bool enabled) { m_interactivePop = enabled; }
    // A swipe from the left edge, as the interactive pop gesture would see it: pops when enabled.
    bool performInteractivePop();

    void setDelegate(NavigationControllerDelegate* delegate) { m_delegate = delegate; }
    NavigationControllerDelegate* delegate() const { return m_delegate; }
    bool isTransitioning() const { return m_transition != nullptr; }

    int supportedOrientations() const override;
    bool shouldAutorotate() const override;
    StatusBarStyle preferredStatusBarStyle() const override;

    // How every navigation controller answers the orientation queries. An app installs its rules once at
    // launch so that all its stacks, empty ones included, follow them; an unset function leaves that query
    // to the built-in answer (the top screen's, and any orientation with autorotation for an empty stack).
    struct OrientationPolicy
    {
        std::function<int(const NavigationController&)> supportedOrientations;
        std::function<bool(const NavigationController&)> shouldAutorotate;
    };
    static void setOrientationPolicy(OrientationPolicy policy);
    static const OrientationPolicy& orientationPolicy();

    static constexpr double slideDuration = 0.35;
    static constexpr double hideShowBarDuration = 0.2;

protected:
    void loadView() override;
    QList<ViewController*> childrenForAppearance() const override;
    // The top screen gets its frame before it hears that it will appear: a screen reads its bounds in
    // viewWillAppear to place what it shows.
    void viewWillAppear(bool animated) override;

private:
    friend class NavigationContainerView;
    struct Transition;

    void layoutContent();
    QRectF contentFrame() const;
    void updateBar();
    void updateBottomBar();
    void finishTransition();
    // Moves from `from` to the current top; `forward` slides in from the right.
    void transitionTo(ViewController* from, const QList<ViewController*>& removed, bool forward, bool animated,
        const QList<ViewController*>& added);

    QList<QPointer<ViewController>> m_stack;
    NavigationBar* m_bar = nullptr;
    bool m_barHidden = false;
    bool m_interactivePop = true;
    platform::DelegateRef<NavigationControllerDelegate> m_delegate;
    std::unique_ptr<Transition> m_transition;
    int m_generation = 0;
};

} // namespace platform
