#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ContactAddView.h"
#include "platform/ui/TextField.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "Veltmoor/Views/CircleButton.h"

#include <QPointer>

class CircleButton;
namespace platform {
class BarButtonItem;
class Label;
class TextView;
class View;
} // namespace platform

// A client's "ADD MY AGENT" form: the agent's e-mail address and a note, sent as an invitation. On the phone
// the list pushes it and its floating button sends; on the tablet it is a modal with "INVITE" in its bar.
class AddAgentViewController : public VeltmoorViewController,
                               public ContactAddView,
                               public ModalViewController,
                               public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit AddAgentViewController(QObject* parent = nullptr);
    ~AddAgentViewController() override;

    // What the phone says once the invitation went: the agent is asked, and answers in his own app.
    static inline const QString invitationSentTitle = QStringLiteral("Invitation sent");
    static QString invitationSentMessage(const QString& email)
    {
        return QStringLiteral("%1 is asked to be your agent. Your agents list them as not accepted yet until they "
                              "answer.")
            .arg(email);
    }

    // An invitation is out; the send controls wait for its answer, so one tap sends one invitation.
    bool attemptingAgentAdd = false;

    // ---- ContactAddView
    using ContactAddView::setTitle;
    platform::ViewController* contactAddScreen() override { return this; }
    void handleKeyboard(KeyboardState state, const QRectF& keyboardFrame) override;
    void keyboardWillChangeFrame(const QVariantMap& userInfo) override;

    // ---- Actions
    void handleAddAgent(QObject* sender = nullptr);
    // The way out: asks first when an address was typed; closeForm() closes at once.
    void back();
    void closeForm();
    void cancel() override { back(); }
    void emailContainerTapped();
    void messageContainerTapped();

    bool textFieldShouldReturn(platform::TextField* field) override;
    void textFieldDidEndEditing(platform::TextField* field, EndReason reason) override;


    // ---- Views
    platform::Label* agentEmailLabel() const { return m_agentEmailLabel; }
    platform::TextField* agentEmailField() const { return m_agentEmailField; }
    platform::TextView* messageTextView() const { return m_messageTextView; }
    platform::View* emailContainer() const { return m_emailContainer; }
    platform::View* messageContainer() const { return m_messageContainer; }
    CircleButton* addButton() const { return m_addButton; }
    platform::Label* addButtonLabel() const { return m_addButtonLabel; }
    platform::BarButtonItem* inviteBarButton() const { return m_inviteBarButton; }
    // The floating button's distance above the bottom edge.
    double addAgentButtonBottomConstraint() const { return m_addAgentButtonBottom; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configureAddButton();
    void configureNavBar();
    void setSending(bool sending);

    QPointer<platform::View> m_emailContainer;
    QPointer<platform::Label> m_agentEmailLabel;
    QPointer<platform::TextField> m_agentEmailField;
    QPointer<platform::View> m_messageContainer;
    QPointer<platform::Label> m_messageLabel;
    QPointer<platform::TextView> m_messageTextView;
    QPointer<platform::View> m_addContainer;
    QPointer<CircleButton> m_addButton;
    QPointer<platform::Label> m_addButtonLabel;
    QPointer<platform::BarButtonItem> m_inviteBarButton;
    double m_addAgentButtonBottom = 8;
};
