/*
 * Closes a screen without its own animation inside a transition run on the window, so the change
 * shows as a fade; without a window it is dismissed directly.
 */
#include "Veltmoor/People/FadeDismiss.h"

#include "Veltmoor/Constants/UIConstants.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPointer>

void dismissWithFade(platform::ViewController* screen, platform::Window* window)
{
    if (!window) {
        screen->dismiss(false);
        return;
    }
    QPointer<platform::ViewController> target(screen);
    const UIConstants::LayerTransition fade = UIConstants::StandardFadeTransition();
    platform::AnimationOptions options;
    options.transition = fade.type;
    // The guarded pointer makes this a no-op if the screen is destroyed first.
    platform::transition(window, fade.duration, options, [target] {
        if (target)
            target->dismiss(false);
    });
}
