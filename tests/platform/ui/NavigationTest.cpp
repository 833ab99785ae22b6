/*
 * Drives a navigation stack on a test screen and checks what is on top, which appearance calls
 * came in what order, what the bar shows and where taps land. Most tests share a fixture whose
 * four screens, A to D, write their calls to one log, with A as the root. Tests that look into the
 * middle of a slide set the animation clock to manual, advance it themselves and put it back to
 * instant at the end; the others call settle() to let an animated change finish. The last tests
 * cover the tab bar, the orientation policy and a push during a slide.
 */
#include "platform/ui/RecordingViewController.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"
#include "support/Settle.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TabBarController.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <functional>

using namespace platform;
using uitest::RecordingViewController;
using uitest::ScreenFixture;

namespace {
struct NavigationFixture : ::testing::Test
{
    // Declared before the fixture and so destroyed after it: the screens hold a pointer to this
    // list and may still write to it while they are taken down.
    QStringList log;
    ScreenFixture fixture;
    NavigationController* navigation = nullptr;
    // Plain pointers, indexed 0 to 3 for A to D. A popped screen is deleted once its posted events
    // have run, and its entry here then dangles; use a QPointer to ask whether it still lives.
    QList<RecordingViewController*> screens;

    void SetUp() override
    {
        for (const char* name : { "A", "B", "C", "D" })
            screens.append(new RecordingViewController(name, &log));
        for (RecordingViewController* screen : screens)
            made.append(screen);
        navigation = new NavigationController(screens[0]);
        fixture.show(navigation);
        // Showing the root has logged its own calls; a test should see only those it causes.
        log.clear();
    }
    void TearDown() override
    {
        // The stack's screens go with the navigation; those a test never pushed have no owner.
        for (const QPointer<ViewController>& screen : std::as_const(made)) {
            // Runs while the stack still stands, so a screen in it has a parent and is left alone.
            // A screen already deleted reads as null through its QPointer.
            if (screen && !screen->parent() && !screen->parentViewController())
                delete screen.data();
        }
    }
    // Every screen whose lifetime TearDown has to look after. A test that makes more screens adds
    // them here, so that they are freed even when an assertion ends the test early.
    QList<QPointer<ViewController>> made;
    // Builds the stack A, B, C, D with D on top. The loop starts at 1 because A is already the
    // root, and the log is emptied so that it begins with the test's own steps.
    void pushRest()
    {
        for (int i = 1; i < screens.size(); ++i)
            navigation->pushViewController(screens[i], false);
        ScreenFixture::settle();
        log.clear();
    }
};
} // namespace

TEST_F(NavigationFixture, PushShowsOnlyTheTopAndSlidesOnTheClock)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    navigation->pushViewController(screens[1], true);
    EXPECT_TRUE(navigation->isTransitioning());
    // The stack changes at once; only the picture and the viewDidAppear call wait for the slide to
    // end.
    EXPECT_EQ(navigation->topViewController(), screens[1]);
    // Half way the new screen is still partly off to the right.
    AnimationClock::advance(NavigationController::slideDuration * 500);
    EXPECT_GT(screens[1]->view()->frame().x(), 0);
    EXPECT_FALSE(log.contains("B.viewDidAppear"));
    AnimationClock::advance(NavigationController::slideDuration * 600);
    EXPECT_FALSE(navigation->isTransitioning());
    EXPECT_EQ(screens[1]->view()->frame().x(), 0);
    EXPECT_TRUE(log.contains("B.viewDidAppear"));
    EXPECT_TRUE(screens[0]->view()->isHidden());
    EXPECT_FALSE(screens[1]->view()->isHidden());
    // The clock's mode is shared by the whole process. Left on manual, later slides would stand
    // still until somebody advanced them.
    AnimationClock::setMode(AnimationClock::Mode::instant);
}

