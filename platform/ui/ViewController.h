#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform {

class View;
class Window;
class NavigationController;
class NavigationItem;
class TabBarController;
class PresentationController;
class StoryboardSegue;
class TransitioningDelegate;

enum class ModalPresentationStyle { fullScreen, overFullScreen, overCurrentContext, formSheet, popover, custom };
enum class ModalTransitionStyle { coverVertical, crossDissolve };
enum class StatusBarStyle { defaultStyle, lightContent, darkContent };

// Arrow directions a popover may point in.
namespace PopoverArrowDirection {
inline constexpr int up = 1;
inline constexpr int down = 2;
inline constexpr int left = 4;
inline constexpr int right = 8;
inline constexpr int any = 15;
inline constexpr int none = 0;
} // namespace PopoverArrowDirection

// Where a popover points and how it behaves.
struct PopoverOptions
{
    QPointer<QWidget> sourceView; // null: the presenting screen's view
    QRectF sourceRect; // in sourceView's coordinates; empty: its bounds
    int permittedArrowDirections = PopoverArrowDirection::any;
    // On a phone a popover becomes a full-screen presentation unless this is false.
    bool adaptsToFullScreenOnPhone = true;
    // Asked before a tap outside closes the popover; absent means yes.
    std::function<bool()> shouldDismiss;
    std::function<void()> didDismiss;
};

// A screen: a controller owning one root view, with the life-cycle calls, containment,
// presentation and segues that every screen relies on.
//
// Ownership: a screen is owned by its QObject parent. Containers, windows and presentations
// take ownership of the screens given to them; a screen that is popped, removed or dismissed
// is destroyed on a later event-loop turn unless something has given it a parent or a place
// again by then.
class ViewController : public QObject
{
    Q_OBJECT
public:
    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The root view, made on first use by loadView() and followed by viewDidLoad().
    View* view();
    View* viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded() { view(); }
    // Replaces the root view (from loadView() overrides); the controller owns it.
    void setView(View* view);

    QString title() const { return m_title; }
    // Also becomes the navigation item's title.
    void setTitle(const QString& title);
    NavigationItem* navigationItem();

    // Containment.
    ViewController* parentViewController() const { return m_parent; }
    QList<ViewController*> childViewControllers() const;
    // Makes `child` a child (calling child->willMove(this)); the caller adds its view and then
    // calls child->didMove(this).
    void addChild(ViewController* child);
    // Calls nothing itself beyond didMove(nullptr) at the end, as the platform does: callers
    // call willMove(nullptr) first and take the view out.
    void removeFromParent();
    virtual void willMove(ViewController* parent);
    // Overrides must call the base: it brings the child on or off screen with its parent.
    virtual void didMove(ViewController* parent);

    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    // The Window this screen's view is in, if any.
    Window* viewWindow() const;

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Presentation.
    void present(ViewController* controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presents, or, when it presents nothing, this screen itself.
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const;
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transitionStyle = style; }
    bool definesPresentationContext() const { return m_definesPresentationContext; }
    void setDefinesPresentationContext(bool defines) { m_definesPresentationContext = defines; }
    TransitioningDelegate* transitioningDelegate() const { return m_transitioningDelegate; }
    // Not owned.
    void setTransitioningDelegate(TransitioningDelegate* delegate) { m_transitioningDelegate = delegate; }
    // The presentation controller while this screen is presented.
    PresentationController* presentationController() const;
    PopoverOptions& popoverOptions() { return m_popover; }
    QSizeF preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(const QSizeF& size) { m_preferredContentSize = size; }

