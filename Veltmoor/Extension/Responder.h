#pragma once

#include <QWidget>

// The current focus holder and ending text entry.
namespace ResponderExtension {

// The widget that has keyboard focus in this application; null when none has.
QWidget* firstResponder();
// Asks the focus holder to give up focus. What the user typed always stays: a field that
// keeps its focus keeps its text too.
void dismissKeyboard();
// Asks the focus holder to give up focus and answers it; null when nothing had focus.
QWidget* resignSubviewFirstResponder();

} // namespace ResponderExtension
