#include "RecordingViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/View.h"

#include "support/TestSupport.h"

#include <QTimer>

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
    QPointer<ViewController> presented = new ViewController;
    presenter->present(presented, true);
    ScreenFixture::settle();
    ASSERT_EQ(presenter->presentedViewController(), presented);

    bool done = false;
    presented->dismiss(true, [&done] { done = true; });
    ScreenFixture::settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(presented.isNull());

    // Dismissing with nothing presented still completes.
    done = false;
    presenter->dismiss(false, [&done] { done = true; });
    EXPECT_TRUE(done);
}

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
    log.clear();

    bool done = false;
    a->dismiss(true, [&done] { done = true; });
    ScreenFixture::settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(a->presentedViewController(), nullptr);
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
    auto* second = new ViewController;
    bool called = false;
    a->present(second, false, [&called] { called = true; });
    ScreenFixture::settle();
    EXPECT_EQ(a->presentedViewController(), first);
    EXPECT_FALSE(called);
    delete second;
}

TEST(Presentation, OverCurrentContextCoversTheContextScreenOnly)
{
    ScreenFixture fixture;
    auto* context = new ViewController;
    auto* navigation = new NavigationController(context);
    fixture.show(navigation);
    context->setDefinesPresentationContext(true);
    auto* overlay = new ViewController;
    overlay->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    overlay->setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
    context->present(overlay, true);
    ScreenFixture::settle();
    EXPECT_TRUE(overlay->view()->isDescendantOf(context->view()));
    EXPECT_EQ(overlay->view()->frame(), context->view()->bounds());
    EXPECT_DOUBLE_EQ(overlay->view()->alpha(), 1.0);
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
    popover->popoverOptions().permittedArrowDirections = PopoverArrowDirection::up;
    bool allow = false;
    bool dismissed = false;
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
    EXPECT_EQ(adapted->presentationController()->presentationStyle(), ModalPresentationStyle::fullScreen);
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
    QStringList calls;

    QRectF frameOfPresentedViewInContainerView() const override
    {
        const QRectF bounds = containerView()->bounds();
        return QRectF(bounds.center().x() - 150, bounds.center().y() - 100, 300, 200);
    }
    void presentationTransitionWillBegin() override
    {
        calls << "willBegin";
        animateAlongsideTransition([this](double progress) { lastProgress = progress; });
    }
    void presentationTransitionDidEnd(bool completed) override { calls << (completed ? "didEnd" : "didEnd-cancelled"); }
    void dismissalTransitionWillBegin() override { calls << "dismissWillBegin"; }
    void dismissalTransitionDidEnd(bool) override { calls << "dismissDidEnd"; }
    double lastProgress = -1;
};

class CardTransition : public TransitioningDelegate, public AnimatedTransitioning
{
public:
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
        if (context.isPresenting())
            view->setFrame(context.presentedFrame());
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
    EXPECT_EQ(card->view()->frame(), QRectF(45, 322, 300, 200));
    EXPECT_EQ(transition.made->calls, (QStringList { "willBegin", "didEnd" }));
    EXPECT_DOUBLE_EQ(transition.made->lastProgress, 1.0);
    EXPECT_NE(transition.made->dimmingView(), nullptr);
    EXPECT_TRUE(presenter->isAppeared()); // a custom presentation keeps the presenter on screen

    QPointer<CardPresentation> made = transition.made;
    card->dismiss(true);
    ScreenFixture::settle();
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
    ASSERT_TRUE(testsupport::waitUntil([&] { return presented; }, 2000));
    bool dismissed = false;
    card->dismiss(true, [&] { dismissed = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return dismissed; }, 2000));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}
