#pragma once

#include <QWidget>

namespace platform::textinput {

// An input made first responder before its editor stood in an active window (as its screen was built,
// before the screen was on the window) edits without the focus: it shows no caret and no key reaches it
// until it is clicked. A screen that does so gives its editor the focus once it shows, while it still edits.
inline void takeFocusWhileEditing(QWidget* editor, bool editing)
{
    if (editing && editor->isVisible() && editor->isActiveWindow() && !editor->hasFocus())
        editor->setFocus(Qt::OtherFocusReason);
}

} // namespace platform::textinput
