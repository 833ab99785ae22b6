#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/services/Composer.h"

#include <QList>
#include <QPointer>

namespace platform {
class Button;
}

// Invites other people to the product: one button opens the mail composer with a prepared invitation,
// the other the text-message composer with a short one. On the phone it comes over the account panel
// with a fade and leaves the same way; on the tablet it is a modal of the shell.
class InviteFriendsViewController : public VeltmoorViewController, public ModalViewController
{
    Q_OBJECT

public:
    explicit InviteFriendsViewController(QObject* parent = nullptr);

    // The invitation buttons (e-mail, text message), given a border at set-up.
    QList<QPointer<platform::Button>> buttons;
    platform::Button* emailButton() const { return m_emailButton; }
    platform::Button* smsButton() const { return m_smsButton; }
    // The account panel that opened it on the phone; not owned.
    QPointer<platform::ViewController> parentVC;

    static QString mailSubject();
    static QString mailBody();
    static QString messageBody();

    void configureNavBar();
    void backButtonTapped(QObject* sender = nullptr);
    void emailButtonTapped(QObject* sender = nullptr);
    void smsButtonTapped(QObject* sender = nullptr);
    // A composer ended: a failure is said, anything else returns quietly. A composer fails when no program of
    // the computer takes the draft, which the user is told in those words.
    enum class Draft { mail, message };
    void composerDidFinish(platform::services::ComposeResult result, Draft draft = Draft::mail);
    void cancel() override;
    int supportedOrientations() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void presentFailure(const QString& title, const QString& message = QString());

    QPointer<platform::Button> m_emailButton;
    QPointer<platform::Button> m_smsButton;
};
