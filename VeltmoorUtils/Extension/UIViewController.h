#pragma once

#include "platform/ui/SceneRegistry.h"

#include <QString>

namespace platform {
class ViewController;
}

// Finding the screen on top, and class names as identifiers (a screen's storyboard identifier is its class
// name without namespaces).
struct UIViewController
{
    UIViewController() = delete;

    // From `controller` (the key window's root when null): the top of a non-empty navigation stack, else a
    // tab container's selected screen, else the presented screen, followed down; the controller itself when
    // none applies. Null without a key window or root.
    static platform::ViewController* topViewController(platform::ViewController* controller = nullptr);

    // The name of T ("EditTagsViewController"), read on the class.
    template<class T> static QString typeName() { return platform::typeName<T>(); }
    // The name of the object's own (most-derived) class, also when it is held as a base.
    template<class T> static QString otherTypeName(const T& object) { return platform::dynamicTypeName(object); }
};
