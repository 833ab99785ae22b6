#pragma once

#include "platform/ui/Keyboard.h"

#include <QPointer>

namespace ReportKeyboard {

// The report screens follow the keyboard as it shows and hides, heard only while the screen stands
// whole; `Screen` answers keyboardWillShow() and keyboardWillHide() with the notification.
template <class Screen>
void observeShowAndHide(Screen* screen, platform::ObserverToken& shown, platform::ObserverToken& hidden)
{
    QPointer<Screen> self(screen);
    shown = platform::Keyboard::observe(
        screen->view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillShow(change.notification());
        },
        { platform::Keyboard::willShowNotification });
    hidden = platform::Keyboard::observe(
        screen->view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillHide(change.notification());
        },
        { platform::Keyboard::willHideNotification });
}

} // namespace ReportKeyboard
