#pragma once

#include "Veltmoor/User/AuthFormViewController.h"
#include "platform/core/Error.h"
#include "platform/ui/TextField.h"

#include <QUrl>
#include <QVariantMap>

namespace platform {
class Button;
class Label;
class TextField;
class View;
} // namespace platform

class AuthErrorBanner;

// Creating an account with full name, e-mail and password. Each field is checked as it is edited (a line under
// it) and all three again on submit, name first, then password, then e-mail; the name and e-mail are sent with
// their extra spaces removed, the password as typed, and both the live hint and the submit rule count the
// password as typed. The sign-up button is disabled while the request runs. An accepted sign-up stores the user
// and posts "AuthenticatedSuccessfully"; a failure says why (failureMessage()) and then asks whether the service
// is closed, showing its notice when it is.
class SignupViewController : public AuthFormViewController, public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit SignupViewController(QObject* parent = nullptr);
    ~SignupViewController() override;

    static constexpr int minimumPasswordLength = 6;

    platform::TextField* fullNameTextField() const { return m_fullNameTextField; }
    platform::TextField* emailTextField() const { return m_emailTextField; }
    platform::TextField* passwordTextField() const { return m_passwordTextField; }
    platform::Label* fullNameErrorLabel() const { return m_fullNameErrorLabel; }
    platform::Label* emailErrorLabel() const { return m_emailErrorLabel; }
    platform::Label* passwordErrorLabel() const { return m_passwordErrorLabel; }
    platform::Button* signupButton() const { return m_signupButton; }
    platform::Button* termsAndPrivacyButton() const { return m_termsAndPrivacyButton; }
    double termsAndPrivacyBottomConstant() const { return m_termsBottom; }

    // The terms page: "/terms?nochrome=1" on the market web site (the setting "MarketSiteURL", else the
    // service's own origin).
    static QUrl termsAndPrivacyUrl();

    // The banner's text for a sign-up that failed with `error`, by the rule every screen that signs someone in
    // shares (AuthFailureMessage): only the service refusing the form (the address taken, 409; a field it will
    // not take, 422 or 400) reads "Retry or log in if you've already signed up."; sign-ups held back (429) read
    // the service's reason, the service failing that it is unavailable, a lost connection to check it.
    static QString failureMessage(const platform::Error& error);

    void handleSignupButton();
    void signup();
    void fullNameEditingChanged();
    void emailEditingChanged();
    void passwordEditingChanged();
    void termsAndPrivacyTapped();
    void keyboardWillChangeFrame(const QVariantMap& userInfo);

    // Return goes on to the next field, and in the password signs up.
    bool textFieldShouldReturn(platform::TextField* field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void layoutRoot() override;
    void requestFinished();
    void checkServiceAfterRefusal();

    platform::View* m_formContainerView = nullptr;
    platform::TextField* m_fullNameTextField = nullptr;
    platform::TextField* m_emailTextField = nullptr;
    platform::TextField* m_passwordTextField = nullptr;
    platform::View* m_fullNameUnderline = nullptr;
    platform::View* m_emailUnderline = nullptr;
    platform::View* m_passwordUnderline = nullptr;
    platform::Label* m_fullNameErrorLabel = nullptr;
    platform::Label* m_emailErrorLabel = nullptr;
    platform::Label* m_passwordErrorLabel = nullptr;
    platform::Button* m_signupButton = nullptr;
    platform::Button* m_termsAndPrivacyButton = nullptr;
    double m_termsBottom = 8;
};
