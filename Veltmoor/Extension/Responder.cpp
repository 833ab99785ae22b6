#include "Veltmoor/Extension/Responder.h"

#include "platform/ui/TextField.h"

#include <QApplication>

namespace ResponderExtension {

QWidget* firstResponder()
{
    // The text input editing is the first responder whether or not its window is the active one; Qt's
    // focus widget stands in only where no text input edits.
    if (QWidget* editing = platform::TextInput::currentWidget())
        return editing;
    return QApplication::focusWidget();
}

namespace {

QWidget* resign()
{
    QWidget* responder = firstResponder();
    if (!responder)
        return nullptr;
    if (platform::TextInput::current())
        platform::TextInput::endEditing();
    else
        responder->clearFocus();
    return responder;
}

} // namespace

void dismissKeyboard()
{
    resign();
}

QWidget* resignSubviewFirstResponder()
{
    return resign();
}

} // namespace ResponderExtension
