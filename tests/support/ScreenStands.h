#pragma once

// Waiting for a screen to stand. A push or a presentation puts the screen on top of its stack, or makes it
// the presented one, at once; it appears (its viewDidAppear runs: a discussion marked read, a field given
// the keyboard, a recogniser put on the window) only when the slide or fade that brings it has ended, and
// until then a press on it is dropped. A check of what a screen does once it appears, or a click on it,
// made as soon as it is on top, passes on a quick machine and fails on a loaded one: it first waits here.

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include "support/TestSupport.h"

#include <functional>

namespace testsupport {

// Whether `screen` stands: it has appeared (its viewDidAppear ran), neither it nor a screen or stack it
// lies in is being presented, dismissed or in a push or pop, and no animation that comes to an end moves,
// turns or fades its view or a view that holds it (the tablet's backdrop fading in under a modal). Null
// stands nowhere.
bool stands(const platform::ViewController* screen);

// What a wait does to the animation clock at each look, so that a transition can end: an instant clock's
// completions run (AnimationClock::flush()), a hand-stepped clock moves on one frame, real time runs on.
void stepTransitions();

// Runs the event loop, moving the animation clock on as stepTransitions() does, until `screen` stands;
// answers whether it does. A screen that goes meanwhile never stands.
bool waitUntilStands(const platform::ViewController* screen, int timeoutMs = 5000);

// Waits until `find` gives a screen and that screen stands (`find` is asked again at every look: the
// screen on top of a stack once it is of a type, the one presented over another), and answers it; null
// when none stood in time.
platform::ViewController* waitForStandingScreen(const std::function<platform::ViewController*()>& find,
    int timeoutMs = 5000);

// The screen on top of `stack` once it is a `Screen` and stands; null when none stood in time.
template<class Screen> Screen* waitForStandingTop(const platform::NavigationController* stack, int timeoutMs = 5000)
{
    return qobject_cast<Screen*>(waitForStandingScreen(
        [stack]() -> platform::ViewController* {
            return stack ? qobject_cast<Screen*>(stack->topViewController()) : nullptr;
        },
        timeoutMs));
}

} // namespace testsupport
