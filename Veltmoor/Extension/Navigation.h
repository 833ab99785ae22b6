#pragma once

#include <functional>

namespace platform {
class NavigationController;
class TabBarController;
class ViewController;
} // namespace platform

// Moving between screens the same way on both devices: a phone pushes onto the calling
// screen's navigation stack, a tablet hands the screen to the shell's inspector pane.
namespace ViewControllerExtension {

// Presents over the current context, animated.
void presentModalViewController(
    platform::ViewController* self, platform::ViewController* viewController, std::function<void()> completion = {});
void presentModalNavigationController(platform::ViewController* self,
    platform::NavigationController* navigationController, std::function<void()> completion = {});
// Takes ownership of `viewController`; nothing happens for null, and a screen that cannot be
// shown (no navigation stack, or the tablet shell offline) is deleted.
void pushVC(platform::ViewController* self, platform::ViewController* viewController);
void popViewController(platform::ViewController* self);
void dismissViewController(platform::ViewController* self);
void disableSwipeBackGesture(platform::ViewController* self, bool disable);

} // namespace ViewControllerExtension

// The app's orientation rules for its navigation and tab-bar controllers (their overrides of
// supportedOrientations() and shouldAutorotate() answer these): follow the visible screen; with
// none, portrait on a phone and landscape on a tablet, and no autorotation.
namespace OrientationRules {

int fallbackOrientations(bool phone);
int supportedOrientations(const platform::NavigationController* navigationController);
bool shouldAutorotate(const platform::NavigationController* navigationController);
int supportedOrientations(const platform::TabBarController* tabBarController);
bool shouldAutorotate(const platform::TabBarController* tabBarController);

} // namespace OrientationRules