TEST_F(NavigationFixture, PopToAScreenAndToTheRoot)
{
    pushRest();
    ASSERT_EQ(navigation->viewControllers().size(), 4);

    QPointer<ViewController> c(screens[2]);
    QPointer<ViewController> d(screens[3]);
    const QList<ViewController*> popped = navigation->popToViewController(screens[1], true);
    ScreenFixture::settle();
    // The popped screens come back in stack order, lowest first. Only their addresses are compared
    // here.
    EXPECT_EQ(popped, (QList<ViewController*> { screens[2], screens[3] }));
    EXPECT_EQ(navigation->topViewController(), screens[1]);
    // Only the screen that was on top disappears; the one below it never showed.
    EXPECT_EQ(log,
        (QStringList { "C.willMoveToNil", "D.willMoveToNil", "D.viewWillDisappear", "B.viewWillAppear",
            "D.viewDidDisappear", "B.viewDidAppear", "C.didMoveToNil", "D.didMoveToNil" }));
    // Lets the deletions posted by the pop run. The stack owned both screens, and the caller who
    // gets them back in the list does not become their owner.
    testsupport::settle({ .postedSoFar = true });
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(d.isNull());

    EXPECT_TRUE(navigation->popToViewController(screens[1], true).isEmpty()); // already on top
    // The stack is A, B by now, so going to the root takes off one screen.
    EXPECT_EQ(navigation->popToRootViewController(false).size(), 1);
    EXPECT_EQ(navigation->topViewController(), screens[0]);
    EXPECT_EQ(navigation->popViewController(true), nullptr); // the root stays
}

TEST_F(NavigationFixture, BarShowsTitleBackButtonAndItems)
{
    NavigationBar* bar = navigation->navigationBar();
    EXPECT_EQ(bar->titleText(), "A");
    EXPECT_FALSE(bar->isBackButtonShown());
    // 47 is the safe area at the top of the screen, which the bar covers in addition to its own
    // height.
    EXPECT_EQ(bar->frame().height(), 47 + NavigationBar::barHeight);

    int saves = 0;
    screens[1]->navigationItem()->setRightBarButtonItem(
        new BarButtonItem("Save", BarButtonItem::Style::done, [&saves] { ++saves; }));
    // The bar makes a view for the item's button; the identifier is what findView finds that view
    // by.
    screens[1]->navigationItem()->rightBarButtonItem()->setAccessibilityIdentifier("save");
    navigation->pushViewController(screens[1], false);
    EXPECT_EQ(bar->titleText(), "B");
    EXPECT_TRUE(bar->isBackButtonShown());
    EXPECT_EQ(bar->backButtonTitle(), "A");

    View* save = View::findView(bar, "save");
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    EXPECT_EQ(saves, 1);
    screens[1]->navigationItem()->rightBarButtonItem()->setEnabled(false);
    // Looked up again because a change of the button may give it a new view in the bar. The click
    // on the disabled button must leave the count at 1.
    save = View::findView(bar, "save");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    EXPECT_EQ(saves, 1);

    // The back button pops.
    QTest::mouseClick(bar->backButtonView(), Qt::LeftButton, {}, bar->backButtonView()->rect().center());
    ScreenFixture::settle();
    EXPECT_EQ(navigation->topViewController(), screens[0]);

    // A long previous title gives "Back"; a back title set on the item wins.
    screens[0]->setTitle("A very long screen title");
    // C is pushed here, since B went with the pop just above and may not be used again.
    navigation->pushViewController(screens[2], false);
    EXPECT_EQ(bar->backButtonTitle(), "Back");
    screens[0]->navigationItem()->setBackButtonTitle("Home");
    // The back title belongs to the item of the screen below, A, and a change to it reaches the
    // bar while C is showing.
    EXPECT_EQ(bar->backButtonTitle(), "Home");

    // Left items replace the back button; a title view replaces the title.
    screens[2]->navigationItem()->setLeftBarButtonItem(new BarButtonItem("Close", BarButtonItem::Style::plain, {}));
    EXPECT_FALSE(bar->isBackButtonShown());
    auto* titleView = new QWidget;
    titleView->resize(100, 30);
    screens[2]->navigationItem()->setTitleView(titleView);
    EXPECT_EQ(titleView->parentWidget(), bar);
    EXPECT_TRUE(bar->titleLabelView()->isHidden());

    // A title view the bar had to narrow gets its own width back once there is room again.
    const QRectF wide = bar->frame();
    // With the Close button beside it, a bar of 150 has less than 100 left for the title view. The
    // layout is flagged and run by hand so that the new width can be read at once.
    bar->setFrame(QRectF(wide.topLeft(), QSizeF(150, wide.height())));
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_LT(titleView->width(), 100);
    bar->setFrame(wide);
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    // The bar has to remember the width the view came with: going by its current, narrowed width
    // would leave it small for good.
    EXPECT_EQ(titleView->width(), 100);
}

