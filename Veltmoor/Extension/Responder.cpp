#include "Veltmoor/Extension/Responder.h"

#include <QApplication>

namespace ResponderExtension {

QWidget* firstResponder()
{
    return QApplication::focusWidget();
}

void dismissKeyboard()
{
    if (QWidget* responder = firstResponder())
        responder->clearFocus();
}

QWidget* resignSubviewFirstResponder()
{
    QWidget* responder = firstResponder();
    if (responder)
        responder->clearFocus();
    return responder;
}

} // namespace ResponderExtension
