#include "Veltmoor/User/SignupViewController.h"

#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/App/BuildSettings.h"
#include "Veltmoor/App/Storyboard.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/AuthErrorBanner.h"
#include "Veltmoor/User/AuthFailureMessage.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/User/AuthenticationResponse.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>

namespace {

QString text(const char* english)
{
    const QString key = QString::fromUtf8(english);
    return platform::localized(key, key);
}

platform::Label* hintLabel(const QString& identifier)
{
    auto* label = new platform::Label;
    label->setFont(AuthScreenStyle::font(QStringLiteral("GloberBook"), 12));
    label->setTextColor(Constants::Colors::Core::Red());
    label->setAccessibilityIdentifier(identifier);
    return label;
}

bool passwordLongEnough(const QString& typed)
{
    return StringExtension::length(typed) >= SignupViewController::minimumPasswordLength;
}

} // namespace

SignupViewController::SignupViewController(QObject* parent)
    : AuthFormViewController(parent)
{
}

SignupViewController::~SignupViewController() = default;

QUrl SignupViewController::termsAndPrivacyUrl()
{
    QUrl site = BuildSettings::marketSiteURL();
    site.setPath(QStringLiteral("/terms"));
    site.setQuery(QStringLiteral("nochrome=1"));
    return site;
}

void SignupViewController::loadView()
{
    auto* root = AuthScreenStyle::makeRootView([this] { layoutRoot(); }, QStringLiteral("SignupView"));

    m_backButton = AuthScreenStyle::makeBackButton(QStringLiteral("SignupBack"));
    m_titleLabel = AuthScreenStyle::makeTitleLabel(text("Sign up"));
    m_errorView = new AuthErrorBanner;
    m_formContainerView = new platform::View;
    m_fullNameTextField = AuthScreenStyle::makeField(text("Full name"), QStringLiteral("SignupFullName"));
    m_emailTextField = AuthScreenStyle::makeField(text("E-mail"), QStringLiteral("SignupEmail"));
    m_emailTextField->setKeyboardType(platform::KeyboardType::emailAddress);
    m_passwordTextField = AuthScreenStyle::makeField(text("Password"), QStringLiteral("SignupPassword"));
    m_passwordTextField->setSecureTextEntry(true);
    m_fullNameUnderline = AuthScreenStyle::makeUnderline();
    m_emailUnderline = AuthScreenStyle::makeUnderline();
    m_passwordUnderline = AuthScreenStyle::makeUnderline();
    m_fullNameErrorLabel = hintLabel(QStringLiteral("SignupFullNameError"));
    m_emailErrorLabel = hintLabel(QStringLiteral("SignupEmailError"));
    m_passwordErrorLabel = hintLabel(QStringLiteral("SignupPasswordError"));
    m_signupButton = AuthScreenStyle::makePrimaryButton(text("Sign up"), QStringLiteral("SignupButton"));
    m_termsAndPrivacyButton
        = AuthScreenStyle::makeLinkButton(text("Terms and privacy"), QStringLiteral("SignupTermsAndPrivacy"));

    for (QWidget* view : std::initializer_list<QWidget*> { m_fullNameTextField, m_fullNameUnderline,
             m_fullNameErrorLabel, m_emailTextField, m_emailUnderline, m_emailErrorLabel, m_passwordTextField,
             m_passwordUnderline, m_passwordErrorLabel, m_signupButton })
        m_formContainerView->addSubview(view);
    for (QWidget* view : std::initializer_list<QWidget*> {
             m_titleLabel, m_backButton, m_formContainerView, m_termsAndPrivacyButton, m_errorView })
        root->addSubview(view);

    AuthScreenStyle::onTap(m_backButton, this, [this] { backButtonTapped(); });
    AuthScreenStyle::onTap(m_signupButton, this, [this] { handleSignupButton(); });
    AuthScreenStyle::onTap(m_termsAndPrivacyButton, this, [this] { termsAndPrivacyTapped(); });
    AuthScreenStyle::onEditingChanged(m_fullNameTextField, this, [this] { fullNameEditingChanged(); });
    AuthScreenStyle::onEditingChanged(m_emailTextField, this, [this] { emailEditingChanged(); });
    AuthScreenStyle::onEditingChanged(m_passwordTextField, this, [this] { passwordEditingChanged(); });
    AuthScreenStyle::addBackgroundTap(root, [this] { dismissKeyboard(); });
    setView(root);
}

