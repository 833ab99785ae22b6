#include "Veltmoor/User/AuthFormViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/User/AuthScreenStyle.h"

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
