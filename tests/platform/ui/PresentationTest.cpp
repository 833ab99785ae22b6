/*
 * Presents screens over one another and checks where they come to rest, which callbacks run, what
 * gets released, and who is painted and tapped meanwhile. A test puts a presenter into a
 * ScreenFixture, presents a second controller from it, and lets the transition finish before it
 * looks at frames, logs or weak pointers. Tests that look inside a running transition switch the
 * shared AnimationClock to manual, step it by milliseconds, and set it back to instant at their
 * end. The small controllers and views defined along the way record what happens to them (calls,
 * layouts, taps, paints), and the tests compare those records with numbers worked out from the
 * device's size.
 */
#include "platform/ui/RecordingViewController.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

using namespace platform;
using uitest::RecordingViewController;
using uitest::ScreenFixture;

TEST(Presentation, FormSheetIsCentredAndDimmedOnATabletAndFullScreenOnAPhone)
{
    struct Case
    {
        const char* name;
        DeviceProfile profile;
        QRectF frame;
        bool dimmed;
    };
    // The tablet is 1024 by 1366, so a sheet of 540 by 620 sits at (242, 373). On the phone the
    // same style fills the whole 390 by 844 and has no dimming view.
    const QList<Case> cases = {
        { "tablet", DeviceProfile::tablet(), QRectF((1024 - 540) / 2.0, (1366 - 620) / 2.0, 540, 620), true },
        { "phone", DeviceProfile::phone(), QRectF(0, 0, 390, 844), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture fixture(c.profile);
        auto* presenter = new ViewController;
        fixture.show(presenter);
        auto* sheet = new ViewController;
        sheet->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        bool completed = false;
        presenter->present(sheet, true, [&completed] { completed = true; });
        ScreenFixture::settle();
        EXPECT_TRUE(completed);
        EXPECT_EQ(sheet->view()->frame(), c.frame);
        PresentationController* presentation = sheet->presentationController();
        // Stops the test here on null, since the lines below dereference the pointer.
        ASSERT_NE(presentation, nullptr);
        EXPECT_EQ(presentation->dimmingView() != nullptr, c.dimmed);
        if (presentation->dimmingView()) {
            EXPECT_DOUBLE_EQ(presentation->dimmingView()->alpha(), 1.0);
        }
        EXPECT_EQ(sheet->presentingViewController(), presenter);
        EXPECT_EQ(sheet->viewWindow(), fixture.window);
    }
}

TEST(Presentation, DismissRunsTheCompletionAndReleasesTheScreen)
{
    ScreenFixture fixture;
    auto* presenter = new ViewController;
    fixture.show(presenter);
    // A QPointer turns null when its object is destroyed, so the check at the end tells a screen
    // that was released from one that was merely detached.
    QPointer<ViewController> presented = new ViewController;
    presenter->present(presented, true);
    ScreenFixture::settle();
    ASSERT_EQ(presenter->presentedViewController(), presented);

    bool done = false;
    presented->dismiss(true, [&done] { done = true; });
    ScreenFixture::settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // The check for release comes after the events posted so far have run, so a deletion put off
    // to a later turn of the event loop is counted.
    testsupport::settle({ .postedSoFar = true });
    EXPECT_TRUE(presented.isNull());

    // Dismissing with nothing presented still completes.
    done = false;
    // No settling follows: with nothing to close, the completion has to run before dismiss
    // returns.
    presenter->dismiss(false, [&done] { done = true; });
    EXPECT_TRUE(done);
}

// A transition that never ends because its screen went first must let go of everything it held: the
// completion (and what it captured) goes with the screen, whichever way the transition ran.
TEST(Presentation, AScreenThatGoesMidTransitionReleasesItsCompletion)
{
    for (const bool presenting : { true, false }) {
        SCOPED_TRACE(presenting ? "presenting" : "dismissing");
        ScreenFixture fixture;
        auto* presenter = new ViewController;
        fixture.show(presenter);
        QPointer<ViewController> presented = new ViewController;
        // The completion captures this pointer by value, so its lifetime stands for the
        // completion's: while any copy of the closure exists, the weak pointer below does not
        // expire.
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> watch = held;
        bool ran = false;
        if (presenting) {
            presenter->present(presented, true, [held, &ran] { ran = true; });
        } else {
            // Presented at once and settled first, so that the dismissal is the one transition
            // under way when the screen is deleted.
            presenter->present(presented, false);
            ScreenFixture::settle();
            presented->dismiss(true, [held, &ran] { ran = true; });
        }
        // Gives up the test's own share. From here the transition's copy is what keeps the value
        // alive, so the assertion below shows that the completion is still waiting.
        held.reset();
        ASSERT_FALSE(watch.expired());
        // The screen goes before the transition's end has run.
        delete presented.data();
        testsupport::settle({ .events = false, .passes = 1 });
        // The completion is dropped and not called: its end never came, and what it captured is
        // freed all the same.
        EXPECT_FALSE(ran);
        EXPECT_TRUE(watch.expired());
    }
}

// A presents B and B presents C; a dismissal asked of A takes both away and leaves A on top.
TEST(Presentation, DismissingTheLowestClosesTheWholeChain)
{
    QStringList log;
    ScreenFixture fixture;
    auto* a = new RecordingViewController("A", &log);
    fixture.show(a);
    auto* b = new RecordingViewController("B", &log);
    auto* c = new RecordingViewController("C", &log);
    a->present(b, false);
    ScreenFixture::settle();
    b->present(c, false);
    ScreenFixture::settle();
    EXPECT_EQ(ViewController::topMostViewController(), c);
    // Cleared so that the checks below see the dismissal's entries alone, without the appearances
    // from building the chain.
    log.clear();

    bool done = false;
    a->dismiss(true, [&done] { done = true; });
    ScreenFixture::settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    // A's appearance closes the log, after the disappearance of what lay above it.
    EXPECT_EQ(log.last(), "A.viewDidAppear");
    EXPECT_TRUE(log.contains("C.viewDidDisappear"));
    EXPECT_EQ(ViewController::topMostViewController(), a);
}

TEST(Presentation, SecondPresentFromTheSameScreenIsRefused)
{
    ScreenFixture fixture;
    auto* a = new ViewController;
    fixture.show(a);
    auto* first = new ViewController;
    a->present(first, false);
    QPointer<ViewController> second = new ViewController;
    bool called = false;
    // The first presentation was just begun and already occupies the presenter, so this one is
    // turned away, and its completion is not called to say so.
    a->present(second, false, [&called] { called = true; });
    ScreenFixture::settle();
    EXPECT_EQ(a->presentedViewController(), first);
    EXPECT_FALSE(called);
    // Nobody holds the refused screen: it goes on a later turn. One that has an owner by then stays.
    testsupport::settle({ .postedSoFar = true });
    EXPECT_TRUE(second.isNull());
    QObject owner;
    QPointer<ViewController> kept = new ViewController;
    a->present(kept, false);
    // The owner is given after the refusal but before the event loop turns, so whether the screen
    // has an owner must be judged when the deletion comes due and not at the refusal. The owner
    // deletes it at the end of the test.
    kept->setParent(&owner);
    testsupport::settle({ .postedSoFar = true });
    EXPECT_FALSE(kept.isNull());
}

TEST(Presentation, OverCurrentContextCoversTheContextScreenOnly)
{
    ScreenFixture fixture;
    auto* context = new ViewController;
    auto* navigation = new NavigationController(context);
    fixture.show(navigation);
    // Marks this screen as the one to cover. It sits inside a navigation controller, so covering
    // it differs from covering the window: the overlay goes into its view and takes its bounds as
    // frame.
    context->setDefinesPresentationContext(true);
    auto* overlay = new ViewController;
    overlay->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    overlay->setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
    context->present(overlay, true);
    ScreenFixture::settle();
    EXPECT_TRUE(overlay->view()->isDescendantOf(context->view()));
    EXPECT_EQ(overlay->view()->frame(), context->view()->bounds());
    // A cross dissolve works on the alpha, so a value left below 1 would mean the fade did not
    // finish.
    EXPECT_DOUBLE_EQ(overlay->view()->alpha(), 1.0);
    // The covered screen still counts as appeared, since the overlay lies within it and does not
    // replace it.
    EXPECT_TRUE(context->isAppeared());
}

TEST(Presentation, PopoverClosesOnAnOutsideTapUnlessRefused)
{
    ScreenFixture fixture(DeviceProfile::tablet());
    auto* presenter = new ViewController;
    fixture.show(presenter);
    auto* anchor = new View(presenter->view());
    anchor->setFrame(QRectF(100, 100, 40, 40));
    anchor->show();

    auto* popover = new ViewController;
    popover->setModalPresentationStyle(ModalPresentationStyle::popover);
    popover->setPreferredContentSize(QSizeF(300, 200));
    popover->popoverOptions().sourceView = anchor;
    // The arrow points up at the anchor, which puts the content underneath. The anchor spans 100
    // to 140 from the top, and the content is expected 13 below its foot, at 153.
    popover->popoverOptions().permittedArrowDirections = PopoverArrowDirection::up;
    bool allow = false;
    bool dismissed = false;
    // Captures by reference, so the test can change the answer between two taps on the same
    // popover.
    popover->popoverOptions().shouldDismiss = [&allow] { return allow; };
    popover->popoverOptions().didDismiss = [&dismissed] { dismissed = true; };
    presenter->present(popover, true);
    ScreenFixture::settle();
    // Below the anchor, pointing up at it.
    const QRectF frame = popover->view()->frame();
    EXPECT_EQ(frame.size(), QSizeF(300, 200));
    EXPECT_EQ(frame.top(), 140 + 13);

    View* dimming = popover->presentationController()->dimmingView();
    ASSERT_NE(dimming, nullptr);
    // The content ends at 153 + 200 = 353, so a point at 1200 is well outside it, yet inside the
    // tablet's 1366.
    QTest::mouseClick(dimming, Qt::LeftButton, {}, QPoint(900, 1200));
    ScreenFixture::settle();
    EXPECT_EQ(presenter->presentedViewController(), popover);
    allow = true;
    QTest::mouseClick(dimming, Qt::LeftButton, {}, QPoint(900, 1200));
    ScreenFixture::settle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(dismissed);
}

TEST(Presentation, PopoverBecomesFullScreenOnAPhoneUnlessAskedNotTo)
{
    ScreenFixture fixture(DeviceProfile::phone());
    auto* presenter = new ViewController;
    fixture.show(presenter);
    auto* adapted = new ViewController;
    adapted->setModalPresentationStyle(ModalPresentationStyle::popover);
    presenter->present(adapted, false);
    ScreenFixture::settle();
    // The style asked for stays on the controller, and the style in effect is read from its
    // presentation controller.
    EXPECT_EQ(adapted->presentationController()->presentationStyle(), ModalPresentationStyle::fullScreen);
    // The first popover has to be gone before the next is presented, as a presenter that already
    // shows a screen refuses another.
    adapted->dismiss(false);
    ScreenFixture::settle();

    auto* kept = new ViewController;
    kept->setModalPresentationStyle(ModalPresentationStyle::popover);
    kept->setPreferredContentSize(QSizeF(200, 100));
    kept->popoverOptions().adaptsToFullScreenOnPhone = false;
    presenter->present(kept, false);
    ScreenFixture::settle();
    EXPECT_EQ(kept->presentationController()->presentationStyle(), ModalPresentationStyle::popover);
    EXPECT_EQ(kept->view()->frame().size(), QSizeF(200, 100));
}

namespace {
// A custom presentation: a card 300 wide, dimmed behind, that fades in over a spring-like time.
class CardPresentation : public PresentationController
{
public:
    using PresentationController::PresentationController;
    // The hooks note themselves here in the order they are called, so one comparison checks both
    // that they ran and their order.
    QStringList calls;

    QRectF frameOfPresentedViewInContainerView() const override
    {
        const QRectF bounds = containerView()->bounds();
        // Centred on the container: in one of 390 by 844 the centre is (195, 422), which gives a
        // card at (45, 322).
        return QRectF(bounds.center().x() - 150, bounds.center().y() - 100, 300, 200);
    }
    void presentationTransitionWillBegin() override
    {
        calls << "willBegin";
        // Registered before the animation starts, and it keeps the latest progress. After a
        // finished transition that is 1.
        animateAlongsideTransition([this](double progress) { lastProgress = progress; });
    }
    void presentationTransitionDidEnd(bool completed) override { calls << (completed ? "didEnd" : "didEnd-cancelled"); }
    void dismissalTransitionWillBegin() override { calls << "dismissWillBegin"; }
    void dismissalTransitionDidEnd(bool) override { calls << "dismissDidEnd"; }
    // Starts outside the range from 0 to 1, so a callback that did not run can be told from one
    // that stopped at the beginning.
    double lastProgress = -1;
};

// Serves as delegate and as animator for both directions, handing out itself, so one counter
// covers presenting and dismissing. A controller is given its bare address, so it has to live
// until the last transition has ended.
class CardTransition : public TransitioningDelegate, public AnimatedTransitioning
{
public:
    // A weak pointer, as the card is handed over to the caller and may be destroyed while this
    // object lives on.
    QPointer<CardPresentation> made;
    int animations = 0;
    bool completeLater = false; // as a real animation does, after animateTransition has returned

    PresentationController* presentationController(ViewController* presented, ViewController* presenting) override
    {
        auto* card = new CardPresentation(presented, presenting);
        card->setDimsBackground(true);
        made = card;
        return card;
    }
    AnimatedTransitioning* animationControllerForPresented(ViewController*, ViewController*) override { return this; }
    AnimatedTransitioning* animationControllerForDismissed(ViewController*) override { return this; }
    double transitionDuration(const TransitionContext&) const override { return 0.404; }
    void animateTransition(TransitionContext& context) override
    {
        ++animations;
        View* view = context.presentedViewController()->view();
        // When presenting, the view goes straight to its final frame. When dismissing, it is left
        // where it is and the transition is just completed.
        if (context.isPresenting())
            view->setFrame(context.presentedFrame());
        // The timer fires once the event loop turns, after this method has returned. It holds the
        // context by reference, so the context has to stay alive until completeTransition is
        // called, and not just for the length of this call.
        if (completeLater)
            QTimer::singleShot(0, [&context] { context.completeTransition(true); });
        else
            context.completeTransition(true);
    }
};
} // namespace

TEST(Presentation, CustomPresentationUsesTheDelegatesControllerAndAnimator)
{
    ScreenFixture fixture;
    auto* presenter = new ViewController;
    fixture.show(presenter);
    CardTransition transition;
    auto* card = new ViewController;
    card->setModalPresentationStyle(ModalPresentationStyle::custom);
    card->setTransitioningDelegate(&transition);
    presenter->present(card, true);
    ScreenFixture::settle();
    ASSERT_TRUE(transition.made);
    EXPECT_EQ(card->presentationController(), transition.made.data());
    // The frame comes from CardPresentation and is applied by the animator.
    EXPECT_EQ(card->view()->frame(), QRectF(45, 322, 300, 200));
    EXPECT_EQ(transition.made->calls, (QStringList { "willBegin", "didEnd" }));
    EXPECT_DOUBLE_EQ(transition.made->lastProgress, 1.0);
    EXPECT_NE(transition.made->dimmingView(), nullptr);
    EXPECT_TRUE(presenter->isAppeared()); // a custom presentation keeps the presenter on screen

    QPointer<CardPresentation> made = transition.made;
    card->dismiss(true);
    ScreenFixture::settle();
    // One run for the presentation and one for the dismissal, both through the same object.
    EXPECT_EQ(transition.animations, 2);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST(Presentation, AnAnimatorMayCompleteAfterItHasReturned)
{
    ScreenFixture fixture;
    auto* presenter = new ViewController;
    fixture.show(presenter);
    CardTransition transition;
    transition.completeLater = true;
    auto* card = new ViewController;
    card->setModalPresentationStyle(ModalPresentationStyle::custom);
    card->setTransitioningDelegate(&transition);
    bool presented = false;
    presenter->present(card, true, [&] { presented = true; });
    // Waits for the completion itself, since it cannot run before the timer has called
    // completeTransition. The dismissal begins after that, so the two transitions do not overlap.
    ASSERT_TRUE(testsupport::waitUntil([&] { return presented; }, 2000));
    bool dismissed = false;
    card->dismiss(true, [&] { dismissed = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return dismissed; }, 2000));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

namespace {

// A screen that stands its round button on the safe area's foot, as the search form does, and notes what it
// was laid out with each time.
class FootButtonScreen : public ViewController
{
public:
    View* button = nullptr;
    // One entry for each layout pass, newest last. A test reads the last one to learn which insets
    // the present arrangement was made with.
    QList<EdgeInsets> layouts;

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        button = new View(QRectF(0, 0, 64, 64), view());
    }
    void viewWillLayoutSubviews() override
    {
        ViewController::viewWillLayoutSubviews();
        const EdgeInsets safe = safeAreaInsets();
        layouts << safe;
        const QRectF bounds = view()->bounds();
        // On a phone 390 wide and 844 high with 34 safe at the foot, the button stands at x = (390
        // - 64) / 2 = 163 and y = 844 - 34 - 80 = 730, which leaves 16 between it and the safe
        // area.
        button->setFrame(QRectF((bounds.width() - 64) / 2, bounds.height() - safe.bottom - 80, 64, 64));
    }
};

} // namespace

// A full-screen stack slid up from the foot of the screen is laid out for where it comes to rest: from its
// first frame its bar sits below the status bar and what stands on the safe area's foot is on the screen, and
// nothing moves when the slide ends.
TEST(Presentation, ASlidingStackIsLaidOutWhereItComesToRestFromItsFirstFrame)
{
    ScreenFixture fixture(DeviceProfile::phone());
    auto* presenter = new ViewController;
    fixture.show(presenter);
    // Switched after the presenter is shown, so that just the slide of the stack waits for the
    // steps below.
    AnimationClock::setMode(AnimationClock::Mode::manual);
    auto* screen = new FootButtonScreen;
    auto* stack = new NavigationController(screen);
    presenter->present(stack, true);
    const double status = Device::current().statusBarHeight();
    const QRectF expectedButton(163, 844 - 34 - 80, 64, 64);
    // Run with the same expected values during the slide and after it, which is what shows that
    // nothing inside the stack moves when it ends.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        testsupport::settle();
        stack->view()->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(stack->navigationBar()->contentTopInset(), status);
        EXPECT_EQ(stack->navigationBar()->frame(), QRectF(0, 0, 390, status + NavigationBar::barHeight));
        // Inside the lambda an assertion returns from the lambda alone. It guards last(), which
        // may not be called on an empty list.
        ASSERT_FALSE(screen->layouts.isEmpty());
        EXPECT_DOUBLE_EQ(screen->layouts.last().top, status + NavigationBar::barHeight);
        EXPECT_DOUBLE_EQ(screen->layouts.last().bottom, 34);
        // Mapped to the stack's own view, so the distance the whole stack is still off its place
        // does not enter the result.
        EXPECT_EQ(QRectF(screen->button->mapTo(stack->view(), QPoint(0, 0)), screen->button->frame().size()),
            expectedButton);
    };
    AnimationClock::advance(16);
    // geometry() tells where the view is drawn at this moment, while frame() already gives its
    // resting place. The slide starts at 844, the foot of the screen, and 16 ms in it has barely
    // left it.
    ASSERT_LT(stack->view()->geometry().top(), 844) << "the slide has begun";
    ASSERT_GT(stack->view()->geometry().top(), 400) << "and is at its start";
    EXPECT_EQ(stack->view()->frame(), QRectF(0, 0, 390, 844)) << "the frame is where it comes to rest";
    check("first frame");
    // Far longer than the slide takes, so one step carries it past its end.
    AnimationClock::advance(2000);
    AnimationClock::flush();
    EXPECT_EQ(stack->view()->geometry(), QRect(0, 0, 390, 844));
    check("at rest");
    AnimationClock::setMode(AnimationClock::Mode::instant);
}