void SignupViewController::layoutRoot()
{
    const std::optional<FormFrame> frame = layoutHeader();
    if (!frame)
        return;
    const auto [width, height, safe, headerBottom, formWidth, left] = *frame;
    constexpr double hintHeight = 20;
    constexpr double rowHeight = AuthScreenStyle::fieldHeight + 1 + hintHeight + 4;
    const double formHeight = 3 * rowHeight + 20 + AuthScreenStyle::buttonHeight;
    const bool phone = DeviceManager::sharedInstance().iPhone();
    const double formTop = phone ? headerBottom + 72 : headerBottom + std::max(72.0, height * 0.16);
    m_formContainerView->setFrame(QRectF(left, formTop, formWidth, formHeight));
    double y = 0;
    for (auto [field, line, hint] : { std::tuple { m_fullNameTextField, m_fullNameUnderline, m_fullNameErrorLabel },
             std::tuple { m_emailTextField, m_emailUnderline, m_emailErrorLabel },
             std::tuple { m_passwordTextField, m_passwordUnderline, m_passwordErrorLabel } }) {
        field->setFrame(QRectF(0, y, formWidth, AuthScreenStyle::fieldHeight));
        line->setFrame(QRectF(0, y + AuthScreenStyle::fieldHeight, formWidth, 1));
        hint->setFrame(QRectF(0, y + AuthScreenStyle::fieldHeight + 3, formWidth, hintHeight));
        y += rowHeight;
    }
    m_signupButton->setFrame(QRectF(0, y + 20, formWidth, AuthScreenStyle::buttonHeight));
    // Just above the form, where the eye is.
    AuthScreenStyle::layoutErrorBanner(m_errorView, left, formWidth, headerBottom, formTop, 12);
    const double linkHeight = 36;
    const double bottom = std::max(m_termsBottom, 8.0 + safe.bottom);
    // Above the keyboard, but never over the form: on the phone the keyboard's top comes just below the
    // sign-up button, and the link lifted that far lay over the button and took its clicks (the terms page
    // opened instead of the sign-up going). Where there is no room the keyboard covers the link.
    const double formBottom = formTop + formHeight + 8;
    m_termsAndPrivacyButton->setFrame(
        QRectF(left, std::max(formBottom, height - bottom - linkHeight), formWidth, linkHeight));
}

void SignupViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    AuthScreenStyle::leaveNavigationBreadcrumb(this);
    m_errorView->hideMessage();
    for (platform::TextField* field : { m_fullNameTextField, m_emailTextField, m_passwordTextField })
        field->setDelegate(this);
    KeyboardChange::observe(this, [this](const QVariantMap& userInfo) { keyboardWillChangeFrame(userInfo); });
}

bool SignupViewController::textFieldShouldReturn(platform::TextField* field)
{
    if (field == m_fullNameTextField)
        m_emailTextField->becomeFirstResponder();
    else if (field == m_emailTextField)
        m_passwordTextField->becomeFirstResponder();
    else if (field == m_passwordTextField)
        signup();
    return false;
}

void SignupViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    m_fullNameTextField->becomeFirstResponder();
}

void SignupViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    AuthScreenStyle::endEditing(view());
}

void SignupViewController::fullNameEditingChanged()
{
    const bool valid = !utils::stringWithoutExtraWhiteSpace(m_fullNameTextField->text()).isEmpty();
    m_fullNameErrorLabel->setText(valid ? QString() : QStringLiteral("Please enter your name."));
}

void SignupViewController::emailEditingChanged()
{
    const bool valid = utils::isValidEmail(utils::stringWithoutExtraWhiteSpace(m_emailTextField->text()));
    m_emailErrorLabel->setText(valid ? QString() : QStringLiteral("Please enter a valid email address."));
}

