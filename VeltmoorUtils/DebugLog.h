#pragma once

#include <QString>

// The one switch for development lines: what a developer reads on the console while trying the app
// (a screen torn down, a sort's result, a photo viewer's callbacks, a request's failure). Off unless
// VELTMOOR_DEBUG_LOG=1 (or true, yes, on) was in the environment at start, in every build; tests may
// flip it. Every such line of the app and its libraries goes through line() and nowhere else, so a
// release program's output carries none of them.
namespace DebugLog {

bool isEnabled();
void setEnabled(bool enabled);

// Writes the text, as it stands, as one line of the debug console (Qt's debug messages: standard
// error unless a message handler takes them) when the switch is on; nothing otherwise.
void line(const QString& text);

} // namespace DebugLog
