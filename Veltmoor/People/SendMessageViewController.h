#pragma once

#include "Veltmoor/Extension/FormLeaving.h"
#include "Veltmoor/Extension/Submission.h"

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/Agent.h"
#include "Veltmoor/People/AgentContactCellDelegate.h"
#include "Veltmoor/People/Contact.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/Tags/TagBubbleContainer.h"
#include "VeltmoorUI/TextInputView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AgentContactCell;
class CircleButton;
namespace platform {
class BarButtonItem;
class Label;
class ScrollView;
class View;
} // namespace platform

// The form with which an agent writes to the agents of one listing: a checklist of the listing's agents,
// the chosen ones as bubbles and as "To" tags, and the message. Each chosen agent gets a mail of its own
// through the server; the form never sends mail itself. Pushed on the phone (floating send button), a
// modal of the tablet shell there ("SEND" in its bar).
class SendMessageViewController : public VeltmoorViewController,
                                  public AgentContactCellDelegate,
                                  public TagBubbleContainerDelegate,
                                  public TextInputViewDelegate,
                                  public ModalViewController,
                                  public platform::TableViewDataSource
{
    Q_OBJECT

public:
    explicit SendMessageViewController(QObject* parent = nullptr);
    ~SendMessageViewController() override;

    static inline const QString defaultPropertyMessage = QStringLiteral("I'm interested in this property.");
    static inline const QString subjectPrefix = QStringLiteral("New interest in your listing ");

    // Set by the presenter before the view loads.
    std::shared_ptr<MessageContext> context;
    QList<Agent> agents;

    QString propertyName;
    QHash<QString, AgentContactCell*> agentCells;
    QPointer<TagBubbleContainer> tagBubbles;
    // The chosen agents by address; the message goes to these, in the order of `agents`.
    QHash<QString, Agent> recipients;
    QPointer<platform::ScrollView> scrollView;
    QPointer<platform::TableView> agentsTableView;
    double agentsTableViewHeight = 0;
    QPointer<platform::Label> headerLabel;
    double contactButtonsContainerHeight = 0;
    QPointer<platform::View> contactButtonsContainer;
    QPointer<CircleButton> sendButton;
    QPointer<platform::BarButtonItem> sendBarButton;
    QString messageBody;
    QPointer<TextInputView> emailTextInputView;
    QPointer<TextInputView> messageTextInputView;
    std::optional<QRectF> keyboardFrame;
    // The "To" tags and their looks, position by position.
    QStringList emails;
    QList<TagViewMode> modes;

    // The name an agent is written to and listed under: its name, else its company, else its address.
    static QString displayName(const Agent& agent);
    // Only an agent with an address and a name or a company is written to: one with an address alone is
    // listed, its address in the "To" field, but is never chosen nor choosable.
    static bool canBeRecipient(const Agent& agent);

    void configureSendButton();
    void configureNavBar();
    void configureContactButtonContainer();
    void configureMessageText();
    double emailTextInputViewHeight();
    void setupSubview();
    void animateTextInputView(TextInputView* input, double height);
    void configureTableView();
    void extractInitialRecipients();
    // One request per contact, one after another; stops at the first refusal.
    void sendMessage(const QList<Contact>& contacts);
    void sendMessagePrompt(const QString& names, const QList<Contact>& contacts);
    void noRecipientsPrompt();
    void prepareMessage();
    void errorSendingMessage();
    void handleSendButton();
    // The way out: asks first when something was typed; closeForm() closes at once.
    void back();
    void closeForm();
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    std::optional<QRectF> calculateTextViewVisibleFrame(QWidget* view, const std::optional<QRectF>& keyboard);
    void updateScrollViewBottomInset();

    void addOrRemoveEmail(const QString& email);
    void removeEmail(int index);
    void decorateAgentContactCell(AgentContactCell* cell, int row);

    // A request is out; Send does nothing until its answer.
    // From SEND's confirmation until a failure, and once every mail went (the form is about to close).
    bool isSending() const { return !m_submission.isReady(); }
    // The height the field's container takes in the form.
    double inputHeight(const TextInputView* input) const;

    void cancel() override { back(); }
    int supportedOrientations() const override;

    // ---- AgentContactCellDelegate
    void requestPhoneCall(const QString& phoneNumber, const QString& rawPhoneNumber, const QString& recipient) override;
    void toggleEmailRecipient(const Agent& agent) override;
    // ---- TagBubbleContainerDelegate
    void removedTagWith(const QString& identifier) override;
    void willChangeContainerHeightTo(double height) override;
    // ---- TextInputViewDelegate
    QStringList tags(TextInputView* view) override;
    QList<TagViewMode> tagViewModes(TextInputView* view) override;
    void textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text) override;
    void textInputViewRemoveTagAtRow(TextInputView* view, int row) override;
    bool textInputViewShouldBeginEditing(TextInputView* view, QWidget* input) override;
    // ---- Table
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Takes an address off the recipients and keeps the bubble row, the "To" field and the agent's row in step.
    void dropRecipient(const QString& email);
    void showSending();
    void sentAll();
    void editAgainOnTap(TextInputView* input);
    void sendingFailed(const QStringList& alreadySent);
    void layoutForm();

    // SEND's one sending of the mails: its controls are on only while it is ready.
    Submission m_submission { [this] { showSending(); } };
    // The form as it stood when it first showed.
    FormLeaving::Baseline m_typed;
    std::shared_ptr<std::function<void(int)>> m_sendChain;
    double m_emailInputHeight = 0;
    // The form's width the "To" field's rows were last measured at, and whether they are being measured.
    double m_toMeasuredAt = 0;
    bool m_measuringTo = false;
    double m_messageInputHeight = TextInputView::defaultHeight;
    platform::ObserverToken m_keyboardShowObserver;
    platform::ObserverToken m_keyboardHideObserver;
};