void SignupViewController::passwordEditingChanged()
{
    // The same count as the submit rule: the password as typed, spaces included.
    const bool valid = passwordLongEnough(m_passwordTextField->text());
    m_passwordErrorLabel->setText(valid ? QString() : QStringLiteral("Must be at least 6 characters."));
}

void SignupViewController::handleSignupButton()
{
    signup();
}

void SignupViewController::signup()
{
    const QPointer<platform::TextField> editing = editingField();
    AuthScreenStyle::endEditing(view());
    if (m_requestRunning)
        return;
    if (!platform::Reachability::shared().isOnline()) {
        showErrorView(AuthFailureMessage::connectionText());
        keepCaretAfterRefusal(editing);
        return;
    }
    const QString name = utils::stringWithoutExtraWhiteSpace(m_fullNameTextField->text());
    const QString email = utils::stringWithoutExtraWhiteSpace(m_emailTextField->text());
    const QString password = m_passwordTextField->text();
    if (name.isEmpty()) {
        showErrorView(text("Please enter your name."));
        keepCaretAfterRefusal(editing, m_fullNameTextField);
        return;
    }
    if (!passwordLongEnough(password)) {
        showErrorView(text("Password must be at least 6 characters."));
        keepCaretAfterRefusal(editing, m_passwordTextField);
        return;
    }
    if (!utils::isValidEmail(email)) {
        showErrorView(text("Please enter a valid email address."));
        keepCaretAfterRefusal(editing, m_emailTextField);
        return;
    }
    const QJsonObject parameters { { QStringLiteral("user"),
        QJsonObject { { QStringLiteral("email"), email }, { QStringLiteral("password"), password },
            { QStringLiteral("name"), name } } } };
    m_requestRunning = true;
    m_signupButton->setEnabled(false);
    QPointer<SignupViewController> self(this);
    // An answer after someone signed in or out meanwhile must not replace them.
    const UserManager::Session session = UserManager::sharedManager().session();
    APIClient::sharedClient().authenticateUser(parameters, std::nullopt, APIClient::AuthType::signup,
        [self, session, editing](const APIResponse<AuthenticationResponse>& response) {
            if (!self)
                return;
            self->requestFinished();
            if (const platform::Error* error = response.errorIfFailed()) {
                self->showErrorView(failureMessage(*error));
                self->keepCaretAfterRefusal(editing);
                self->checkServiceAfterRefusal();
                return;
            }
            AuthScreenStyle::takeAuthenticationAnswer(response.value(), LoginMethod::Email, session);
        });
}

QString SignupViewController::failureMessage(const platform::Error& error)
{
    // The service refusing the form: the address has an account already (409), or a field it will not take
    // (422, or 400 for a form it cannot read).
    return AuthFailureMessage { text("Retry or log in if you've already signed up."), { 409, 422, 400 },
        text("Too many sign-ups: please try again %1") }
        .forError(error);
}

void SignupViewController::checkServiceAfterRefusal()
{
    QPointer<SignupViewController> self(this);
    APIClient::sharedClient().checkVeltmoorStatus([self](const APIResponse<AppClosedResponse>& response) {
        if (!self || response.isError() || !response.value().closed)
            return;
        if (AlertController* alert = response.value().toAlert())
            alert->present(true);
    });
}

void SignupViewController::requestFinished()
{
    m_requestRunning = false;
    m_signupButton->setEnabled(true);
}

void SignupViewController::termsAndPrivacyTapped()
{
    platform::NavigationController* navigation = navigationController();
    WebViewViewController* web = navigation ? Storyboard::Instantiate::WebViewVC() : nullptr;
    if (!web)
        return;
    web->urlToLoad = termsAndPrivacyUrl().toString();
    web->screenTitle = platform::localized(QStringLiteral("TERMS AND PRIVACY"));
    web->shouldHideNoInternetScreenWhenPoppingBack = true;
    // The tablet's close ends the modal its container shows, and the sign-in screens are in none: the page is
    // left by its back, which returns to this form.
    if (!DeviceManager::sharedInstance().iPhone())
        web->shouldDisplayNavBack = true;
    navigation->pushViewController(web, true);
}

void SignupViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    moveLinkWithKeyboard(m_termsAndPrivacyButton, m_termsBottom, userInfo);
}