// A screen takes its own button off the bar and puts it back as its state changes: the bar never deletes a
// button that has an owner, while one given without an owner is the item's and goes once it is replaced.
TEST_F(NavigationFixture, AButtonWithAnOwnerOutlivesBeingTakenOffTheBar)
{
    NavigationBar* bar = navigation->navigationBar();
    NavigationItem* item = screens[0]->navigationItem();
    int shares = 0;
    // The last argument makes screen A the owner. Both buttons are held in QPointers, so a
    // deletion shows as null instead of a dangling pointer.
    QPointer<BarButtonItem> own = new BarButtonItem("Share", BarButtonItem::Style::plain, [&shares] { ++shares; }, screens[0]);
    own->setAccessibilityIdentifier("share");
    QPointer<BarButtonItem> given = new BarButtonItem("Edit", BarButtonItem::Style::plain, {});
    // Several rounds, because putting the button back must not add up: a connection left over from
    // an earlier round would count one tap twice, and shares would run ahead of round + 1.
    for (int round = 0; round < 3; ++round) {
        item->setRightBarButtonItem(own);
        ScreenFixture::settle();
        View* shown = View::findView(bar, "share");
        ASSERT_NE(shown, nullptr) << "round " << round;
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
        EXPECT_EQ(shares, round + 1);
        item->setRightBarButtonItem(nullptr);
        // What deleteLater would have done by now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenFixture::settle();
        ASSERT_TRUE(own) << "round " << round;
        // Setting the button on the item and taking it off again leaves its owner as it was.
        EXPECT_EQ(own->parent(), screens[0]);
        EXPECT_EQ(View::findView(bar, "share"), nullptr);
    }
    item->setRightBarButtonItem(given);
    // A button without an owner becomes the item's child. Replacing it by the screen's button then
    // deletes it, which the check after the deferred deletions shows.
    EXPECT_EQ(given->parent(), item);
    item->setRightBarButtonItem(own);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(given);
    ASSERT_TRUE(own);
    // Once off the bar, the screen's button no longer reaches the bar.
    item->setRightBarButtonItem(nullptr);
    int changes = 0;
    QObject::connect(item, &NavigationItem::changed, [&changes] { ++changes; });
    own->setTitle("Share again");
    EXPECT_EQ(changes, 0);
}

