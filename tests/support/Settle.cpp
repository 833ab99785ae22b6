/*
 * Brings the app to rest between two test steps by alternating layout, the animation clock and the
 * event loop. settle() tries its options in a fixed order and returns after the first that
 * applies. With none set it falls through to the full rounds.
 */
#include "support/Settle.h"

#include "support/PostedWork.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace testsupport {

namespace {

// A posted call may post the next one (a chain of animations): run them until none waits, within a bound.
void flushClock()
{
    // At least one flush and at most four, so calls that keep posting cannot hang the test.
    for (int i = 0; i < 4 && (i == 0 || platform::AnimationClock::hasPostedCalls()); ++i)
        platform::AnimationClock::flush();
}

} // namespace

void layOutAll(QWidget* root)
{
    if (!root)
        return;
    for (int pass = 0; pass < 2; ++pass) {
        if (auto* view = qobject_cast<platform::View*>(root))
            view->layoutIfNeeded();
        for (auto* child : root->findChildren<platform::View*>())
            child->layoutIfNeeded();
    }
}

void settle(const Settling& how)
{
    if (how.postedSoFar) {
        runPostedSoFar();
        layOutAll(how.layout);
        return;
    }
    if (how.passes > 0) {
        // The copy has no passes, so settle() recurses one level only.
        Settling once = how;
        once.passes = 0;
        for (int pass = 0; pass < how.passes; ++pass) {
            settle(once);
            QCoreApplication::processEvents();
        }
        return;
    }
    if (how.advanceMs) {
        if (how.eventsFirst)
            QCoreApplication::processEvents();
        const int ms = *how.advanceMs;
        // With advanceMs 200 and frameMs 0 the whole 200 ms go in one step; with 50 it takes four.
        const int frame = how.frameMs > 0 ? how.frameMs : std::max(ms, 1);
        for (int passed = 0; passed < ms; passed += frame) {
            platform::AnimationClock::advance(frame);
            QCoreApplication::processEvents();
        }
        layOutAll(how.layout);
        return;
    }
    if (!how.events) {
        layOutAll(how.layout);
        flushClock();
        return;
    }
    for (int round = 0; round < kSettleMaxRounds; ++round) {
        layOutAll(how.layout);
        flushClock();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        flushClock();
        // An idle clock ends this after the third round at the earliest.
        if (round + 1 >= kSettleMinRounds && platform::AnimationClock::isIdle())
            break;
    }
    layOutAll(how.layout);
}

} // namespace testsupport