namespace {

// A screen with one tappable area in its middle that counts its taps.
class TapCountingScreen : public ViewController
{
public:
    View* target = nullptr;
    int taps = 0;

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        // Covers x from 0 to 120 and y from 100 to 160. The loops in the sliding test stop at
        // positions where this area is already on the screen.
        target = new View(QRectF(0, 100, 120, 60), view());
        target->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer& g) {
            // The handler can hear of other states too, so one is picked out and a tap counts
            // once.
            if (g.state() == GestureRecognizer::State::ended)
                ++taps;
        }));
    }
};

} // namespace

// A screen that slides in, up from the foot or in from the side, takes no tap until it stands still: the
// finger aimed at what was drawn there a moment before, and the tap would land on what has moved under it.
TEST(Presentation, AScreenTakesNoTapWhileItSlidesInAndTakesThemOnceAtRest)
{
    ScreenFixture fixture(DeviceProfile::phone());
    auto* presenter = new ViewController;
    fixture.show(presenter);
    // The clicks go to a real window, so it has to be shown and exposed before any is sent.
    fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
    AnimationClock::setMode(AnimationClock::Mode::manual);
    auto* first = new TapCountingScreen;
    auto* stack = new NavigationController(first);
    presenter->present(stack, true);
    // Steps until the stack's top is at 500 or less, where the target is drawn from about 600 down
    // on a screen 844 high. The limit of 100 steps, 1.6 seconds on the clock, ends the loop if
    // nothing moves.
    for (int i = 0; i < 100 && stack->view()->geometry().top() > 500; ++i)
        AnimationClock::advance(16);
    testsupport::settle();
    // Checks both sides: above 0 the slide is not over, and below 600 the target can be seen, so a
    // tap that counts for nothing was refused and did not simply miss.
    ASSERT_GT(stack->view()->geometry().top(), 0) << "the stack is still sliding up";
    ASSERT_LT(stack->view()->geometry().top(), 600) << "where its target shows";
    uitest::click(first->target);
    EXPECT_EQ(first->taps, 0) << "a tap while the stack slides up";
    AnimationClock::advance(2000);
    AnimationClock::flush();
    testsupport::settle();
    uitest::click(first->target);
    EXPECT_EQ(first->taps, 1) << "a tap once it stands";

    auto* second = new TapCountingScreen;
    stack->pushViewController(second, true);
    // The same from the side: with the left edge at 200 or less, the target's 120 points end by
    // 320, within the width of 390.
    for (int i = 0; i < 100 && second->view()->geometry().left() > 200; ++i)
        AnimationClock::advance(16);
    testsupport::settle();
    ASSERT_GT(second->view()->geometry().left(), 0) << "the pushed screen is still sliding in";
    ASSERT_LT(second->view()->geometry().left(), 250) << "where its target shows";
    uitest::click(second->target);
    // The screen that leaves is moving as well, so its count must stay at the 1 it had before the
    // push.
    uitest::click(first->target);
    EXPECT_EQ(second->taps, 0) << "a tap on the screen sliding in";
    EXPECT_EQ(first->taps, 1) << "a tap on the screen sliding out";
    AnimationClock::advance(2000);
    AnimationClock::flush();
    testsupport::settle();
    uitest::click(second->target);
    EXPECT_EQ(second->taps, 1);
    AnimationClock::setMode(AnimationClock::Mode::instant);
}