// A tap meant for a screen that goes never lands on the next screen's control at the same place: the top
// screen's Done and a button of its own stand where the screen under it has Invite and a button of its own.
// The top screen pops itself (as a picker does a moment after a choice) while a press is down, or a tap comes
// during the slide; once the slide has ended, the screen under it takes taps again.
TEST_F(NavigationFixture, ATapMeantForAScreenThatWentNeverLandsOnTheNextOne)
{
    // Where press and release fall in relation to the pop. In the first two the press goes to the
    // top screen, and the release comes halfway through the slide or after it; in the last the
    // whole tap comes halfway.
    enum class When { pressedBeforeThePopReleasedDuringIt, pressedBeforeThePopReleasedAfterIt, duringTheSlide };
    // The bar's right button; a button in the screens' content; a view of the content with a tap of its own
    // (a row that chooses).
    enum class Target { bar, button, tapView };
    struct Case
    {
        const char* name;
        When when;
        Target target;
    };
    const Case cases[] = {
        { "bar: press, pop, release in the slide", When::pressedBeforeThePopReleasedDuringIt, Target::bar },
        { "bar: press, pop, release after the slide", When::pressedBeforeThePopReleasedAfterIt, Target::bar },
        { "bar: a tap in the slide", When::duringTheSlide, Target::bar },
        { "button: press, pop, release in the slide", When::pressedBeforeThePopReleasedDuringIt, Target::button },
        { "button: press, pop, release after the slide", When::pressedBeforeThePopReleasedAfterIt, Target::button },
        { "button: a tap in the slide", When::duringTheSlide, Target::button },
        { "tap view: press, pop, release in the slide", When::pressedBeforeThePopReleasedDuringIt, Target::tapView },
        { "tap view: press, pop, release after the slide", When::pressedBeforeThePopReleasedAfterIt, Target::tapView },
        { "tap view: a tap in the slide", When::duringTheSlide, Target::tapView },
    };
    // The clicks below go to the window and not to a widget, so that the normal search for the
    // view under the point takes place. That needs a window that is really on screen.
    fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
    // The input layer watches the application's input once any view has a recognizer, as every app screen
    // does (a list's selection, a background tap).
    screens[0]->view()->addGestureRecognizer(new TapGestureRecognizer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int invites = 0;
        int dones = 0;
        // New screens for each case, since the pop ends the life of the top one.
        auto* under = new RecordingViewController("Form", &log);
        auto* top = new RecordingViewController("Picker", &log);
        made << under << top;
        // Both bar buttons have the title "Done", which gives them the same size and place in the
        // bar. Only the identifiers and the counters tell them apart.
        under->navigationItem()->setRightBarButtonItem(
            new BarButtonItem("Done", BarButtonItem::Style::done, [&invites] { ++invites; }));
        under->navigationItem()->rightBarButtonItem()->setAccessibilityIdentifier("invite");
        top->navigationItem()->setRightBarButtonItem(
            new BarButtonItem("Done", BarButtonItem::Style::done, [&dones] { ++dones; }));
        top->navigationItem()->rightBarButtonItem()->setAccessibilityIdentifier("done");
        const QRectF place(40, 120, 200, 60);
        for (const auto& [screen, counter] : { std::pair { under, &invites }, std::pair { top, &dones } }) {
            // A plain local pointer for the lambdas to copy. It points at the counter of this
            // case, and bar button, content button and row of one screen all add to the same one.
            int* taps = counter;
            auto* button = new Button(QStringLiteral("Go"), Button::Type::system, screen->view());
            button->setAccessibilityIdentifier(screen == under ? "invite button" : "done button");
            button->setFrame(place);
            button->addTarget(ControlEvent::touchUpInside, [taps](Control*) { ++*taps; });
            auto* row = new View(QRectF(40, 300, 200, 60), screen->view());
            row->setAccessibilityIdentifier(screen == under ? "invite row" : "done row");
            auto* tap = new TapGestureRecognizer;
            tap->addTarget([taps](GestureRecognizer& recognizer) {
                // Counts only the end of the gesture, so a tap adds one whatever other states the
                // recognizer reports.
                if (recognizer.state() == GestureRecognizer::State::ended)
                    ++*taps;
            });
            row->addGestureRecognizer(tap);
        }
        navigation->setViewControllers({ screens[0], under, top }, false);
        ScreenFixture::settle();

        // From here on the slide moves only when the test advances the clock, which fixes the
        // moment of each event.
        AnimationClock::setMode(AnimationClock::Mode::manual);
        QWidget* aim = c.target == Target::bar ? View::findView(navigation->navigationBar(), "done")
            : c.target == Target::button       ? View::findView(top->view(), "done button")
                                               : View::findView(top->view(), "done row");
        ASSERT_TRUE(aim);
        QWindow* window = uitest::windowHandleOf(aim);
        // The point is worked out in window coordinates before the pop: afterwards the view slides
        // away and may be deleted, so aim is not used again.
        const QPoint at = uitest::windowPoint(aim, QRectF(aim->rect()).center());
        const double slide = NavigationController::slideDuration * 1000;
        if (c.when == When::duringTheSlide) {
            navigation->popViewController(true);
            AnimationClock::advance(slide / 2);
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            // Half a slide and then a whole one: 1.5 durations in all, so the pop has ended before
            // the checks.
            AnimationClock::advance(slide);
        } else {
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            navigation->popViewController(true);
            // Either half a slide, with both screens still moving, or two whole ones, with the pop
            // long over when the finger lifts.
            AnimationClock::advance(c.when == When::pressedBeforeThePopReleasedDuringIt ? slide / 2 : slide * 2);
            // Carries out the deletions posted up to now, so the release may come when the pressed
            // view no longer exists.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at, 20);
            AnimationClock::advance(slide);
        }
        ScreenFixture::settle();
        EXPECT_EQ(navigation->topViewController(), under);
        // Neither counter may move: the tap must not reach the screen below, nor may it still set
        // off the control of the screen that left.
        EXPECT_EQ(invites, 0);
        EXPECT_EQ(dones, 0);

        // The screen that came takes a tap of its own at that place once it stands.
        QTest::mouseClick(window, Qt::LeftButton, {}, at, 400);
        ScreenFixture::settle();
        EXPECT_EQ(invites, 1);
        EXPECT_EQ(dones, 0);
        AnimationClock::setMode(AnimationClock::Mode::instant);
        // Back to the root alone, with the clock on instant again so that the next case starts
        // from a stack at rest.
        navigation->setViewControllers({ screens[0] }, false);
        ScreenFixture::settle();
    }
}

