#include "Veltmoor/User/ForgotPasswordViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/AuthErrorBanner.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/User/ForgotPasswordSuccessResetViewController.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/Localization.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TextField.h"

#include <QPointer>

#include <algorithm>

namespace {

QString text(const char* english)
{
    const QString key = QString::fromUtf8(english);
    return platform::localized(key, key);
}

} // namespace

ForgotPasswordViewController::ForgotPasswordViewController(QObject* parent)
    : AuthFormViewController(parent)
{
}

ForgotPasswordViewController::~ForgotPasswordViewController() = default;

void ForgotPasswordViewController::loadView()
{
    auto* root = AuthScreenStyle::makeRootView([this] { layoutRoot(); }, QStringLiteral("ForgotPasswordView"));

    m_backButton = AuthScreenStyle::makeBackButton(QStringLiteral("ForgotPasswordBack"));
    m_titleLabel = AuthScreenStyle::makeTitleLabel(text("Reset password"));
    m_errorView = new AuthErrorBanner;
    m_containerView = new platform::View;
    m_instructionsText = AuthScreenStyle::makeBodyLabel(
        text("Enter the e-mail address of your account and we will send you a link to reset your password."));
    m_emailAddressTextField = AuthScreenStyle::makeField(text("E-mail"), QStringLiteral("ForgotPasswordEmail"));
    m_emailAddressTextField->setKeyboardType(platform::KeyboardType::emailAddress);
    m_emailAddressTextField->setReturnKeyType(platform::ReturnKeyType::send);
    m_underline = AuthScreenStyle::makeUnderline();
    m_submitButton
        = AuthScreenStyle::makePrimaryButton(text("Send reset link"), QStringLiteral("ForgotPasswordSubmit"));
    for (QWidget* view :
        std::initializer_list<QWidget*> { m_instructionsText, m_emailAddressTextField, m_underline, m_submitButton })
        m_containerView->addSubview(view);
    for (QWidget* view : std::initializer_list<QWidget*> { m_titleLabel, m_backButton, m_containerView, m_errorView })
        root->addSubview(view);

    AuthScreenStyle::onTap(m_backButton, this, [this] { backButtonTapped(); });
    AuthScreenStyle::onTap(m_submitButton, this, [this] { handleSubmitButton(); });
    AuthScreenStyle::addBackgroundTap(root, [this] { dismissKeyboard(); });
    setView(root);
}

void ForgotPasswordViewController::layoutRoot()
{
    const std::optional<FormFrame> frame = layoutHeader();
    if (!frame)
        return;
    const auto [width, height, safe, headerBottom, formWidth, left] = *frame;
    const double instructionsHeight = 66;
    const double formHeight
        = instructionsHeight + 20 + AuthScreenStyle::fieldHeight + 32 + AuthScreenStyle::buttonHeight;
    // The form is centred in the room the keyboard leaves, never under the header.
    const double room = height - headerBottom - std::max(m_containerBottom, safe.bottom);
    const double top = headerBottom + std::max(24.0, std::min(96.0, (room - formHeight) / 2));
    m_containerView->setFrame(QRectF(left, top, formWidth, formHeight));
    m_instructionsText->setFrame(QRectF(0, 0, formWidth, instructionsHeight));
    const double fieldTop = instructionsHeight + 20;
    m_emailAddressTextField->setFrame(QRectF(0, fieldTop, formWidth, AuthScreenStyle::fieldHeight));
    m_underline->setFrame(QRectF(0, fieldTop + AuthScreenStyle::fieldHeight, formWidth, 1));
    m_submitButton->setFrame(
        QRectF(0, fieldTop + AuthScreenStyle::fieldHeight + 32, formWidth, AuthScreenStyle::buttonHeight));
    // Just above the form, where the eye is.
    AuthScreenStyle::layoutErrorBanner(m_errorView, left, formWidth, headerBottom, top, 12);
}

void ForgotPasswordViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    AuthScreenStyle::leaveNavigationBreadcrumb(this);
    KeyboardChange::observe(this, [this](const QVariantMap& userInfo) { keyboardWillChangeFrame(userInfo); });
    m_errorView->hideMessage();
    configureTextField();
}

void ForgotPasswordViewController::configureTextField()
{
    if (!forceEmail)
        return;
    m_instructionsText->setText(
        text("Tap below for a link to reset your password. It will be sent to the e-mail address below."));
    m_emailAddressTextField->setText(*forceEmail);
    m_emailAddressTextField->setUserInteractionEnabled(false);
    m_emailAddressTextField->setTextColor(Qt::lightGray);
}

void ForgotPasswordViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    m_emailAddressTextField->becomeFirstResponder();
}

void ForgotPasswordViewController::handleSubmitButton()
{
    AuthScreenStyle::endEditing(view());
    if (m_requestRunning)
        return;
    if (!platform::Reachability::shared().isOnline()) {
        showErrorView(text("Please check your internet connection."));
        return;
    }
    const QString email = utils::stringWithoutWhiteSpace(m_emailAddressTextField->text());
    if (email.isEmpty() || !utils::isValidEmail(email)) {
        showErrorView(text("Please enter a valid email address."));
        return;
    }
    sendResetPasswordRequestToServer(email);
}

void ForgotPasswordViewController::sendResetPasswordRequestToServer(const QString& email)
{
    m_requestRunning = true;
    m_submitButton->setEnabled(false);
    QPointer<ForgotPasswordViewController> self(this);
    APIClient::sharedClient().requestSendForgotPasswordReminder(email, [self](const APIResponse<bool>& response) {
        if (!self)
            return;
        self->m_requestRunning = false;
        self->m_submitButton->setEnabled(true);
        // "success" false is answered like true: the confirmation does not tell whether the address has an
        // account. Only a request that got no usable answer is reported.
        if (const platform::Error* error = response.errorIfFailed()) {
            self->showErrorView(AuthScreenStyle::isConnectionFailure(*error)
                    ? text("Please check your internet connection.")
                    : AuthScreenStyle::standardErrorTitle());
            return;
        }
        self->showConfirmation();
    });
}

void ForgotPasswordViewController::showConfirmation()
{
    platform::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* confirmation = platform::SceneRegistry::shared().instantiate<ForgotPasswordSuccessResetViewController>(
        StoryboardNames::rawValue(StoryboardName::authentication),
        QStringLiteral("ForgotPasswordSuccessResetViewController"));
    if (confirmation)
        navigation->pushViewController(confirmation, true);
}

void ForgotPasswordViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const auto change = KeyboardChange::fromUserInfo(userInfo);
    platform::View* root = viewIfLoaded();
    if (!change || !root)
        return;
    const bool leaving = qFuzzyCompare(change->endFrame.top() + 1, DeviceManager::sharedInstance().screenHeight() + 1);
    m_containerBottom = leaving ? 0 : change->endFrame.height();
    AuthScreenStyle::animateLayoutWithKeyboard(root, *change);
}
