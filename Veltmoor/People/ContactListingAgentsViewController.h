#pragma once

#include "Veltmoor/Extension/FormLeaving.h"
#include "Veltmoor/Extension/Submission.h"

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/People/ContactViewModel.h"
#include "VeltmoorUI/TextInputView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class Button;
class Label;
class ScrollView;
class View;
} // namespace platform

// The e-mail form to the agents of several listings: one subject, one message and one copy list, from which
// the server writes separately to each listing's agents. Pushed by the results list and the tags screen on
// the phone, a form sheet of the tablet shell there. ContactViewModel holds the input and sends it.
class ContactListingAgentsViewController : public platform::ViewController,
                                          public TextInputViewDelegate,
                                          public ModalViewController
{
    Q_OBJECT

public:
    static constexpr double navigationBarHeight = 50;
    static inline const QString defaultSubject = QStringLiteral("Inquiry about your listing");
    // Said over the screen the form leaves for once the mails went, as sharing tagged items says it.
    static inline const QString sentTitle = QStringLiteral("MESSAGE SENT");
    static QString sentMessage(int listingCount);

    explicit ContactListingAgentsViewController(QObject* parent = nullptr);
    ~ContactListingAgentsViewController() override;

    QPointer<platform::Label> label;
    QPointer<platform::View> labelContainerView;
    QPointer<TextInputView> ccEmailTextInputView;
    QPointer<TextInputView> subjectTextInputView;
    QPointer<TextInputView> messageTextInputView;
    QPointer<platform::Button> sendButton;
    QPointer<platform::ScrollView> scrollView;
    std::optional<QRectF> keyboardFrame;
    // The identifiers of the listings whose agents the form writes to; set before the view loads.
    QStringList listingIDs;

    // Made on first use with the identifiers of that moment.
    ContactViewModel& viewModel();

    void sendButtonTouched();
    // Closes the form at once (the tablet's overlay told first).
    void dismissForm();
    // The tablet's close button and backdrop, the phone's back: the form goes, once the user said DISCARD when
    // something was typed into it.
    void closeTapped();
    void cancel() override { closeTapped(); }
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    std::optional<QRectF> calculateTextViewVisibleFrame(QWidget* view, const std::optional<QRectF>& keyboard);
    // The presenter's view on the phone, the tablet's form-sheet size there.
    QSizeF preferredContentSize() const;

    // A request is out; Send does nothing until its answer.
    // From SEND's click until a failure, and once the mails went (the form is going): SEND stays off.
    bool isSending() const { return !m_submission.isReady(); }
    // The height the input takes in the form.
    double inputHeight(const TextInputView* input) const;

    // ---- TextInputViewDelegate
    QStringList tags(TextInputView* view) override;
    QList<TagViewMode> tagViewModes(TextInputView* view) override;
    void textInputViewIsEntering(TextInputView* view, const QString& text) override;
    void textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text) override;
    void textInputViewRemoveTagAtRow(TextInputView* view, int row) override;
    bool textInputViewShouldBeginEditing(TextInputView* view, QWidget* input) override;
    // Ctrl+Return in the message presses SEND, as a tap does (Return there starts a new line).
    bool textInputViewSendKey(TextInputView* view) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupNavigationBar();
    void setupSubview(const QString& subject);
    void showSendButton(bool enabled);
    void animateTextInputView(TextInputView* input, double height);
    void updateScrollViewBottomInset();
    void layoutForm();
    void sendingFailed();
    void sent();
    // Takes the address typed into CC as a recipient, or refuses it with the reason; false stops the send.
    bool takeTypedCcAddress();

    std::unique_ptr<ContactViewModel> m_viewModel;
    // The form as it was filled: the subject given, the sender's own address in CC.
    FormLeaving::Baseline m_typed;
    // SEND's one sending of the mails.
    Submission m_submission;
    double m_labelHeight = 60;
    double m_ccHeight = TextInputView::defaultHeight;
    double m_subjectHeight = TextInputView::defaultHeight;
    double m_messageHeight = TextInputView::defaultHeight;
    platform::ObserverToken m_keyboardShowObserver;
    platform::ObserverToken m_keyboardHideObserver;
};