TEST_F(NavigationFixture, HiddenAndOpaqueBarsMoveTheContent)
{
    navigation->pushViewController(screens[1], false);
    EXPECT_EQ(screens[1]->view()->frame().top(), 0); // under a translucent bar
    navigation->navigationBar()->setTranslucent(false);
    navigation->view()->setNeedsLayout();
    navigation->view()->layoutIfNeeded();
    // An opaque bar pushes the content down by its whole height, the 47 of the safe area and the
    // 44 of the bar, so the screen begins at 91.
    EXPECT_EQ(screens[1]->view()->frame().top(), 47 + 44);
    navigation->setNavigationBarHidden(true);
    EXPECT_TRUE(navigation->navigationBar()->isHidden());
    EXPECT_EQ(screens[1]->view()->frame().top(), 0);
    // With the bar hidden the content starts at the very top, and the inset that remains is the
    // screen's own 47, without the bar's 44.
    EXPECT_EQ(screens[1]->safeAreaInsets().top, 47);
}

TEST_F(NavigationFixture, InteractivePopCanBeTurnedOff)
{
    navigation->pushViewController(screens[1], false);
    navigation->setInteractivePopGestureEnabled(false);
    // False means that no pop was begun, and the stack stays as it was.
    EXPECT_FALSE(navigation->performInteractivePop());
    EXPECT_EQ(navigation->topViewController(), screens[1]);
    navigation->setInteractivePopGestureEnabled(true);
    EXPECT_TRUE(navigation->performInteractivePop());
    ScreenFixture::settle();
    EXPECT_EQ(navigation->topViewController(), screens[0]);
}

TEST_F(NavigationFixture, DelegateHearsWillAndDidShow)
{
    struct Delegate : NavigationControllerDelegate
    {
        QStringList calls;
        void willShow(NavigationController*, ViewController* c, bool) override { calls << "will " + c->title(); }
        void didShow(NavigationController*, ViewController* c, bool) override { calls << "did " + c->title(); }
    } delegate;
    navigation->setDelegate(&delegate);
    navigation->pushViewController(screens[1], true);
    ScreenFixture::settle();
    navigation->popViewController(true);
    ScreenFixture::settle();
    // Each change gives one pair, will before did. For a pop the screen named is the one that
    // comes into view, not the one that leaves.
    EXPECT_EQ(delegate.calls, (QStringList { "will B", "did B", "will A", "did A" }));
    // The delegate is a local object and the navigation outlives it, so the pointer is taken back
    // before the function returns.
    navigation->setDelegate(nullptr);
}

TEST_F(NavigationFixture, SetViewControllersReplacesTheStack)
{
    // A stays in the stack but is covered, so it disappears; D on top appears; C in between is
    // never shown and gets no appearance call. Without animation the calls are in the log as soon
    // as this returns.
    navigation->setViewControllers({ screens[0], screens[2], screens[3] }, false);
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*> { screens[0], screens[2], screens[3] }));
    EXPECT_EQ(screens[3]->navigationController(), navigation);
    EXPECT_TRUE(log.contains("A.viewDidDisappear"));
    EXPECT_TRUE(log.contains("D.viewDidAppear"));
    EXPECT_FALSE(log.contains("C.viewWillAppear"));
    // A screen cannot be pushed twice.
    navigation->pushViewController(screens[2], false);
    EXPECT_EQ(navigation->viewControllers().size(), 3);
}

