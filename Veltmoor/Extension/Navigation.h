#pragma once

namespace platform {
class NavigationController;
class ViewController;
} // namespace platform

// Moving between screens the same way on both devices: a phone pushes onto the calling
// screen's navigation stack, a tablet hands the screen to the shell's inspector pane.
namespace ViewControllerExtension {

void presentModalNavigationController(
    platform::ViewController* self, platform::NavigationController* navigationController);
// Takes ownership of `viewController`; nothing happens for null, and a screen that cannot be
// shown (no navigation stack, or the tablet shell offline) is deleted.
void pushVC(platform::ViewController* self, platform::ViewController* viewController);
void popViewController(platform::ViewController* self);
void dismissViewController(platform::ViewController* self);
void disableSwipeBackGesture(platform::ViewController* self, bool disable);

} // namespace ViewControllerExtension