// Screens presented one from another over the window stay in that order whatever comes onto the window
// later: a third presentation coming and going (an alert over the top screen) and a view added to the window
// leave the top screen over the one it was presented from, taking the taps at its place.
TEST(Presentation, ALaterPresentationStaysOverTheOneItWasPresentedFromWhenTheWindowGetsMore)
{
    ScreenFixture fixture(DeviceProfile::phone());
    auto* presenter = new ViewController;
    fixture.show(presenter);
    fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
    // Both screens have their target at the same place, so a tap there goes to whichever lies on
    // top. The count of the lower one staying 0 shows that the order held.
    auto* lower = new TapCountingScreen;
    auto* upper = new TapCountingScreen;
    presenter->present(lower, false);
    ScreenFixture::settle();
    lower->present(upper, false);
    ScreenFixture::settle();
    // Done before each click in this test, so that an earlier tap still being decided does not mix
    // with the next.
    uitest::waitUntilNoTapIsPending(upper->target);
    uitest::click(upper->target);
    // The count is waited for, since the tap may be recognised some time after the click.
    ASSERT_TRUE(testsupport::waitUntil([&] { return upper->taps == 1; }, 2000));

    auto* alert = new ViewController;
    alert->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    upper->present(alert, false);
    ScreenFixture::settle();
    // Taken before the dismissal, while the presentation controller can still be asked. It turns
    // null once the container is destroyed, and the next tap is sent after that.
    QPointer<View> alertContainer = alert->presentationController()->containerView();
    alert->dismiss(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !alertContainer; }));
    uitest::waitUntilNoTapIsPending(upper->target);
    uitest::click(upper->target);
    EXPECT_TRUE(testsupport::waitUntil([&] { return upper->taps == 2; }, 2000)) << "after a presentation over the top screen came and went";
    EXPECT_EQ(lower->taps, 0);

    // Covers 10 by 10 in the corner, clear of the target that begins at y = 100, so a lost tap
    // would come from a changed order and not from this view being in the way.
    auto* added = new View(QRectF(0, 0, 10, 10), fixture.window);
    added->show();
    ScreenFixture::settle();
    uitest::waitUntilNoTapIsPending(upper->target);
    uitest::click(upper->target);
    EXPECT_TRUE(testsupport::waitUntil([&] { return upper->taps == 3; }, 2000)) << "after a view came onto the window";
    EXPECT_EQ(lower->taps, 0);
}