TEST(NavigationInTabs, HidesBottomBarWhenPushed)
{
    ScreenFixture fixture;
    auto* root = new ViewController;
    auto* navigation = new NavigationController(root);
    auto* tabs = new TabBarController;
    tabs->setViewControllers({ navigation });
    fixture.show(tabs);
    EXPECT_TRUE(tabs->isTabBarVisible());
    auto* detail = new ViewController;
    // Set before the push, because the tab bar is hidden as part of pushing the screen.
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, false);
    EXPECT_FALSE(tabs->isTabBarVisible());
    // Without the tab bar, the screen's own bottom inset of 34 is left. With the bar back, the
    // root's inset is the bar's height and nothing is added to it.
    EXPECT_EQ(detail->safeAreaInsets().bottom, 34);
    navigation->popViewController(false);
    EXPECT_TRUE(tabs->isTabBarVisible());
    EXPECT_EQ(root->safeAreaInsets().bottom, tabs->tabBarHeight());
}

TEST(NavigationOrientation, AnInstalledPolicyAnswersForEveryStack)
{
    NavigationController empty;
    NavigationController withScreen(new ViewController);
    EXPECT_EQ(empty.supportedOrientations(), ViewController().supportedOrientations());
    EXPECT_TRUE(empty.shouldAutorotate());

    // Notes which stacks the policy is asked about. The first function fills it and the second
    // does not, so the list counts only the questions about orientations.
    QList<const NavigationController*> asked;
    NavigationController::setOrientationPolicy({
        [&](const NavigationController& navigation) {
            asked.append(&navigation);
            return navigation.topViewController() ? int(InterfaceOrientationMask::all)
                                                  : int(InterfaceOrientationMask::landscapeLeft);
        },
        [](const NavigationController& navigation) { return navigation.topViewController() != nullptr; },
    });
    EXPECT_EQ(empty.supportedOrientations(), InterfaceOrientationMask::landscapeLeft);
    EXPECT_FALSE(empty.shouldAutorotate());
    EXPECT_EQ(withScreen.supportedOrientations(), InterfaceOrientationMask::all);
    EXPECT_TRUE(withScreen.shouldAutorotate());
    // One call for each question, in the order asked, and with the very controller that was asked.
    EXPECT_EQ(asked, (QList<const NavigationController*> { &empty, &withScreen }));

    // Only the autorotation rule: orientations fall back to the built-in answer.
    NavigationController::setOrientationPolicy({ {}, [](const NavigationController&) { return false; } });
    EXPECT_EQ(empty.supportedOrientations(), ViewController().supportedOrientations());
    EXPECT_FALSE(withScreen.shouldAutorotate());

    // The policy holds for every stack in the process, so it is removed here; an empty one brings
    // back the built-in answers for later tests.
    NavigationController::setOrientationPolicy({});
    EXPECT_TRUE(empty.shouldAutorotate());
}

// A push that comes while the stack still slides (a back tapped, and a row tapped at once) shows its screen
// with every appearance call, so a screen that loads in viewWillAppear loads.
TEST_F(NavigationFixture, APushWhileTheStackSlidesStillShowsItsScreen)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    navigation->pushViewController(screens[1], false);
    ScreenFixture::settle();
    struct Case
    {
        const char* name;
        // The change that sets the stack sliding, run just before the push under test.
        std::function<void()> before;
    };
    const QList<Case> cases {
        { "during a pop", [&] { navigation->popViewController(true); } },
        { "during a pop to the root", [&] { navigation->popToRootViewController(true); } },
        { "during a push", [&] { navigation->pushViewController(screens[3], true); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from A with B on top, at rest and with an empty log, so that the calls
        // found at the end belong to this case.
        navigation->setViewControllers({ screens[0], screens[1] }, false);
        AnimationClock::advance(1000);
        ScreenFixture::settle();
        log.clear();
        c.before();
        // The first slide has begun and is not over when the next push arrives.
        AnimationClock::advance(50);
        navigation->pushViewController(screens[2], true);
        // Long enough for what is left of the first slide and the whole of the second, even if one
        // waits for the other.
        AnimationClock::advance(2000);
        ScreenFixture::settle();
        EXPECT_EQ(navigation->topViewController(), screens[2]);
        EXPECT_FALSE(screens[2]->view()->isHidden());
        EXPECT_TRUE(screens[1]->view()->isHidden());
        // The whole log goes into the failure message, since a failed contains() does not tell
        // which calls did come.
        EXPECT_TRUE(log.contains(QStringLiteral("C.viewWillAppear"))) << log.join(", ").toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("C.viewDidAppear"))) << log.join(", ").toStdString();
    }
    AnimationClock::setMode(AnimationClock::Mode::instant);
}
