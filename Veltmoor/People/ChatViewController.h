#pragma once

#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ChatCellDelegate.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/SentMessageDelegate.h"
#include "Veltmoor/People/ShortContact.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Button;
class Error;
class ImageView;
class Label;
class RefreshControl;
class View;
} // namespace platform

// The thread of one discussion about a listing or a building: the user's messages in right-hand bubbles,
// the other participant's on the left, grouped by day, under a header of the subject and above the
// message input. Without a discussion but with a subject and a partner it starts one: the first message
// shares the subject with the partner. On the tablet one screen lives in the discussion pane and is
// pointed at discussions with updateForConversation().
class ChatViewController : public VeltmoorViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public platform::TextViewDelegate,
                           public ChatCellDelegate,
                           public SentMessageDelegate
{
    Q_OBJECT

public:
    explicit ChatViewController(QObject* parent = nullptr);
    ~ChatViewController() override;

    // ---- Views ----
    QPointer<platform::Label> navBarTitleLabel;
    QPointer<platform::TableView> tableView;
    QPointer<platform::TextView> messageInputTextView;
    QPointer<platform::Label> messagePlaceholderLabel;
    QPointer<platform::Button> sendButton;
    QPointer<platform::View> noChatScreen;
    QPointer<platform::Button> newChatButton;
    QPointer<platform::View> ccContainer;
    QPointer<platform::ImageView> ccCheckmark;
    QPointer<platform::View> headerView;
    QPointer<platform::ImageView> headerImageView;
    QPointer<platform::View> headerImagePadding;
    QPointer<platform::View> headerImageRing;
    QPointer<platform::Label> headerTitleLabel;
    QPointer<platform::Label> headerSubtitleLabel;
    QPointer<platform::RefreshControl> pullUpControl;
    // Layout constants: the input bar's distance from the bottom (the keyboard's height while it shows),
    // the input's height and the CC bar's height.
    double textInputContainerBottom = 0;
    double textInputTextViewHeight = 36;
    double ccContainerHeight = 44;

    // ---- State set by the presenter ----
    // The discussion shown; assigning one gives it its synthetic first message when it has none and
    // takes its messages as the rows.
    std::shared_ptr<Conversation> conversation() const { return m_conversation; }
    void setConversation(std::shared_ptr<Conversation> conversation);
    // The subject and the partner of a new discussion.
    std::shared_ptr<MessageContext> context;
    std::optional<ShortContact> chatPartner;
    bool presentedFromSharingView = false;
    bool enableReportWizard = true;
    // A discussion started on the phone from a listing's or a building's share sheet, by a client chosen
    // in the picker the sheet opened: Back closes the sheet and all over it, back to where the share began,
    // rather than to the picker. True when it has gone back so.
    std::function<bool()> backToOpener;

    // ---- Reading ----
    const QList<std::shared_ptr<Comment>>& tableViewDataSourceArray() const { return m_rows; }
    std::optional<QString> chatPartnerName() const { return m_chatPartnerName; }
    bool ccSender() const { return m_ccSender; }
    bool isFirstMessage() const { return m_isFirstMessage; }
    bool sendingMessage() const { return m_sendingMessage; }
    bool shouldRemoveIcons = false;

    // Points the screen at a discussion, or at the new discussion of `context` and `chatPartner`, or at
    // nothing (the tablet then shows its empty state).
    void updateForConversation(std::shared_ptr<Conversation> conversation, bool shouldReloadTable = false);
    // The discussion on screen is read, whichever road opened it (the inbox, a client's or an agent's row, a
    // share, a push, a link) and whenever a fresh copy of it comes while it shows: its row and its next load
    // say so.
    void markShownConversationRead();
    // Loads the messages of the shown discussion again (the pull-up, the new-message push, its row tapped,
    // the thread appearing on the phone).
    void refreshTableViewContent();
    // A fresh copy of the shown discussion (its list loaded again): its messages become the rows, so that
    // what is marked read is what shows. Another discussion's record, or the same record, does nothing; so
    // does one that comes while a message is on its way (its answer brings the thread up to date).
    void showReloadedConversation(std::shared_ptr<Conversation> reloaded);
    // Tablet: the contact list in share mode, to start a discussion about `context`.
    void newChatButtonTapped();
    void configureEmptyChatButton();
    void displayEmptyChatButton();
    void hideEmptyChatButton();
    // Whether the row closes a run of messages from one side (only such a row shows the author's icon).
    bool indexPathIsLastOfType(const platform::IndexPath& indexPath) const;
    // Leaves the screen: the sheet's presentation is dismissed, else back to the discussions list in the
    // stack, else one screen back.
    void backButtonTapped();
    void scrollTableViewToBottom(bool animated = true);
    void chatTableTapped();
    // The first message's header: "Sent to "/"Sent by ", the partner's name (or "chat partner"), " on ",
    // and the date as "MMM d h:mm a" in the device's locale and zone.
    static QString firstMessageHeaderText(const Comment& comment, const std::optional<QString>& chatPartnerName);

    // ---- Composing ----
    void sendButtonTapped();
    void headerButtonTapped();
    void ccButtonTapped();
    void promptToDeleteMessageAtIndexPath(const platform::IndexPath& indexPath);
    void deleteMessageAtIndexPath(const platform::IndexPath& indexPath);
    // The keyboard notification's handler.
    void keyboardWillChangeFrame(const platform::Notification& notification);

    // ---- Table ----
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView*, const platform::IndexPath& path) override;

    // ---- Input ----
    void textViewDidChange(platform::TextView* textView) override;
    void textViewDidBeginEditing(platform::TextView* textView) override;
    void textViewDidEndEditing(platform::TextView* textView) override;
    bool textViewShouldChangeText(platform::TextView* textView, platform::TextRange range, const QString& replacement) override;
    // Return (keypad Enter, Ctrl+Return) in the reply sends it, as SEND does; Shift+Return starts a new line.
    bool textViewShouldTakeReturn(platform::TextView* textView, bool withControl) override;

    // ---- Cells ----
    void chatCellTapped(platform::GestureRecognizer& sender) override;
    void sentMessageTapped(platform::GestureRecognizer& sender) override;

    // Leaving the stack keeps what was typed and not sent for the thread.
    void willMove(platform::ViewController* parent) override;
    // What is typed and not sent waits in the store for `thread` (the shown one when empty), and the
    // input is emptied: the screen leaves that thread (the tablet's shell calls it as another thread
    // screen takes this one's place, before the new one looks for the text).
    void keepTypedText(const QString& thread = {});

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void buildViews();
    void updateSendButtonLook();
    void configureNotifications();
    void newCommentForMessageViaPushNotification(const platform::Notification& notification);
    void messageDeletedViaPushNotification(const platform::Notification& notification);
    void configureNavBar();
    void configureTableView();
    void applyHeader(const std::shared_ptr<MessageContext>& header);
    void hideCCBarAndAddMessageToTable(const std::shared_ptr<Comment>& comment);
    void hideCCBar();
    void addSentMessageToUI(const std::shared_ptr<Comment>& comment);
    void addCommentToTableView(const std::shared_ptr<Comment>& comment);
    void removeSentMessageFromUI(const std::shared_ptr<Comment>& comment);
    // A send that did not go through: its bubble goes, its text comes back into the input and the user
    // is told that it did not go (in the app's words: the service's own text is for the log).
    void sendFailed(const std::shared_ptr<Comment>& comment, const QString& text, const platform::Error& error);
    // Draws the last row afresh (its face and room below), after a bubble meant to follow it went.
    void restoreLastBubble();
    // A send that failed once its thread had left the screen: the user is told, and the text waits in the
    // store until the thread is opened again (not when another user signed in meanwhile).
    static void sendFailedOffScreen(
        const QString& thread, const QString& text, const QString& senderId, const platform::Error& error);
    // Why an answer that gave no value failed.
    template<class T> static platform::Error sendError(const APIResponse<T>& result);
    // Puts a text that was not sent back into the input, before what is typed there.
    void restoreText(const QString& text);
    // Whether the thread shows `discussion`: the same record, or the same discussion reloaded (a pull-up
    // or a push swaps the record for the service's newer copy while an answer is on its way).
    bool showsDiscussion(const std::shared_ptr<Conversation>& discussion) const;
    // Whether a row other than `comment` is the same message of the service's (its id).
    bool showsMessageOtherThan(const std::shared_ptr<Comment>& comment) const;
    // After the rows were loaded again: the user's bubbles of `before` still on their way come back, last.
    void keepMessagesOnTheirWay(const QList<std::shared_ptr<Comment>>& before);
    // After the rows were loaded again while on screen: a message of the other party's that `before` lacked
    // is shown now, so the discussion is marked read on the service and in the store.
    void markArrivedMessagesRead(const QList<std::shared_ptr<Comment>>& before);
    // The store's key of the thread shown (its discussion, or the subject and partner of a new one);
    // empty when it shows none.
    QString shownThreadKey() const;
    bool isSameDayAsPrevious(int row) const;
    void layoutInputBar();

    std::shared_ptr<Conversation> m_conversation;
    QList<std::shared_ptr<Comment>> m_rows;
    std::optional<QString> m_chatPartnerName;
    bool m_ccSender = true;
    bool m_isFirstMessage = true;
    bool m_sendingMessage = false;
    bool m_ccBarShown = false;
    // Between viewDidAppear and viewDidDisappear: the discussion is in front of the user.
    bool m_onScreen = false;
    // Local messages whose send failed before their bubble was added (behind an animation): they are
    // never added.
    QList<std::shared_ptr<Comment>> m_withdrawn;
    // Bumped each time the screen is pointed at a thread.
    quint64 m_threadGeneration = 0;
    platform::ObserverToken m_newCommentObserver;
    platform::ObserverToken m_deletedObserver;
    platform::ObserverToken m_keyboardObserver;
    QPointer<platform::View> m_inputBar;
};
