#pragma once

#include "Veltmoor/User/AuthFormViewController.h"
#include "platform/core/Error.h"
#include "platform/ui/TextField.h"

#include <QVariantMap>

namespace platform {
class Button;
class Label;
class View;
} // namespace platform

class AuthErrorBanner;

// Signing in with e-mail and password, above the landing screen in the sign-in window. The e-mail is sent
// trimmed, the password as typed. While the request runs the sign-in button is disabled and further taps or
// returns are ignored. Every failure says what happened (failureMessage()): only the service's refusal of the
// e-mail and password reads "Invalid email or password. Please try again."; an accepted sign-in stores the
// user and posts "AuthenticatedSuccessfully" with the user under "user", and a closed-service notice shows its
// alert. The forgot-password link opens the password-reset screen.
class SigninViewController : public AuthFormViewController, public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit SigninViewController(QObject* parent = nullptr);
    ~SigninViewController() override;

    platform::TextField* emailTextField() const { return m_emailTextField; }
    platform::TextField* passwordTextField() const { return m_passwordTextField; }
    platform::Button* signInButton() const { return m_signInButton; }
    platform::Button* forgotPasswordButton() const { return m_forgotPasswordButton; }
    platform::Button* backButton() const { return m_backButton; }
    // The forgot-password link's distance from the bottom: 8 without a keyboard, the keyboard's height while
    // it would cover the link.
    double forgotPasswordBottomConstant() const { return m_forgotPasswordBottom; }

    void login();
    // The banner's text for a sign-in that failed with `error`, by the rule every screen that signs someone in
    // shares (AuthFailureMessage): the service refusing the e-mail and password (401, or 400 for what it could
    // not take as either) is the invalid credentials text, and a 429 without a reason of its own reads "Too
    // many failed sign-ins: please try again …" with its wait.
    static QString failureMessage(const platform::Error& error);
    void forgotPasswordTapped();
    void displayStandardErrorMessage();
    void keyboardWillChangeFrame(const QVariantMap& userInfo);
    void hideErrorView();

    bool textFieldShouldReturn(platform::TextField* field) override;
    void textFieldDidEndEditing(platform::TextField* field, EndReason reason) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    class RootView;
    void layoutRoot() override;
    void requestFinished();

    platform::View* m_formContainerView = nullptr;
    platform::TextField* m_emailTextField = nullptr;
    platform::TextField* m_passwordTextField = nullptr;
    platform::View* m_emailUnderline = nullptr;
    platform::View* m_passwordUnderline = nullptr;
    platform::Button* m_signInButton = nullptr;
    platform::Button* m_forgotPasswordButton = nullptr;
    double m_forgotPasswordBottom = 8;
};
