#pragma once

#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/ShortContact.h"
#include "platform/core/Error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MessageContext;

namespace platform {
class HttpRequestHandle;
} // namespace platform

// The store of the signed-in user's discussions, in memory only. Screens read narrowed lists of its
// records and follow its notifications ("DidAddConversation", "DidRemoveConversation",
// "DidFailToRemoveConversation", and the two push notifications with "MessageID"). Main thread only:
// the push dispatcher calls the push entry points there too. No list ever holds two entries for one
// discussion.
class ConversationsManager
{
public:
    static ConversationsManager& SharedManager();
    static void resetSharedForTesting();

    ConversationsManager(const ConversationsManager&) = delete;
    ConversationsManager& operator=(const ConversationsManager&) = delete;
    ~ConversationsManager();

    // The loaded discussions, the first shown first; absent until loaded and after sign-out.
    const std::optional<QList<std::shared_ptr<Conversation>>>& conversations() const { return m_conversations; }
    // True after a successful load, false after a failed one and after sign-out.
    bool conversationsLoaded() const { return m_loaded; }
    // The failure of the last load when it failed: a list still held is then as an older load left it,
    // which the screens say. Cleared by a successful load and at sign-out.
    const std::optional<platform::Error>& lastLoadFailure() const { return m_lastLoadFailure; }

    // How a load asked for while another is under way is served.
    enum class WhileLoading {
        // The load under way answers it: a screen that appears needs the list as the service holds it now,
        // which that load brings (two at once were two identical requests).
        join,
        // Something changed on the service since that load went out (a push): one more load follows its
        // answer, which may not hold the change yet.
        loadAgain,
    };
    // Loads the whole list; a successful answer replaces it and posts "DidAddConversation", so screens
    // opened before the first load fill in. An answer for an earlier sign-in, or one that a sign-out
    // cancelled, is dropped.
    void refreshConversations(WhileLoading whileLoading = WhileLoading::join);
    // Whether a load of the list is under way.
    bool isLoading() const { return m_loadsUnderWay > 0; }

    // How many of the held discussions are unread (0 with none held). Every change of it posts this
    // notification, and sets the app's badge.
    int unreadCount() const;
    static inline const QString UnreadCountChanged = QStringLiteral("UnreadConversationsCountChanged");
    // Everything, or the discussions about the listing or building of `context`.
    QList<std::shared_ptr<Conversation>> conversationsForContext(const MessageContext* context) const;
    QList<std::shared_ptr<Conversation>> conversationsFilteredByBuilding(const QString& identifier) const;
    QList<std::shared_ptr<Conversation>> conversationsFilteredByProperty(const QString& identifier) const;
    // The discussions whose client e-mail is the contact's, exactly, within `context` when given.
    QList<std::shared_ptr<Conversation>> conversationsFilteredByContact(
        const ShortContact& contact, const MessageContext* context = nullptr) const;
    // Takes the discussion out at once and asks the server to delete `conversationID`. The open one
    // posts "DidRemoveConversation". When the server refuses, the discussion goes back to its place and
    // "DidFailToRemoveConversation" is posted (with the refusal as "ErrorDomain", "ErrorCode" and "ErrorInfo");
    // so it is, without them, when there is no list to remove from.
    void removeConversation(const std::shared_ptr<Conversation>& conversation, bool conversationSelected,
        std::optional<qint64> conversationID);
    // A push said the discussion numbered `identifier` was deleted: takes it out and posts
    // "MessageDeletedViaPushNotification". False, and nothing posted, when it is not held.
    bool removeDeletedConversation(qint64 identifier);
    // A push brought a new message: moves the discussion first and posts
    // "NewCommentForMessageViaPushNotification". False, and nothing posted, when it is not held. Either
    // way the list is loaded again: the row's last line and unread mark are the service's, and a
    // discussion not held yet (the other party's first message) comes only with a load.
    bool updateConversationFromPushNotification(qint64 identifier);
    // The discussion numbered `objectId` was read on another record of it (a thread opened from a share, a
    // contact's row, a push): the held record says so too, so the inbox drawn from it shows no unread
    // mark. Nothing is posted: the inbox reads the flag when it next draws its rows.
    void markConversationRead(const QString& objectId);
    // A reloaded discussion replaces the held one in its place and posts "DidAddConversation"; after a failed
    // load of the list, the list is loaded again.
    void updateConversation(const std::shared_ptr<Conversation>& conversation);
    // A new discussion goes first, replacing any entry for the same discussion; "DidAddConversation" is
    // posted also when no list is loaded (then nothing is added: the next load brings it).
    void addConversation(const std::shared_ptr<Conversation>& conversation);
    // An accepted message: added to the held discussion (once), which is dated now and moves first.
    void addCommentToConversation(const std::shared_ptr<Comment>& comment, const std::shared_ptr<Conversation>& commentedconversation);
    // Sign-out: forgets the list, marks it not loaded and cancels pending loads, and forgets unsent texts.
    void clearConversations();

    // The text of a message whose send failed after its thread left the screen waits here, so the thread
    // shows it in its input when it is opened again. A thread is a discussion, or before there is one
    // the subject and partner of the new discussion.
    static QString threadKey(const Conversation& conversation);
    static QString threadKey(const MessageContext& context, const ShortContact& partner);
    // Keeps a text for the thread, after any text already waiting there.
    void keepUnsentText(const QString& thread, const QString& text);
    // The thread's waiting text, now no longer kept; empty when there is none.
    QString takeUnsentText(const QString& thread);
    // What waits, by thread.
    const QHash<QString, QString>& unsentTexts() const { return m_unsentTexts; }

    // Benchmarks: the list as a successful load leaves it, without the server.
    void setConversationsForTesting(const QList<std::shared_ptr<Conversation>>& conversations);

    // How many loads were asked for in this run (joined ones too).
    int refreshCount() const { return m_refreshCount; }

private:
    ConversationsManager() = default;
    qsizetype indexOf(const QString& objectId) const;
    void startLoad();
    // After any change of the list or of a read mark: the count told again when it changed.
    void recountUnread();

    std::optional<QList<std::shared_ptr<Conversation>>> m_conversations;
    bool m_loaded = false;
    std::optional<platform::Error> m_lastLoadFailure;
    int m_refreshCount = 0;
    // Bumped at sign-out: answers of an older generation are dropped.
    quint64 m_generation = 0;
    QList<std::shared_ptr<platform::HttpRequestHandle>> m_pendingLoads;
    // Loads of this generation sent and not yet answered, and whether another must follow them.
    int m_loadsUnderWay = 0;
    bool m_loadAgain = false;
    int m_toldUnread = 0;
    QHash<QString, QString> m_unsentTexts;
    // Completions that outlive the store (a test resets it) find this gone and do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
