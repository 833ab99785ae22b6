/*
 * Checks view controllers from outside: which life-cycle calls they receive and in what order,
 * which screen counts as top-most, who gets a memory warning, and what insets and orientations
 * each device profile gives. Most tests hand one string list to several recording controllers, so
 * calls to different screens end up in a single sequence that can be compared whole. The usual
 * path is to show a controller through a screen fixture, clear the list, act, let the event loop
 * settle where work may finish later, then compare. Controllers that do not record leave no trace
 * in the list, so the expected sequences name only the lettered screens.
 */
#include "platform/ui/RecordingViewController.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

using namespace platform;
using uitest::RecordingViewController;
using uitest::ScreenFixture;

namespace {

// One row of the table below. The set-up reports its screens through the list, and the action
// finds them again by index, so the two lambdas of a row must agree on the order. A set-up that
// leaves the list empty selects the plain "show a root" check, and the row's action and expected
// list are then not used.
struct LifeCycleCase
{
    const char* name;
    DeviceProfile profile;
    // Builds the starting state; the log is cleared after it.
    std::function<void(ScreenFixture&, QStringList&, QList<ViewController*>&)> setUp;
    std::function<void(QList<ViewController*>&)> action;
    // Compared as a whole, so an extra, missing or swapped call fails the row.
    QStringList expected;
};

// Leaves the navigation controller at index 0 and A at index 1, which the actions rely on when
// they cast s[0] or present from s[1]. It can serve directly as a set-up because a std::function
// returning void discards the result.
ViewController* makeNavigationWithA(ScreenFixture& fixture, QStringList& log, QList<ViewController*>& screens)
{
    auto* a = new RecordingViewController("A", &log);
    auto* navigation = new NavigationController(a);
    fixture.show(navigation);
    screens = { navigation, a };
    return navigation;
}

} // namespace