namespace {
// A view that counts how often it is painted.
class PaintCountingView : public View
{
public:
    using View::View;
    int paints = 0;

protected:
    // Draws nothing; the count is its whole effect.
    void draw(QPainter&, const QRectF&) override { ++paints; }
};
} // namespace

// What an opaque full-screen screen covers is not painted under it once it stands, however often the
// screen above is drawn (a wobbling grid redraws every frame); it is painted while the screen slides, under
// one that shows through, and again once the screen goes.
TEST(Presentation, AScreenCoveredByAnOpaqueFullScreenOneIsNotPaintedUnderIt)
{
    struct Case
    {
        const char* name;
        DeviceProfile device;
        ModalPresentationStyle style;
        QColor background;
        bool coveredAtRest;
    };
    // Two things together make a covered screen: a style that fills the screen and a background
    // with no transparency. Each later case lacks one of them: an alpha of 200 out of 255, an
    // invalid colour meaning no background, or another style.
    const Case cases[] = {
        { "opaque, full screen", DeviceProfile::phone(), ModalPresentationStyle::fullScreen, Qt::white, true },
        { "translucent, full screen", DeviceProfile::phone(), ModalPresentationStyle::fullScreen,
            QColor(255, 255, 255, 200), false },
        { "without a background", DeviceProfile::phone(), ModalPresentationStyle::fullScreen, QColor(), false },
        { "form sheet on a tablet", DeviceProfile::tablet(), ModalPresentationStyle::formSheet, Qt::white, false },
        { "over the context", DeviceProfile::phone(), ModalPresentationStyle::overCurrentContext, Qt::white, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture fixture(c.device);
        auto* presenter = new ViewController;
        fixture.show(presenter);
        auto* below = new PaintCountingView(presenter->view());
        below->setFrame(presenter->view()->bounds());
        below->show();
        QImage frame(fixture.screen->size(), QImage::Format_ARGB32_Premultiplied);
        // Renders the whole screen once into the image and returns how much the count grew, so
        // each call stands for one frame whatever was painted before.
        const auto paintsOfAFrame = [&] {
            const int before = below->paints;
            QPainter painter(&frame);
            fixture.screen->render(&painter);
            return below->paints - before;
        };
        // The measure for the rest: uncovered, the view is painted once a frame.
        ASSERT_EQ(paintsOfAFrame(), 1);

        // Set anew for each case and undone at its end, so that the next fixture is shown without
        // waiting for steps.
        AnimationClock::setMode(AnimationClock::Mode::manual);
        auto* presented = new ViewController;
        presented->setModalPresentationStyle(c.style);
        presented->view()->setBackgroundColor(c.background);
        presenter->present(presented, true);
        AnimationClock::advance(100);
        EXPECT_EQ(paintsOfAFrame(), 1) << "while it slides in";
        AnimationClock::advance(2000);
        AnimationClock::flush();
        EXPECT_EQ(paintsOfAFrame(), c.coveredAtRest ? 0 : 1) << "once it stands";
        // A second frame, to show that the result lasts and does not belong to the first frame
        // after the slide alone.
        EXPECT_EQ(paintsOfAFrame(), c.coveredAtRest ? 0 : 1) << "at the next frame";

        presented->dismiss(true);
        AnimationClock::advance(100);
        // Covering ends when the dismissal begins and not when it finishes, as the screen below
        // shows again from the first movement.
        EXPECT_EQ(paintsOfAFrame(), 1) << "while it slides out";
        AnimationClock::advance(2000);
        AnimationClock::flush();
        EXPECT_EQ(paintsOfAFrame(), 1) << "once it is gone";
        AnimationClock::setMode(AnimationClock::Mode::instant);
    }
}

// A screen dismissed while its presentation still runs (a question answered as it fades in) fades out
// until its own dismissal ends: the presentation's end, which comes first, neither marks it at rest nor
// clears its fading, so nothing takes it for gone while it still covers the window and takes its presses.
TEST(Presentation, ADismissalBegunWhileThePresentationRunsKeepsTheScreenFadingUntilItEnds)
{
    ScreenFixture fixture(DeviceProfile::tablet());
    auto* presenter = new ViewController;
    fixture.show(presenter);
    fixture.screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
    AnimationClock::setMode(AnimationClock::Mode::manual);
    auto* question = new ViewController;
    question->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    question->setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
    bool presented = false;
    bool dismissed = false;
    presenter->present(question, true, [&] { presented = true; });
    // Puts the two transitions 100 ms apart: the presentation is this far along when the dismissal
    // starts, so their ends can be seen one after the other.
    AnimationClock::advance(100);
    // The parent of the screen's view carries the fading mark. It is held weakly because the end
    // of the dismissal may destroy it.
    QPointer<QWidget> container = question->view()->parentWidget();
    ASSERT_TRUE(container);
    presenter->dismiss(true, [&] { dismissed = true; });
    // The presentation's own end comes, then the dismissal's.
    for (int i = 0; i < 100 && !presented; ++i)
        AnimationClock::advance(10);
    // The loop stops at the first step of 10 ms after which the completion has run. Larger steps
    // could carry the clock past both ends at once and leave nothing in between to look at.
    ASSERT_TRUE(presented);
    ASSERT_FALSE(dismissed) << "the dismissal began later and ends later";
    ASSERT_TRUE(container);
    EXPECT_TRUE(transitionTiming::isFading(container)) << "the screen fading out still counts as fading";
    for (int i = 0; i < 200 && !dismissed; ++i)
        AnimationClock::advance(10);
    AnimationClock::flush();
    testsupport::settle();
    EXPECT_TRUE(dismissed);
    // Holds in both outcomes: the container is gone, or it is there and no longer marked as
    // fading.
    EXPECT_FALSE(container && transitionTiming::isFading(container));
    AnimationClock::setMode(AnimationClock::Mode::instant);
}

// A presented stack goes while a field of its screen still edits, the field refusing to end (a range typed the
// wrong way round): the field's end is heard as the stack is released, and what the screen does on hearing it
// (a button put on its bar, as a form does at its first edit) finds the bar and the stack whole, at every depth
// of the stack and whatever the dismissal ran.
TEST(Presentation, AStackThatGoesWhileItsFieldEditsEndsTheEditingWhileItsBarIsWhole)
{
    // Kept outside the form, because the results are read after the form has been deleted.
    struct Heard
    {
        int ended = 0;
        bool barWhole = false;
    };
    struct Form : ViewController, TextFieldDelegate
    {
        explicit Form(Heard* heard)
            : heard(heard)
        {
        }
        Heard* heard;
        QPointer<TextField> field;
        // The base class makes the view first, as the field needs it for a parent.
        void loadView() override
        {
            ViewController::loadView();
            field = new TextField(view());
            field->setFrame(QRectF(20, 120, 200, 36));
            field->setDelegate(this);
        }
        // Refuses to stop editing when asked. The end must still be told when the stack goes,
        // since the field cannot outlast it.
        bool textFieldShouldEndEditing(TextField*) override { return false; }
        void textFieldDidEndEditing(TextField*, EndReason) override
        {
            ++heard->ended;
            NavigationController* stack = navigationController();
            // Asks for the stack, its bar and its view in turn, so a null stops the chain early. A
            // property that was not set reads as false, so a view counts as whole until it is
            // marked as being torn down.
            heard->barWhole = stack && stack->navigationBar() && stack->view()
                && !stack->view()->property("platform.tearingDown").toBool();
            // Works on the navigation item from within the teardown, so the test also covers a
            // handler that changes the bar and does not merely look at it.
            navigationItem()->setRightBarButtonItem(
                new BarButtonItem(QStringLiteral("SAVE"), BarButtonItem::Style::plain, [] { }));
        }
    };
    // Four runs: the form as the root of the stack or pushed on top of a plain root, each
    // dismissed with and without animation.
    for (const int depth : { 1, 2 }) {
        for (const bool animated : { false, true }) {
            SCOPED_TRACE(QStringLiteral("depth %1, %2").arg(depth).arg(animated ? "animated" : "at once").toStdString());
            ScreenFixture fixture;
            auto* presenter = new ViewController;
            fixture.show(presenter);
            fixture.screen->show();
            fixture.screen->activateWindow();
            // A field needs keyboard focus to edit, and a window gives that while it is active, so
            // being exposed is not enough here.
            ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
            Heard heard;
            auto* form = new Form(&heard);
            QPointer<Form> alive(form);
            QPointer<NavigationController> stack = new NavigationController(depth == 1 ? form : new ViewController);
            // Pushed before the stack is presented, so the form is on top from the start and the
            // click below reaches its field.
            if (depth == 2)
                stack->pushViewController(form, false);
            presenter->present(stack, false);
            ScreenFixture::settle();
            ASSERT_TRUE(form->field && form->field->isVisible());
            uitest::click(form->field);
            // Without this the test could pass for the wrong reason: a field that was not editing
            // has no end to tell.
            ASSERT_TRUE(form->field->isEditing());

            presenter->dismiss(animated);
            // Settles again at each try until the stack has been destroyed, as the animated
            // dismissal and the release may take several turns of the event loop.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                ScreenFixture::settle();
                return stack.isNull();
            }, 5000));
            EXPECT_TRUE(alive.isNull());
            // The field that was editing is gone, so nothing may still name it as the current
            // input.
            EXPECT_EQ(TextInput::current(), nullptr);
            // Exactly one end: it is neither lost in the teardown nor told again by a later step
            // of it.
            EXPECT_EQ(heard.ended, 1);
            EXPECT_TRUE(heard.barWhole);
        }
    }
}
