#pragma once

#include "Veltmoor/Extension/Submission.h"

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ContactAddView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "Veltmoor/Views/CircleButton.h"

#include <QPointer>

#include <optional>

class CircleButton;
namespace platform {
class BarButtonItem;
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

// An agent's "ADD CLIENT" form: the new client's name and e-mail address, one of the agent's client
// groups and a personal message, sent as an invitation. On the phone the list pushes it and its
// floating button sends; on the tablet it is a modal with "INVITE" in its bar.
class AddClientViewController : public VeltmoorViewController,
                                public ContactAddView,
                                public ModalViewController,
                                public platform::TextFieldDelegate,
                                public platform::TextViewDelegate
{
    Q_OBJECT

public:
    // The view tags of the form's inputs; Return moves along them.
    enum class FieldByTag : int { name = 10, email = 11, group = 12, message = 13 };

    explicit AddClientViewController(QObject* parent = nullptr);
    ~AddClientViewController() override;

    // The copy-me choice. The service keeps no copy for the agent, so the form shows no control for it.
    bool ccSender = true;
    // A send is under way; another waits for its answer.
    bool attemptingClientAdd = false;
    // How long after the form stands again on its return from the group picker the bar's INVITE takes no
    // tap: the picker closes itself a moment after a group is tapped, and its Done stands where that INVITE
    // does, so a tap aimed at Done just after the form came back would send the invitation.
    static constexpr double inviteQuietAfterPickerMs = 700;
    // The chosen group; a send needs one.
    std::optional<qint64> selectedGroupId;

    // ---- ContactAddView
    using ContactAddView::setTitle;
    platform::ViewController* contactAddScreen() override { return this; }
    void handleKeyboard(KeyboardState state, const QRectF& keyboardFrame) override;
    void keyboardWillChangeFrame(const QVariantMap& userInfo) override;

    // ---- Actions
    void handleAddClient(QObject* sender = nullptr);
    void backButtonTapped(QObject* sender = nullptr);
    // Whether the user typed a name, an address or a message.
    bool hasTypedInput() const;
    void selectGroupButtonTapped(QObject* sender = nullptr);
    void presentGroupSelectionView();
    void ccSenderButtonToggled(QObject* sender = nullptr);
    // Shows the group's name when the list knows the group; always records the choice.
    void updateCurrentGroupAs(qint64 groupId);
    // The group picker goes by itself a moment after a group was tapped, with no tap on its Done: a tap the
    // user aims at Done meanwhile is not INVITE's once the form is back.
    void groupPickerClosesItself();
    void cancel() override { backButtonTapped(); }

    bool textFieldShouldReturn(platform::TextField* field) override;
    void textFieldDidEndEditing(platform::TextField* field, EndReason reason) override;
    // Ctrl+Return in the message (where Return starts a new line) invites, as the floating button does.
    bool textViewShouldTakeReturn(platform::TextView* view, bool withControl) override;


    // ---- Views
    platform::TextField* clientNameField() const { return m_clientNameField; }
    platform::Label* clientNameLabel() const { return m_clientNameLabel; }
    platform::TextField* clientEmailField() const { return m_clientEmailField; }
    platform::Label* clientEmailLabel() const { return m_clientEmailLabel; }
    platform::Label* clientGroupLabel() const { return m_clientGroupLabel; }
    platform::TextField* clientGroupField() const { return m_clientGroupField; }
    platform::Button* groupCoverButton() const { return m_groupCoverButton; }
    platform::View* messageView() const { return m_messageView; }
    platform::TextView* messageTextView() const { return m_messageTextView; }
    CircleButton* inviteButton() const { return m_inviteButton; }
    platform::Label* inviteButtonLabel() const { return m_inviteButtonLabel; }
    // Whether the bar's INVITE still drops its taps, just after the group picker's Done went from its place.
    bool inviteIsQuiet() const;
    platform::ImageView* ccSenderCheckmark() const { return m_ccSenderCheckmark; }
    platform::BarButtonItem* inviteBarButton() const { return m_inviteBarButton; }
    // The floating button's distance above the bottom edge.
    double sendInvitationButtonBottomConstraint() const { return m_sendInvitationButtonBottom; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configureInviteButton();
    void configureNavBar();
    // The invite controls follow the submission: on only while it is ready.
    void submissionChanged();
    void presentValidationAlert(const QString& text);

    QPointer<platform::Label> m_clientNameLabel;
    QPointer<platform::TextField> m_clientNameField;
    QPointer<platform::Label> m_clientEmailLabel;
    QPointer<platform::TextField> m_clientEmailField;
    QPointer<platform::Label> m_clientGroupLabel;
    QPointer<platform::TextField> m_clientGroupField;
    QPointer<platform::Button> m_groupCoverButton;
    QPointer<platform::View> m_messageView;
    QPointer<platform::Label> m_messageLabel;
    QPointer<platform::TextView> m_messageTextView;
    QPointer<platform::View> m_inviteContainer;
    QPointer<CircleButton> m_inviteButton;
    QPointer<platform::Label> m_inviteButtonLabel;
    QPointer<platform::ImageView> m_ccSenderCheckmark;
    QPointer<platform::BarButtonItem> m_inviteBarButton;
    double m_sendInvitationButtonBottom = 8;
    // The one invitation of the form: a click waits for its answer, and none is sent once it made the client.
    Submission m_submission { [this] { submissionChanged(); } };
    // The group picker closes itself after a group was tapped; the form's next appearance is its return.
    bool m_pickerClosingItself = false;
    // Until this time of the animation clock, a tap on INVITE is taken as one meant for the group picker.
    double m_inviteQuietUntil = 0;
};
