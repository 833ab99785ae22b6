#pragma once

#include <QJsonObject>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
class Operation;
class WorkQueue;
} // namespace platform

// What a per-message operation does to the discussion it is about.
// `delete_` because `delete` is a C++ keyword.
enum class MessageOperationType { refresh, delete_ };

// One waiting update of one discussion message, run on the manager's serial queue.
class MessageRefreshOperation
{
public:
    MessageRefreshOperation(qint64 messageID, MessageOperationType operationType);

    qint64 messageID() const { return m_messageID; }
    MessageOperationType operationType() const { return m_operationType; }

    // Cancelled before it starts, it never starts; started, it stops before touching the discussions.
    void cancel();
    bool isCancelled() const;

    // Runs on the queue's thread: stops waiting, then hands the update to the discussions store on
    // the main thread and waits for it there.
    void main();

private:
    friend class PushNotificationsManager;

    qint64 m_messageID;
    MessageOperationType m_operationType;
    std::shared_ptr<platform::Operation> m_queued;
    bool m_cancelled = false; // guarded by the manager's lock
};

// The one push dispatcher: turns a push message's code into the refresh it asks for. Whole-list and
// user refreshes go straight to their stores; per-message updates wait on a serial queue, one per
// message, so a burst about one message makes one update and a deletion overrides a waiting refresh.
class PushNotificationsManager
{
public:
    enum class PushNotificationCode {
        fetchAllConversations = 0,
        singleConversationUpdated = 1,
        listingsDataUpdated = 2,
        deletedConversation = 3,
        didChangeProfilePicture = 4,
        didAddContact = 5,
        didRemoveContact = 6,
        shouldUpdateUser = 7,
    };

    // What the dispatch does to the rest of the app. The defaults call the discussions store and the
    // user manager; tests put recorders in.
    struct Actions
    {
        std::function<void()> refreshConversations;
        std::function<void(qint64)> removeDeletedConversation;
        std::function<void(qint64)> updateConversationFromPushNotification;
        std::function<void()> fetchUpdatedProfilePicture;
        std::function<void()> refreshCurrentUser;
    };

    // Created on first use and kept for the whole run, queue included.
    static PushNotificationsManager& SharedManager();

    PushNotificationsManager(const PushNotificationsManager&) = delete;
    PushNotificationsManager& operator=(const PushNotificationsManager&) = delete;

    // Forgets that the device token is registered with the push service, so the next user
    // registers it again.
    void clearPushNotifications();

    // Acts on a code (0 to 7); any other code does nothing. Codes 1 and 3 need an identifier.
    void handlePushNotification(qint64 code, std::optional<qint64> identifier = std::nullopt);
    // Queues an update of one message unless one already waits for it; a deletion replaces a
    // waiting refresh.
    void addMessageUpdateOperation(qint64 messageID, MessageOperationType type);
    // Listings changed on the server; nothing reloads them yet.
    void refreshListings();

    // The payload of a push message: "Code" and "Data" are decimal texts; anything else about them
    // (a JSON number, other text) counts as absent. Without a code nothing is dispatched. Main thread.
    void handlePayload(const QJsonObject& payload);
    // A decimal integer text ("42", "-3", "+7"), or nothing.
    static std::optional<qint64> decimalInteger(const QJsonValue& value);

    // Identifiers whose operation is queued and not yet started.
    bool isWaiting(qint64 messageID) const;
    int waitingCount() const;
    // Operations queued or running.
    int queuedOperationCount() const;

    void setActions(Actions actions);
    static Actions defaultActions();
    const Actions& actions() const { return m_actions; }

private:
    friend class MessageRefreshOperation;
    PushNotificationsManager();
    ~PushNotificationsManager() = delete;

    // Called by an operation as it starts; false when it was replaced or cancelled meanwhile.
    bool startOperation(const MessageRefreshOperation& operation);

    mutable std::mutex m_mutex;
    std::map<qint64, std::shared_ptr<MessageRefreshOperation>> m_pendingMessageUpdates;
    std::unique_ptr<platform::WorkQueue> m_messageUpdateQueue;
    Actions m_actions;
};
