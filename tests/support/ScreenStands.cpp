/*
 * Tells when a screen has come to rest, and moves the animation clock along while a test waits for
 * that. Both waits step the clock before they check on each round, since under a manual clock a
 * transition would otherwise not advance.
 */
#include "support/ScreenStands.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace testsupport {

namespace {

// One frame of the hand-stepped clock, as the display's refresh moves it in the app.
constexpr double kFrameMs = 1000.0 / 60.0;

} // namespace

bool stands(const platform::ViewController* screen)
{
    if (!screen || !screen->isAppeared())
        return false;
    // Starts at the screen itself and climbs its parents, because a container still in transition
    // carries a child whose own state is already quiet.
    for (const platform::ViewController* holder = screen; holder; holder = holder->parentViewController()) {
        if (holder->isBeingPresented() || holder->isBeingDismissed())
            return false;
        if (auto* stack = qobject_cast<const platform::NavigationController*>(holder); stack && stack->isTransitioning())
            return false;
    }
    const platform::View* view = screen->viewIfLoaded();
    if (!view)
        return false;
    return !platform::isMoving(view) && !platform::transitionTiming::isSliding(view)
        && !platform::transitionTiming::isFading(view);
}

void stepTransitions()
{
    switch (platform::AnimationClock::mode()) {
    case platform::AnimationClock::Mode::instant:
        // A completion may start the next step (a push that ends and presents): a few rounds.
        for (int i = 0; i < 4; ++i)
            platform::AnimationClock::flush();
        break;
    case platform::AnimationClock::Mode::manual:
        // One frame a round: a 300 ms transition needs 18 rounds.
        platform::AnimationClock::advance(kFrameMs);
        break;
    case platform::AnimationClock::Mode::realTime:
        break;
    }
}

bool waitUntilStands(const platform::ViewController* screen, int timeoutMs)
{
    if (!screen)
        return false;
    // The screen may be destroyed while the wait runs; the pointer then turns null and the wait
    // ends in false instead of reading a dead object.
    const QPointer<const platform::ViewController> held(screen);
    return waitUntil(
        [&] {
            stepTransitions();
            return held && stands(held);
        },
        timeoutMs);
}

platform::ViewController* waitForStandingScreen(const std::function<platform::ViewController*()>& find, int timeoutMs)
{
    platform::ViewController* found = nullptr;
    waitUntil(
        [&] {
            stepTransitions();
            // Looked up afresh each round, so a null or a different screen from one round to the
            // next is fine.
            found = find();
            return stands(found);
        },
        timeoutMs);
    return stands(found) ? found : nullptr;
}

} // namespace testsupport