TEST(ViewControllerLifeCycle, CallsComeInThePlatformsOrder)
{
    const QList<LifeCycleCase> cases = {
        { "window shows its root", DeviceProfile::phone(), [](ScreenFixture&, QStringList&, QList<ViewController*>&) {},
            [](QList<ViewController*>&) {}, {} },
        { "push animated", DeviceProfile::phone(), makeNavigationWithA,
            [](QList<ViewController*>& s) {
                // The action has no log parameter, so the list's address travels as a property on
                // the screen. It was stored as void* from a QStringList*, and must be cast back to
                // exactly that type.
                auto* b
                    = new RecordingViewController("B", static_cast<QStringList*>(s[0]->property("log").value<void*>()));
                static_cast<NavigationController*>(s[0])->pushViewController(b, true);
            },
            { "B.willMoveToParent", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear",
                "B.viewDidAppear", "B.didMoveToParent" } },
        { "pop animated", DeviceProfile::phone(),
            [](ScreenFixture& f, QStringList& log, QList<ViewController*>& s) {
                makeNavigationWithA(f, log, s);
                auto* navigation = static_cast<NavigationController*>(s[0]);
                // Pushed without animation and then settled, so that B's own arrival is over
                // before the log is cleared and cannot mix with the calls of the pop.
                navigation->pushViewController(new RecordingViewController("B", &log), false);
                ScreenFixture::settle();
            },
            [](QList<ViewController*>& s) { static_cast<NavigationController*>(s[0])->popViewController(true); },
            { "B.willMoveToNil", "B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear",
                "B.didMoveToNil" } },
        { "present full screen", DeviceProfile::phone(),
            [](ScreenFixture& f, QStringList& log, QList<ViewController*>& s) {
                auto* a = new RecordingViewController("A", &log);
                f.show(a);
                s = { a };
            },
            [](QList<ViewController*>& s) {
                auto* b
                    = new RecordingViewController("B", static_cast<QStringList*>(s[0]->property("log").value<void*>()));
                // The closing calls come in the opposite order to a push: here B.viewDidAppear
                // precedes A.viewDidDisappear, while a push reports A's disappearance first.
                s[0]->present(b, true);
            },
            { "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "B.viewDidAppear", "A.viewDidDisappear" } },
        { "dismiss full screen", DeviceProfile::phone(),
            [](ScreenFixture& f, QStringList& log, QList<ViewController*>& s) {
                auto* a = new RecordingViewController("A", &log);
                f.show(a);
                s = { a };
                a->present(new RecordingViewController("B", &log), false);
                ScreenFixture::settle();
            },
            [](QList<ViewController*>& s) { s[0]->presentedViewController()->dismiss(true); },
            { "B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear" } },
        { "present form sheet on a tablet leaves the presenter alone", DeviceProfile::tablet(),
            [](ScreenFixture& f, QStringList& log, QList<ViewController*>& s) {
                auto* a = new RecordingViewController("A", &log);
                f.show(a);
                s = { a };
            },
            [](QList<ViewController*>& s) {
                auto* b
                    = new RecordingViewController("B", static_cast<QStringList*>(s[0]->property("log").value<void*>()));
                // A form sheet on the tablet does not take A off screen, so the expected list
                // holds no A entries at all.
                b->setModalPresentationStyle(ModalPresentationStyle::formSheet);
                s[0]->present(b, true);
            },
            { "B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear" } },
        { "dismiss over current context", DeviceProfile::phone(),
            [](ScreenFixture& f, QStringList& log, QList<ViewController*>& s) {
                makeNavigationWithA(f, log, s);
                auto* b = new RecordingViewController("B", &log);
                b->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
                // A is the presenter here, and the action calls dismiss on A, whereas the full
                // screen row calls it on the presented screen. Both ways must take B down. A stays
                // visible beneath B, so it gets no appearance calls.
                s[1]->present(b, false);
                ScreenFixture::settle();
            },
            [](QList<ViewController*>& s) { s[1]->dismiss(true); }, { "B.viewWillDisappear", "B.viewDidDisappear" } },
        { "present full screen from a pushed screen hides the whole stack", DeviceProfile::phone(), makeNavigationWithA,
            [](QList<ViewController*>& s) {
                auto* b
                    = new RecordingViewController("B", static_cast<QStringList*>(s[0]->property("log").value<void*>()));
                s[1]->present(b, true);
            },
            { "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "B.viewDidAppear", "A.viewDidDisappear" } },
    };

    for (const LifeCycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the fixture so that it is destroyed after it; the recording controllers
        // keep a pointer to this list.
        QStringList log;
        ScreenFixture fixture(c.profile);
        QList<ViewController*> screens;
        c.setUp(fixture, log, screens);
        if (screens.isEmpty()) {
            auto* a = new RecordingViewController("A", &log);
            fixture.show(a);
            EXPECT_EQ(log, (QStringList { "A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear" }));
            continue;
        }
        // Done after the set-up and before the action, which reads the property back. QVariant can
        // hold void* without any type registration.
        for (ViewController* screen : screens)
            screen->setProperty("log", QVariant::fromValue(static_cast<void*>(&log)));
        log.clear();
        c.action(screens);
        // The actions animate, so the later calls of a transition may arrive only once the event
        // loop has run.
        ScreenFixture::settle();
        EXPECT_EQ(log, c.expected);
    }
}

TEST(ViewControllerLifeCycle, ViewLoadsOnceAndLazily)
{
    QStringList log;
    RecordingViewController controller("A", &log);
    EXPECT_FALSE(controller.isViewLoaded());
    // The first call to view() loads the view. The second must return the same pointer and add no
    // further viewDidLoad to the log.
    View* view = controller.view();
    EXPECT_TRUE(controller.isViewLoaded());
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(log, QStringList { "A.viewDidLoad" });
}

TEST(ViewControllerLifeCycle, LayoutCallsSurroundTheRootViewsLayout)
{
    struct LayoutRecorder : ViewController
    {
        QStringList calls;
        void viewWillLayoutSubviews() override { calls << "will"; }
        void viewDidLayoutSubviews() override { calls << "did"; }
    } controller;
    controller.view()->resize(100, 100);
    controller.view()->setFrame(QRectF(0, 0, 200, 120));
    controller.view()->layoutIfNeeded();
    // More than one layout pass may run, so only the ends are fixed: will, did, will, did passes
    // too. The assertion stops the test before first() and last() could be called on an empty
    // list.
    ASSERT_GE(controller.calls.size(), 2);
    EXPECT_EQ(controller.calls.first(), "will");
    EXPECT_EQ(controller.calls.last(), "did");
}

TEST(ViewControllerContainment, ChildAppearsAndDisappearsWithItsView)
{
    QStringList log;
    ScreenFixture fixture;
    auto* parent = new RecordingViewController("P", &log);
    fixture.show(parent);
    log.clear();

    auto* child = new RecordingViewController("C", &log);
    // The log ties each step to its call: addChild gives willMoveToParent, asking for the child's
    // view loads it, and didMove gives didMoveToParent. The appearance calls come after that, even
    // though the view is added before didMove.
    parent->addChild(child);
    parent->view()->addSubview(child->view());
    child->didMove(parent);
    EXPECT_EQ(child->parentViewController(), parent);
    EXPECT_EQ(parent->childViewControllers(), QList<ViewController*> { child });
    EXPECT_EQ(log,
        (QStringList {
            "C.willMoveToParent", "C.viewDidLoad", "C.didMoveToParent", "C.viewWillAppear", "C.viewDidAppear" }));

    log.clear();
    // Becomes null by itself when the child is destroyed, so its deletion can be tested without
    // touching a dangling pointer.
    QPointer<ViewController> guard(child);
    child->willMove(nullptr);
    child->view()->removeFromSuperview();
    // The test never calls didMove(nullptr), yet didMoveToNil is expected, so removal has to
    // report it. The disappearance calls follow it.
    child->removeFromParent();
    EXPECT_EQ(log, (QStringList { "C.willMoveToNil", "C.didMoveToNil", "C.viewWillDisappear", "C.viewDidDisappear" }));
    EXPECT_TRUE(parent->childViewControllers().isEmpty());
    // Nothing kept the removed child, so it goes on a later turn.
    testsupport::settle({ .postedSoFar = true });
    EXPECT_TRUE(guard.isNull());
}

TEST(ViewControllerContainment, HidingTheWindowMakesTheVisibleStackDisappear)
{
    QStringList log;
    ScreenFixture fixture;
    auto* a = new RecordingViewController("A", &log);
    fixture.show(new NavigationController(a));
    log.clear();
    // There is no settling before the comparison, so both calls must have reached A, through the
    // navigation controller, by the time setVisible returns.
    fixture.window->setVisible(false);
    EXPECT_EQ(log, (QStringList { "A.viewWillDisappear", "A.viewDidDisappear" }));
}

TEST(ViewControllerTopMost, WalksPresentedNavigationAndTabs)
{
    QStringList log;
    ScreenFixture fixture;
    auto* tabs = new TabBarController;
    auto* first = new RecordingViewController("First", &log);
    auto* a = new RecordingViewController("A", &log);
    auto* navigation = new NavigationController(a);
    tabs->setViewControllers({ first, navigation });
    fixture.show(tabs);

    EXPECT_EQ(ViewController::topMostViewController(), first);
    tabs->setSelectedIndex(1);
    EXPECT_EQ(ViewController::topMostViewController(), a);
    auto* b = new RecordingViewController("B", &log);
    navigation->pushViewController(b, false);
    EXPECT_EQ(ViewController::topMostViewController(), b);

    // A screen presented from inside the stack, itself a navigation stack.
    auto* c = new RecordingViewController("C", &log);
    auto* modal = new NavigationController(c);
    b->present(modal, false);
    ScreenFixture::settle();
    EXPECT_EQ(ViewController::topMostViewController(), c);
    // Starting from the navigation controller, the walk goes to its top screen B, on to the modal
    // stack B presents, and ends at that stack's top, C.
    EXPECT_EQ(ViewController::topMostViewController(navigation), c);
    // With an explicit starting point the selected tab does not matter: First presents nothing and
    // holds no children, so it is its own answer.
    EXPECT_EQ(ViewController::topMostViewController(first), first);
    // C was not presented itself; it answers with the presenter of the stack around it. In the
    // other direction, B names the modal stack and not C.
    EXPECT_EQ(c->presentingViewController(), b);
    EXPECT_EQ(b->presentedViewController(), modal);

    modal->dismiss(false);
    ScreenFixture::settle();
    EXPECT_EQ(ViewController::topMostViewController(), b);
    EXPECT_EQ(b->presentedViewController(), nullptr);
}

TEST(ViewControllerTopMost, NoKeyWindowGivesNone)
{
    // Holds only while no window is key, which is why this test creates no fixture.
    EXPECT_EQ(ViewController::topMostViewController(), nullptr);
}

TEST(ViewControllerMemoryWarning, ReachesEveryVisibleScreen)
{
    QStringList log;
    ScreenFixture fixture;
    auto* a = new RecordingViewController("A", &log);
    auto* navigation = new NavigationController(a);
    fixture.show(navigation);
    auto* b = new RecordingViewController("B", &log);
    // This style keeps A visible under B, so both screens must be reached. The count of exactly 1
    // also rules out a second delivery through another route, such as the stack and the
    // presentation.
    b->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    a->present(b, false);
    ScreenFixture::settle();

    Application::shared().simulateMemoryWarning();
    EXPECT_EQ(a->memoryWarnings, 1);
    EXPECT_EQ(b->memoryWarnings, 1);
}

TEST(ViewControllerSafeArea, InsetsFollowTheDeviceAndTheBars)
{
    {
        // Each block has its own scope so that one fixture is gone before the next sets up its
        // device profile.
        ScreenFixture fixture(DeviceProfile::phone());
        auto* plain = new ViewController;
        fixture.show(plain);
        const EdgeInsets insets = plain->safeAreaInsets();
        EXPECT_EQ(insets.top, 47);
        EXPECT_EQ(insets.bottom, 34);
    }
    {
        ScreenFixture fixture(DeviceProfile::phone());
        auto* inside = new ViewController;
        fixture.show(new NavigationController(inside));
        // The navigation controller adds 44 to the 47 seen on the plain screen, giving 91 at the
        // top, while the bottom stays at 34.
        EXPECT_EQ(inside->safeAreaInsets().top, 47 + 44);
        EXPECT_EQ(inside->safeAreaInsets().bottom, 34);
    }
    {
        ScreenFixture fixture(DeviceProfile::tablet());
        auto* plain = new ViewController;
        fixture.show(plain);
        EXPECT_EQ(plain->safeAreaInsets().top, 20);
        EXPECT_EQ(plain->safeAreaInsets().bottom, 0);
    }
}

TEST(ViewControllerOrientation, DefaultsPerDevice)
{
    // The device profile is shared state, so it is set before each controller is made and put back
    // to the phone after the tablet check.
    Device::configure(DeviceProfile::phone());
    ViewController phone;
    EXPECT_EQ(phone.supportedOrientations(), InterfaceOrientationMask::allButUpsideDown);
    Device::configure(DeviceProfile::tablet());
    ViewController tablet;
    EXPECT_EQ(tablet.supportedOrientations(), InterfaceOrientationMask::all);
    Device::configure(DeviceProfile::phone());
    // The masks are sums of single bits: all is 2 + 4 + 8 + 16 = 30, landscape is 8 + 16 = 24, and
    // leaving out upside down removes 4, giving 26.
    EXPECT_EQ(InterfaceOrientationMask::portrait, 2);
    EXPECT_EQ(InterfaceOrientationMask::landscape, 24);
    EXPECT_EQ(InterfaceOrientationMask::all, 30);
    EXPECT_EQ(InterfaceOrientationMask::allButUpsideDown, 26);
}
