#pragma once

#include <QWidget>

namespace platform::textinput {

// An input made first responder before its editor stood in an active window (as its screen was built,
// before the screen was on the window) edits without the focus: it shows no caret and no key reaches it
// until it is clicked. Its editor takes the focus once it shows in an active window, or once its window
// becomes active, while the input still edits.
inline void takeFocusWhileEditing(QWidget* editor, bool editing)
{
    if (editing && editor->isVisible() && editor->isActiveWindow() && !editor->hasFocus())
        editor->setFocus(Qt::OtherFocusReason);
}

} // namespace platform::textinput