    // Appearance, driven by windows, containers and presentations.
    AppearanceState appearanceState() const { return m_appearanceState; }
    bool isAppeared() const { return m_appearanceState == AppearanceState::appeared; }
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // Whether this screen passes its own appearance calls on to its children by itself.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // Orientation and bars.
    virtual int supportedOrientations() const;
    virtual bool shouldAutorotate() const { return true; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
    virtual bool prefersStatusBarHidden() const { return false; }
    void setNeedsStatusBarAppearanceUpdate();

    // Distances from the root view's edges to the area no bar, notch or home indicator covers.
    EdgeInsets safeAreaInsets() const;
    EdgeInsets additionalSafeAreaInsets() const { return m_additionalSafeAreaInsets; }
    void setAdditionalSafeAreaInsets(const EdgeInsets& insets);

    // Segues: looked up by identifier for this screen's type (then for any screen), filtered by
    // shouldPerformSegue, prepared by prepare() on this screen, then performed. Answers whether
    // it was performed.
    bool performSegue(const QString& identifier, const QVariant& sender = {});
    virtual bool shouldPerformSegue(const QString& identifier, const QVariant& sender);
    virtual void prepare(StoryboardSegue& segue, const QVariant& sender);
    // The view an embed segue puts the child's view in; the root view by default.
    virtual QWidget* embedContainer(const QString& segueIdentifier);
    // Declares an unwind action: an unwind segue naming it returns to this screen and runs it.
    void addUnwindAction(const QString& action, std::function<void(StoryboardSegue&)> handler);
    bool canPerformUnwindAction(const QString& action) const { return m_unwindActions.contains(action); }
    void runUnwindAction(const QString& action, StoryboardSegue& segue);

    // The screen on top: presented screens first, then the top of a navigation stack, then a
    // tab's selected screen, repeatedly. From the key window's root when `root` is null.
    static ViewController* topMostViewController(ViewController* root = nullptr);

    // Every live screen, oldest first (memory warnings, tests).
    static QList<ViewController*> allViewControllers();

    // Destroys `controller` on a later turn unless it has found an owner by then.
    static void releaseLater(ViewController* controller);

    // The presenter-side "shown" view and the covered root (used by presentation code).
    ViewController* rootAncestor();

    // A hardware keyboard's Return and Escape, when no field takes them: offered to the top screen and then to
    // the screens that contain it, up to the one presented on top. True when the screen acted. Escape that no
    // screen takes closes the top screen as the left button of its bar (its close button or Back) would, or
    // dismisses it when it was presented with neither (see HardwareKeys).
    virtual bool performReturnKeyCommand() { return false; }
    virtual bool performEscapeKeyCommand() { return false; }
    // A container that lays one child's screen over its others as a modal of its own (not a presentation)
    // names it here while it shows: the keyboard then takes that child for the screen on top.
    virtual ViewController* childShownOnTop() const { return nullptr; }
    // Where the keyboard's focus goes as this screen appears with none of its fields editing (HardwareKeys): null
    // for the platform's choice (the first control of its content that deletes nothing, no field); a question
    // names its safe answer, or its own view where it has none (the focus then rests on no answer).
    virtual QWidget* keyFocusOnAppearing() { return nullptr; }

Q_SIGNALS:
    void titleChanged(const QString& title);
    void statusBarAppearanceChanged();

protected:
    // Builds the root view. The base makes a plain white View; overrides call setView().
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    virtual void didReceiveMemoryWarning() { }
    virtual void safeAreaInsetsDidChange() { }

    // The children that appearance calls reach: those whose views are inside this view.
    virtual QList<ViewController*> childrenForAppearance() const;

    // Ends by force the editing of an input inside this screen's view, while the view, the screens shown in
    // it and their bars are all still whole. A screen and a container call it first thing as they go: the
    // input's end reaches its delegate (a form writing what was typed, putting a button on its bar), and
    // once the teardown of any part has begun that delegate would reach parts half gone.
    void endEditingBeforeTeardown();

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;
    friend class PresentationController;
    friend class PresentationRunner;

    void finishPresentation(bool animated, const std::function<void()>& completion);
    void dismissPresented(bool animated, std::function<void()> completion);

    QPointer<View> m_view;
    bool m_loadingView = false;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    bool m_hidesBottomBarWhenPushed = false;

    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QPointer<PresentationController> m_presentationController;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::fullScreen;
    ModalTransitionStyle m_transitionStyle = ModalTransitionStyle::coverVertical;
    bool m_definesPresentationContext = false;
    TransitioningDelegate* m_transitioningDelegate = nullptr;
    PopoverOptions m_popover;
    QSizeF m_preferredContentSize;

    AppearanceState m_appearanceState = AppearanceState::disappeared;
    // Containers that bring their children on and off screen themselves.
    bool m_managesChildAppearance = false;
    bool m_appearanceAnimated = false;
    EdgeInsets m_additionalSafeAreaInsets;
    QHash<QString, std::function<void(StoryboardSegue&)>> m_unwindActions;
};

} // namespace platform
