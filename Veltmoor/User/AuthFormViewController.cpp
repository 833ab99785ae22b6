#include "Veltmoor/User/AuthFormViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "platform/ui/TextField.h"

AuthFormViewController::AuthFormViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

void AuthFormViewController::backButtonTapped()
{
    AuthScreenStyle::goBack(this);
}

void AuthFormViewController::dismissKeyboard()
{
    AuthScreenStyle::endEditing(view());
}

void AuthFormViewController::showErrorView(const QString& message)
{
    AuthScreenStyle::showErrorBanner(m_errorView, message);
    layoutRoot();
}

std::optional<AuthFormViewController::FormFrame> AuthFormViewController::layoutHeader()
{
    platform::View* root = viewIfLoaded();
    if (!root)
        return std::nullopt;
    FormFrame frame;
    frame.width = root->frame().width();
    frame.height = root->frame().height();
    frame.safe = safeAreaInsets();
    const double headerTop = frame.safe.top;
    frame.headerBottom = headerTop + AuthScreenStyle::headerHeight;
    AuthScreenStyle::layoutHeader(m_backButton, m_titleLabel, headerTop, frame.width);
    frame.formWidth = AuthScreenStyle::formWidth(frame.width);
    frame.left = (frame.width - frame.formWidth) / 2;
    return frame;
}

void AuthFormViewController::moveLinkWithKeyboard(platform::View* link, double& linkBottom, const QVariantMap& userInfo)
{
    const auto change = KeyboardChange::fromUserInfo(userInfo);
    platform::View* root = viewIfLoaded();
    if (!change || !root)
        return;
    const double keyboardTop = change->endFrame.top() - root->frame().top();
    if (qFuzzyCompare(keyboardTop + 1, DeviceManager::sharedInstance().screenHeight() + 1))
        linkBottom = 8;
    else if (link->frame().bottom() > keyboardTop)
        linkBottom = change->endFrame.height();
    AuthScreenStyle::animateLayoutWithKeyboard(root, *change);
}

QPointer<platform::TextField> AuthFormViewController::editingField() const
{
    auto* field = qobject_cast<platform::TextField*>(platform::TextInput::currentWidget());
    platform::View* root = viewIfLoaded();
    if (!field || !root || !root->isAncestorOf(field))
        return nullptr;
    return field;
}

void AuthFormViewController::keepCaretAfterRefusal(
    const QPointer<platform::TextField>& editing, platform::TextField* atFault)
{
    // A refusal that comes once the screen went (or while another stands over it) leaves the caret alone.
    platform::TextField* field = editing ? (atFault ? atFault : editing.data()) : nullptr;
    if (!field || !field->isVisible() || !field->isEnabled() || isBeingDismissed())
        return;
    field->becomeFirstResponder();
}
