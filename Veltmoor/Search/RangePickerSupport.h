#pragma once

#include "platform/core/NotificationCenter.h"

#include <QIcon>
#include <QString>

#include <functional>

namespace platform {
class Label;
class ViewController;
} // namespace platform

// What the search form's range and date pickers share: bar icons from the app's images, closing the way
// they were opened, and giving way to a universal link.
namespace RangePickerSupport {

// The app image of this name as a bar button or toolbar icon (empty when the image is missing).
QIcon icon(const QString& name);

// The picker's title in its bar: a label in the pickers' type that the screen fills in.
platform::Label* installTitleLabel(platform::ViewController* screen);

// Closes a picker the form opened: on the phone its presenter dismisses it, animated; on the tablet the
// shell's modal pane closes when it stood there, else its navigation stack pops it without animation.
void close(platform::ViewController* screen, bool presentedInModal);

// Runs `close` whenever a universal link is opened, for as long as the returned token is kept.
[[nodiscard]] platform::ObserverToken closeOnUniversalLink(
    platform::ViewController* screen, std::function<void()> close);

} // namespace RangePickerSupport
