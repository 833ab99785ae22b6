#pragma once

#include "Veltmoor/Network/BaseViewController.h"

namespace platform {
class Button;
class Label;
} // namespace platform

// Confirms that a password-reset link is on its way. Done leads back to where the reset began: the profile
// settings for a signed-in user, the sign-in screen otherwise (each when it is the second screen of the stack),
// else the root of the stack.
class ForgotPasswordSuccessResetViewController : public BaseViewController
{
    Q_OBJECT

public:
    explicit ForgotPasswordSuccessResetViewController(QObject* parent = nullptr);

    platform::Button* doneButton() const { return m_doneButton; }
    platform::Label* messageLabel() const { return m_messageLabel; }
    // Never read; kept for the screens that set it.
    bool fromAccounts = false;

    void backButtonTapped();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutRoot();

    platform::Button* m_doneButton = nullptr;
    platform::Label* m_titleLabel = nullptr;
    platform::Label* m_headlineLabel = nullptr;
    platform::Label* m_messageLabel = nullptr;
    platform::View* m_mark = nullptr;
};
