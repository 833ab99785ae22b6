/*
 * Descends from a given controller, or from the key window's root, to the screen on top, taking
 * one step per loop turn until no step applies. For example, tabs whose selected screen is a
 * navigation stack [A, B], with B presenting C, lead to C.
 */
#include "VeltmoorUtils/Extension/UIViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

platform::ViewController* UIViewController::topViewController(platform::ViewController* controller)
{
    if (!controller) {
        platform::Screen* screen = platform::Screen::main();
        platform::Window* window = screen ? screen->keyWindow() : nullptr;
        controller = window ? window->rootViewController() : nullptr;
        if (!controller)
            return nullptr;
    }
    // Followed iteratively, in the order navigation, tab, presented, so a deep hierarchy costs no stack.
    for (;;) {
        if (auto* navigation = qobject_cast<platform::NavigationController*>(controller)) {
            const QList<platform::ViewController*> stack = navigation->viewControllers();
            // An empty stack, or a null last entry, falls through to the checks below instead of
            // ending the search.
            if (!stack.isEmpty() && stack.last()) {
                controller = stack.last();
                continue;
            }
        }
        if (auto* tabs = qobject_cast<platform::TabBarController*>(controller)) {
            if (platform::ViewController* selected = tabs->selectedViewController()) {
                controller = selected;
                continue;
            }
        }
        // Asked only when no container child was followed, so a child takes precedence over a
        // screen its container presents.
        if (platform::ViewController* presented = controller->presentedViewController()) {
            controller = presented;
            continue;
        }
        return controller;
    }
}
