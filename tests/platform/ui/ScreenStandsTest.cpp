// The tests' wait for a pushed or presented screen to stand: it must not end while the screen is on top but
// has not appeared, else every check of what a screen does as it appears is a race with the transition.
#include "platform/ui/RecordingViewController.h"
#include "support/ScreenFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

#include "support/ScreenStands.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace platform;
using uitest::RecordingViewController;
using uitest::ScreenFixture;

namespace {

// Back to the fixture's instant clock whatever the test left.
struct ClockMode
{
    explicit ClockMode(AnimationClock::Mode mode) { AnimationClock::setMode(mode); }
    ~ClockMode() { AnimationClock::setMode(AnimationClock::Mode::instant); }
};

} // namespace

TEST(ScreenStands, OnlyOnceThePushOrPresentationHasEndedAndTheScreenHasAppeared)
{
    const struct
    {
        const char* what;
        bool present;
        AnimationClock::Mode mode;
    } cases[] = {
        { "push, instant clock", false, AnimationClock::Mode::instant },
        { "push, hand-stepped clock", false, AnimationClock::Mode::manual },
        { "presentation, instant clock", true, AnimationClock::Mode::instant },
        { "presentation, hand-stepped clock", true, AnimationClock::Mode::manual },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The screens write to the log until the fixture takes them down: it outlives the fixture.
        QStringList log;
        ScreenFixture fixture(DeviceProfile::phone());
        auto* first = new RecordingViewController(QStringLiteral("first"), &log);
        auto* stack = new NavigationController(first);
        fixture.show(stack);
        ASSERT_TRUE(testsupport::waitUntilStands(first));
        ClockMode clock(c.mode);
        log.clear();
        auto* next = new RecordingViewController(QStringLiteral("next"), &log);
        if (c.present)
            stack->present(next, true);
        else
            stack->pushViewController(next, true);
        // On top, or presented, at once; not yet appeared.
        EXPECT_EQ(c.present ? stack->presentedViewController() : stack->topViewController(), next);
        EXPECT_FALSE(testsupport::stands(next));
        EXPECT_FALSE(log.contains(QStringLiteral("next.viewDidAppear")));
        platform::ViewController* found = c.present
            ? testsupport::waitForStandingScreen([stack] { return stack->presentedViewController(); })
            : testsupport::waitForStandingTop<ViewController>(stack);
        EXPECT_EQ(found, next);
        EXPECT_TRUE(log.contains(QStringLiteral("next.viewDidAppear"))) << log.join(' ').toStdString();
        EXPECT_FALSE(stack->isTransitioning());
        EXPECT_FALSE(next->isBeingPresented());
    }
}

TEST(ScreenStands, NotWhileAViewThatHoldsItFadesNorOnceItHasGone)
{
    QStringList log;
    ScreenFixture fixture(DeviceProfile::tablet());
    auto* root = new ViewController;
    fixture.show(root);
    // A screen shown as a child in a backdrop that fades in, as the tablet shows its modals.
    auto* backdrop = new View(root->view()->bounds(), root->view());
    backdrop->setAlpha(0);
    backdrop->show();
    auto* modal = new RecordingViewController(QStringLiteral("modal"), &log);
    root->addChild(modal);
    backdrop->addSubview(modal->view());
    modal->view()->show();
    modal->didMove(root);
    ClockMode clock(AnimationClock::Mode::manual);
    QPointer<View> fading(backdrop);
    platform::animate(0.3, [fading] {
        if (fading)
            fading->setAlpha(1);
    });
    EXPECT_TRUE(modal->isAppeared());
    EXPECT_FALSE(testsupport::stands(modal)) << "its backdrop fades";
    EXPECT_TRUE(testsupport::waitUntilStands(modal));
    EXPECT_DOUBLE_EQ(backdrop->alpha(), 1);

    // A screen that goes while it is waited for never stands: the wait ends with a no at its time-out.
    auto* stack = new NavigationController(new ViewController);
    root->present(stack, false);
    auto* pushed = new ViewController;
    stack->pushViewController(pushed, true);
    stack->popViewController(false);
    EXPECT_FALSE(testsupport::waitUntilStands(pushed, 300));
    EXPECT_FALSE(testsupport::stands(nullptr));
}
