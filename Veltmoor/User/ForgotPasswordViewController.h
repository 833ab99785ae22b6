#pragma once

#include "Veltmoor/User/AuthFormViewController.h"

#include <QVariantMap>

#include <optional>

namespace platform {
class Button;
class Label;
class TextField;
class View;
} // namespace platform

class AuthErrorBanner;

// Asks the service to mail a password-reset link. Reached from the sign-in screen (the address typed here) and
// from the profile settings, which set forceEmail before the screen loads so the signed-in user's address is shown
// fixed. The address is sent trimmed after the e-mail check; the submit button is disabled while the request
// runs. Whether the service knew the address or not, the confirmation screen follows, so the answer reveals no
// account; a failed request (no connection, an unreadable answer) stays here with an error instead.
class ForgotPasswordViewController : public AuthFormViewController
{
    Q_OBJECT

public:
    explicit ForgotPasswordViewController(QObject* parent = nullptr);
    ~ForgotPasswordViewController() override;

    // Set before the view loads; read once, when it loads.
    std::optional<QString> forceEmail;

    platform::TextField* emailAddressTextField() const { return m_emailAddressTextField; }
    platform::Button* submitButton() const { return m_submitButton; }
    platform::Label* instructionsText() const { return m_instructionsText; }
    // The form's distance from the bottom: 0 without a keyboard, the keyboard's height with one.
    double containerBottomConstant() const { return m_containerBottom; }

    void handleSubmitButton();
    void keyboardWillChangeFrame(const QVariantMap& userInfo);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void layoutRoot() override;
    void configureTextField();
    void sendResetPasswordRequestToServer(const QString& email);
    void showConfirmation();

    platform::View* m_containerView = nullptr;
    platform::Label* m_instructionsText = nullptr;
    platform::TextField* m_emailAddressTextField = nullptr;
    platform::View* m_underline = nullptr;
    platform::Button* m_submitButton = nullptr;
    double m_containerBottom = 0;
};
