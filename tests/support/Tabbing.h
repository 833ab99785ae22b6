#pragma once

// Going through a screen's controls by Tab as a keyboard's user does: which views take the focus, what holds it
// (named for a failure's message), and Tab pressed until the focus is where a test needs it.
#include "platform/ui/Accessibility.h"
#include "platform/ui/Control.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewDump.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace uitest {

// Whether `w` is of a kind that takes the focus by Tab: a text input that can edit, or a pressable control or
// button that is no text input. A button that refuses its presses itself (a bar's button turned off while a prompt
// stands over its screen, which Qt still sees enabled) takes none. Whether it is seen and can be clicked is the
// caller's to ask.
inline bool takesTabFocus(QWidget* w)
{
    if (w->property(platform::ViewDump::takesNoPressProperty).toBool())
        return false;
    auto* input = dynamic_cast<platform::TextInput*>(w);
    const bool control = (qobject_cast<platform::Control*>(w) && platform::Accessibility::isPressable(w))
        || (platform::Accessibility::role(w) == platform::Accessibility::Role::button
            && platform::Accessibility::isPressable(w));
    return (input && input->canBecomeFirstResponder()) || (control && !input);
}

// A view as a failure's message names it: its class, its identifier (its object's name where it has none) and its
// accessible name; "nothing" for none.
inline QString describeView(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    auto* view = qobject_cast<const platform::View*>(w);
    const QString id = view ? view->accessibilityIdentifier() : w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + "[" + id + "] " + platform::Accessibility::name(w);
}

// Tab (Shift+Tab unless `forward`), each press by `press`, until `reached` holds, at most `most` presses; what holds
// the focus after each press goes to `passed`, for the failure's message. Whether `reached` holds at the end.
inline bool tabUntil(const std::function<void(Qt::Key, Qt::KeyboardModifiers)>& press,
    const std::function<bool()>& reached, QStringList& passed, int most = 40, bool forward = true)
{
    for (int i = 0; i < most; ++i) {
        if (reached())
            return true;
        press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        passed << describeView(QApplication::focusWidget());
    }
    return reached();
}

// The focus taken away once it stands where the screen on top put it as it appeared (its first control), for a
// test that starts from no focus: a Tab then reaches the screen's first stop.
inline void fromNoFocus(int timeoutMs = 3000)
{
    testsupport::waitUntil([] { return platform::HardwareKeys::focusSettled(); }, timeoutMs);
    if (QWidget* focused = QApplication::focusWidget(); focused && !platform::TextInput::current())
        focused->clearFocus();
}

} // namespace uitest
