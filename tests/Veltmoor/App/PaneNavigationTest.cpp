/*
 * Drives the tablet's navigation panes directly and checks the stack, the current screen and the
 * child controllers, which need not agree with one another. A present, dismiss or push changes the
 * stack and current screen at once, while a replaced screen stays a child until its fade ends. The
 * tests therefore read the stack straight after an operation, step the shared animation clock by
 * hand, and then read the children. The last two tests check which panes start with a root screen,
 * and how the placeholder follows its title and the device.
 */
#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/FullscreenContainerViewController.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/LeftPaneContainerViewController.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/PlaceholderViewController.h"
#include "Veltmoor/App/iPadNavigationController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::AnimationClock;
using platform::ViewController;

// The clock mode, device profile and device manager are process-wide, so whatever a test changes
// in them has to be put back here or it would reach the next test.
class PaneNavigationTest : public ::testing::Test
{
protected:
    // With the manual clock, time moves by advance() alone, so a reading taken half way through a
    // fade does not depend on the machine's speed.
    void SetUp() override { AnimationClock::setMode(AnimationClock::Mode::manual); }
    void TearDown() override
    {
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        // The profile is set before the manager is reset, the same order the placeholder test uses
        // when it changes device.
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        // Objects released with deleteLater() wait for an event loop, which these tests do not
        // run. Their deletion is delivered here so that none outlives its test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The screens of a case by letter, and what the pane holds in those letters.
struct Screens
{
    // Nothing in this struct frees the three screens: a pane that has one as a child takes care of
    // it, and the case loop deletes the rest.
    ViewController* a = new ViewController;
    ViewController* b = new ViewController;
    ViewController* c = new ViewController;
    QString letters(const QList<ViewController*>& list) const
    {
        QString text;
        // Order and repeats are kept, so a stack holding the same screen twice reads "AA". A
        // screen that is none of the three reads '?' and fails the comparison instead of being
        // skipped.
        for (ViewController* screen : list)
            text += screen == a ? 'A' : screen == b ? 'B' : screen == c ? 'C' : '?';
        return text;
    }
};

TEST_F(PaneNavigationTest, EachOperationLeavesItsStackCurrentScreenAndChildren)
{
    using Op = std::function<void(iPadNavigationController&, Screens&)>;
    // The operations name a screen by pointer to member because the table is built before any
    // screen exists. Each case makes its own Screens, and the member is looked up in it when the
    // operation runs.
    const auto push = [](ViewController* Screens::*screen) {
        return Op([screen](iPadNavigationController& pane, Screens& s) { pane.pushViewController(s.*screen); });
    };
    const auto present = [](ViewController* Screens::*screen) {
        return Op([screen](iPadNavigationController& pane, Screens& s) { pane.presentToView(s.*screen); });
    };
    const auto dismiss = [](ViewController* Screens::*screen) {
        return Op([screen](iPadNavigationController& pane, Screens& s) { pane.dismissToView(s.*screen); });
    };
    const Op pop = [](iPadNavigationController& pane, Screens&) { pane.popCurrentViewController(); };
    const Op popToRoot = [](iPadNavigationController& pane, Screens&) { pane.popToRootViewController(); };
    // Sets the stack and the current screen without a transition, so neither screen becomes a
    // child of the pane.
    const Op seed = [](iPadNavigationController& pane, Screens& s) {
        pane.setViewControllerStack({ s.a, s.b });
        pane.setCurrentViewController(s.b);
    };
    struct Case
    {
        const char* name;
        QList<Op> ops;
        QString stack;
        QChar current; // ' ' for none
        // Read once the fade is over. It can differ from the stack: "AA" has the single child "A",
        // and a seeded "AB" has none.
        QString childrenAfterFade;
    };
    // Present and dismiss both replace the whole stack, push adds to it, and a pop leaves the last
    // screen in place. In "present during a fade" the clock does not move between the three
    // presents, so B and C each arrive before the previous fade has ended, and C alone must
    // remain.
    const Case cases[] = {
        { "present into an empty pane", { present(&Screens::a) }, "A", 'A', "A" },
        { "present over a screen", { present(&Screens::a), present(&Screens::b) }, "B", 'B', "B" },
        { "dismiss over a screen", { dismiss(&Screens::a), dismiss(&Screens::b) }, "B", 'B', "B" },
        { "pushes", { present(&Screens::a), push(&Screens::b), push(&Screens::c) }, "ABC", 'C', "ABC" },
        { "pop", { present(&Screens::a), push(&Screens::b), pop }, "A", 'A', "A" },
        { "pop to root", { present(&Screens::a), push(&Screens::b), push(&Screens::c), popToRoot }, "A", 'A', "A" },
        { "push of a screen already in the stack", { push(&Screens::a), push(&Screens::a) }, "AA", 'A', "A" },
        { "pop back to the same screen", { push(&Screens::a), push(&Screens::a), pop }, "A", 'A', "A" },
        { "pop of one screen", { present(&Screens::a), pop }, "A", 'A', "A" },
        { "pop of an empty pane", { pop, popToRoot }, "", ' ', "" },
        { "present the root again", { present(&Screens::a), push(&Screens::b), present(&Screens::a) }, "A", 'A', "A" },
        { "present a screen that is a child already", { push(&Screens::a), push(&Screens::b), dismiss(&Screens::b) },
            "B", 'B', "B" },
        { "present during a fade", { present(&Screens::a), present(&Screens::b), present(&Screens::c) }, "C", 'C',
            "C" },
        { "a seeded stack shows nothing", { seed }, "AB", 'B', "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iPadNavigationController pane;
        pane.view()->setFrame(QRectF(0, 0, 400, 700));
        Screens s;
        for (const Op& op : c.ops)
            op(pane, s);
        EXPECT_EQ(s.letters(pane.viewControllerStack()), c.stack);
        // The current screen is wrapped in a list of one so that letters() can name it. With no
        // current screen the list is empty and so is the text, which matches the ' ' of the table.
        EXPECT_EQ(s.letters(pane.currentViewController() ? QList<ViewController*> { pane.currentViewController() }
                                                         : QList<ViewController*> {}),
            c.current == ' ' ? QString() : QString(c.current));
        // 600 ms is past the half-second fade, so the outgoing screens have left the pane by now.
        AnimationClock::advance(600);
        EXPECT_EQ(s.letters(pane.childViewControllers()), c.childrenAfterFade);
        // The seeded case has a current screen that was never shown, so its frame and alpha are
        // not checked.
        if (ViewController* current = pane.currentViewController(); current && !c.childrenAfterFade.isEmpty()) {
            EXPECT_EQ(current->view()->frame(), QRectF(0, 0, 400, 700));
            EXPECT_DOUBLE_EQ(current->view()->presentationAlpha(), 1.0);
        }
        // A screen without a parent belongs to nobody and is deleted here. One that still has a
        // parent is left to it, since deleting it here as well would free it twice.
        for (ViewController* screen : { s.a, s.b, s.c })
            if (!screen->parentViewController())
                delete screen;
    }
}

TEST_F(PaneNavigationTest, TheNewScreenFadesInOverHalfASecondAndThePresentCompletesAtTheEnd)
{
    iPadNavigationController pane;
    pane.view()->setFrame(QRectF(0, 0, 300, 500));
    auto* first = new ViewController;
    auto* second = new ViewController;
    int completions = 0;
    pane.presentToView(first, [&] { ++completions; });
    AnimationClock::advance(600);
    EXPECT_EQ(completions, 1);
    pane.presentToView(second, [&] { ++completions; });
    // The presentation alpha is the value being animated at this moment, so it starts near 0
    // although the fade is heading for 1.
    EXPECT_NEAR(second->view()->presentationAlpha(), 0.0, 0.01);
    AnimationClock::advance(250);
    // The wide bounds show that the fade is under way at 250 of its 500 ms without fixing its
    // easing curve.
    EXPECT_GT(second->view()->presentationAlpha(), 0.1);
    EXPECT_LT(second->view()->presentationAlpha(), 0.9);
    // Both screens are on screen during the fade, the new one on top.
    EXPECT_EQ(pane.childViewControllers().size(), 2);
    EXPECT_EQ(pane.view()->children().last(), second->view());
    EXPECT_EQ(completions, 1);
    // 250 + 300 = 550 ms, just past the end: the second completion has run once and the first
    // screen is no longer a child.
    AnimationClock::advance(300);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(pane.childViewControllers(), QList<ViewController*> { second });
}

TEST_F(PaneNavigationTest, TheMapAndAnalyticsPanesHoldTheirRootsWithoutShowingThem)
{
    Storyboard::registerScenes();
    AnalyticsContainerViewController analytics;
    ASSERT_TRUE(analytics.analyticsViewController());
    analytics.loadViewIfNeeded();
    // Loading the view puts the root in the stack and makes it current, yet adds no child: the
    // same state as the seeded case above.
    EXPECT_EQ(analytics.viewControllerStack(), QList<ViewController*> { analytics.analyticsViewController() });
    EXPECT_EQ(analytics.currentViewController(), analytics.analyticsViewController());
    EXPECT_TRUE(analytics.childViewControllers().isEmpty());
    // The inspector has no root of its own, so it is still empty after loading, as are the left
    // and fullscreen panes below.
    InspectorViewController inspector;
    inspector.loadViewIfNeeded();
    EXPECT_TRUE(inspector.viewControllerStack().isEmpty() && !inspector.currentViewController());

    MapPaneContainerViewController pane;
    ASSERT_TRUE(pane.propertiesMapViewController());
    // The map screen is available before the view loads, but it enters the stack only with
    // loading.
    EXPECT_TRUE(pane.viewControllerStack().isEmpty());
    pane.loadViewIfNeeded();
    EXPECT_EQ(pane.viewControllerStack(), QList<ViewController*> { pane.propertiesMapViewController() });
    EXPECT_EQ(pane.currentViewController(), pane.propertiesMapViewController());
    EXPECT_TRUE(pane.childViewControllers().isEmpty());
    LeftPaneContainerViewController left;
    FullscreenContainerViewController fullscreen;
    left.loadViewIfNeeded();
    fullscreen.loadViewIfNeeded();
    EXPECT_TRUE(left.viewControllerStack().isEmpty() && fullscreen.viewControllerStack().isEmpty());
}

TEST_F(PaneNavigationTest, ThePlaceholderShowsItsTitleInTheOrientationsOfTheDevice)
{
    PlaceholderViewController about;
    about.setTitle(QStringLiteral("ABOUT"));
    about.loadViewIfNeeded();
    ASSERT_TRUE(about.label());
    EXPECT_EQ(about.label()->text(), QStringLiteral("ABOUT"));
    // Without a title the label is still made, with empty text.
    PlaceholderViewController untitled;
    untitled.loadViewIfNeeded();
    ASSERT_TRUE(untitled.label());
    EXPECT_EQ(untitled.label()->text(), QString());

    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    // The same placeholder is asked under both profiles, so its answer must follow the device at
    // the time of the call and not the one it was loaded on.
    EXPECT_EQ(about.supportedOrientations(), platform::InterfaceOrientationMask::portrait);
    platform::Device::configure(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    EXPECT_EQ(about.supportedOrientations(), platform::InterfaceOrientationMask::landscape);
}

} // namespace
