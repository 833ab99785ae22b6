#include "Veltmoor/User/SigninViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/AuthErrorBanner.h"
#include "Veltmoor/User/AuthFailureMessage.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/User/AuthenticationResponse.h"
#include "Veltmoor/User/ForgotPasswordViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Accessibility.h"

#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

QString text(const char* english)
{
    const QString key = QString::fromUtf8(english);
    return platform::localized(key, key);
}

QString invalidCredentialsMessage()
{
    return text("Invalid email or password. Please try again.");
}

} // namespace

SigninViewController::SigninViewController(QObject* parent)
    : AuthFormViewController(parent)
{
}

SigninViewController::~SigninViewController()
{
    platform::NotificationCenter::defaultCenter().removeObservers(this);
}

void SigninViewController::loadView()
{
    auto* root = AuthScreenStyle::makeRootView([this] { layoutRoot(); }, QStringLiteral("SigninView"));

    m_backButton = AuthScreenStyle::makeBackButton(QStringLiteral("SigninBack"));
    m_titleLabel = AuthScreenStyle::makeTitleLabel(text("Sign in"));
    m_errorView = new AuthErrorBanner;
    m_formContainerView = new platform::View;
    m_emailTextField = AuthScreenStyle::makeField(text("E-mail"), QStringLiteral("SigninEmail"));
    m_emailTextField->setKeyboardType(platform::KeyboardType::emailAddress);
    m_emailTextField->setReturnKeyType(platform::ReturnKeyType::next);
    m_passwordTextField = AuthScreenStyle::makeField(text("Password"), QStringLiteral("SigninPassword"));
    m_passwordTextField->setSecureTextEntry(true);
    m_passwordTextField->setReturnKeyType(platform::ReturnKeyType::go);
    m_emailUnderline = AuthScreenStyle::makeUnderline();
    m_passwordUnderline = AuthScreenStyle::makeUnderline();
    m_signInButton = AuthScreenStyle::makePrimaryButton(text("Sign in"), QStringLiteral("SigninButton"));
    m_forgotPasswordButton
        = AuthScreenStyle::makeLinkButton(text("Forgot your password?"), QStringLiteral("SigninForgotPassword"));

    for (QWidget* view : std::initializer_list<QWidget*> {
             m_emailTextField, m_emailUnderline, m_passwordTextField, m_passwordUnderline, m_signInButton })
        m_formContainerView->addSubview(view);
    for (QWidget* view : std::initializer_list<QWidget*> {
             m_titleLabel, m_backButton, m_formContainerView, m_forgotPasswordButton, m_errorView })
        root->addSubview(view);

    AuthScreenStyle::onTap(m_backButton, this, [this] { backButtonTapped(); });
    AuthScreenStyle::onTap(m_signInButton, this, [this] { login(); });
    AuthScreenStyle::onTap(m_forgotPasswordButton, this, [this] { forgotPasswordTapped(); });
    AuthScreenStyle::addBackgroundTap(root, [this] { dismissKeyboard(); });
    setView(root);
}

void SigninViewController::layoutRoot()
{
    const std::optional<FormFrame> frame = layoutHeader();
    if (!frame)
        return;
    const auto [width, height, safe, headerBottom, formWidth, left] = *frame;
    const double formHeight = 2 * (AuthScreenStyle::fieldHeight + 14) + 24 + AuthScreenStyle::buttonHeight;
    // The form sits in the upper part of the screen, so the keyboard leaves it clear.
    const bool phone = DeviceManager::sharedInstance().iPhone();
    const double formTop = phone ? headerBottom + 96 : headerBottom + std::max(96.0, height * 0.18);
    m_formContainerView->setFrame(QRectF(left, formTop, formWidth, formHeight));
    double y = 0;
    for (auto [field, line] :
        { std::pair { m_emailTextField, m_emailUnderline }, std::pair { m_passwordTextField, m_passwordUnderline } }) {
        field->setFrame(QRectF(0, y, formWidth, AuthScreenStyle::fieldHeight));
        line->setFrame(QRectF(0, y + AuthScreenStyle::fieldHeight, formWidth, 1));
        y += AuthScreenStyle::fieldHeight + 14;
    }
    m_signInButton->setFrame(QRectF(0, y + 24, formWidth, AuthScreenStyle::buttonHeight));

    // Just above the form, where the eye is.
    AuthScreenStyle::layoutErrorBanner(m_errorView, left, formWidth, headerBottom, formTop, 16);

    const double linkHeight = 36;
    const double bottom = std::max(m_forgotPasswordBottom, 8.0 + safe.bottom);
    m_forgotPasswordButton->setFrame(QRectF(left, height - bottom - linkHeight, formWidth, linkHeight));
}

void SigninViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::Accessibility::setName(view(), QStringLiteral("SIGN IN"));
    AuthScreenStyle::leaveNavigationBreadcrumb(this);
    m_emailTextField->setDelegate(this);
    m_passwordTextField->setDelegate(this);
    m_errorView->hideMessage();
    KeyboardChange::observe(this, [this](const QVariantMap& userInfo) { keyboardWillChangeFrame(userInfo); });
}

void SigninViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    m_emailTextField->becomeFirstResponder();
}

void SigninViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    AuthScreenStyle::endEditing(view());
}

void SigninViewController::login()
{
    const QPointer<platform::TextField> editing = editingField();
    AuthScreenStyle::endEditing(view());
    // One request at a time: the button is disabled meanwhile, and the return key is ignored.
    if (m_requestRunning)
        return;
    if (!platform::Reachability::shared().isOnline()) {
        showErrorView(AuthFailureMessage::connectionText());
        keepCaretAfterRefusal(editing);
        return;
    }
    const QString email = utils::stringWithoutWhiteSpace(m_emailTextField->text());
    const QString password = m_passwordTextField->text();
    if (email.isEmpty() || password.isEmpty()) {
        showErrorView(invalidCredentialsMessage());
        keepCaretAfterRefusal(editing, email.isEmpty() ? m_emailTextField : m_passwordTextField);
        return;
    }
    const QJsonObject parameters { { QStringLiteral("user"),
        QJsonObject { { QStringLiteral("email"), email }, { QStringLiteral("password"), password } } } };
    m_requestRunning = true;
    m_signInButton->setEnabled(false);
    QPointer<SigninViewController> self(this);
    // An answer after someone signed in or out meanwhile must not replace them.
    const UserManager::Session session = UserManager::sharedManager().session();
    APIClient::sharedClient().authenticateUser(parameters, std::nullopt, APIClient::AuthType::login,
        [self, session, editing](const APIResponse<AuthenticationResponse>& response) {
            if (!self)
                return;
            self->requestFinished();
            if (const platform::Error* error = response.errorIfFailed()) {
                self->showErrorView(failureMessage(*error));
                // Typed from the keyboard, the next attempt is typed where this one was.
                self->keepCaretAfterRefusal(editing);
                return;
            }
            AuthScreenStyle::takeAuthenticationAnswer(response.value(), LoginMethod::Email, session);
        });
}

QString SigninViewController::failureMessage(const platform::Error& error)
{
    // A form the service cannot take as an address and a password is refused as a wrong one.
    return AuthFailureMessage { invalidCredentialsMessage(), { 401, 400 },
        text("Too many failed sign-ins: please try again %1") }
        .forError(error);
}

void SigninViewController::requestFinished()
{
    m_requestRunning = false;
    m_signInButton->setEnabled(true);
}

void SigninViewController::forgotPasswordTapped()
{
    platform::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* reset = platform::SceneRegistry::shared().instantiate<ForgotPasswordViewController>(
        StoryboardNames::rawValue(StoryboardName::authentication), QStringLiteral("ForgotPasswordViewController"));
    if (reset)
        navigation->pushViewController(reset, true);
}

void SigninViewController::displayStandardErrorMessage()
{
    AuthScreenStyle::displayStandardErrorMessage();
}

bool SigninViewController::textFieldShouldReturn(platform::TextField* field)
{
    if (field == m_emailTextField) {
        m_passwordTextField->becomeFirstResponder();
        return false;
    }
    if (field == m_passwordTextField) {
        if (!m_emailTextField->text().isEmpty() && !m_passwordTextField->text().isEmpty()) {
            // The old message goes first, so that one the new attempt raises stays readable.
            hideErrorView();
            login();
        } else if (m_emailTextField->text().isEmpty()) {
            // Nothing to send yet: the caret goes where the address is missing, never out of the form.
            m_emailTextField->becomeFirstResponder();
        }
    }
    return true;
}

void SigninViewController::textFieldDidEndEditing(platform::TextField* field, EndReason)
{
    field->layoutIfNeeded();
}

void SigninViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    moveLinkWithKeyboard(m_forgotPasswordButton, m_forgotPasswordBottom, userInfo);
}

void SigninViewController::hideErrorView()
{
    m_errorView->hideMessage();
}
