/*
 * Turns push payloads into refreshes of the app's data. handlePayload() extracts the code and
 * identifier, and handlePushNotification() picks the action: list and user refreshes run at once,
 * while per-message ones go through a serial queue whose operations return to the main thread for
 * the real work. m_pendingMessageUpdates maps each message to its waiting operation, which is how
 * duplicates are merged; the entry goes when the operation starts. One mutex guards that map and
 * the operations' cancelled flags, and it is never held while an action runs.
 */
#include "Veltmoor/App/PushNotificationsManager.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/core/Dispatch.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/Push.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

MessageRefreshOperation::MessageRefreshOperation(qint64 messageID, MessageOperationType operationType)
    : m_messageID(messageID)
    , m_operationType(operationType)
{
}

void MessageRefreshOperation::cancel()
{
    auto& manager = PushNotificationsManager::SharedManager();
    std::lock_guard lock(manager.m_mutex);
    // The flag catches an operation the queue has already started: startOperation() reads it under
    // the same lock. A cancel that comes after that check no longer stops the update.
    m_cancelled = true;
    if (m_queued)
        m_queued->cancel();
}

bool MessageRefreshOperation::isCancelled() const
{
    std::lock_guard lock(PushNotificationsManager::SharedManager().m_mutex);
    return m_cancelled;
}

void MessageRefreshOperation::main()
{
    auto& manager = PushNotificationsManager::SharedManager();
    // startOperation() releases the mutex before the dispatch below. If it stayed locked, the main
    // thread could be waiting for it in addMessageUpdateOperation() while this thread waits for
    // the main thread, and neither would go on.
    if (!manager.startOperation(*this))
        return;
    const qint64 identifier = m_messageID;
    const MessageOperationType type = m_operationType;
    // The discussions store and the observers of its notifications live on the main thread.
    platform::dispatchMainSync([&manager, identifier, type] {
        const auto& actions = manager.actions();
        if (type == MessageOperationType::delete_) {
            if (actions.removeDeletedConversation)
                actions.removeDeletedConversation(identifier);
        } else if (actions.updateConversationFromPushNotification) {
            actions.updateConversationFromPushNotification(identifier);
        }
    });
}

PushNotificationsManager::PushNotificationsManager()
    : m_messageUpdateQueue(std::make_unique<platform::WorkQueue>(1))
    , m_actions(defaultActions())
{
}

PushNotificationsManager& PushNotificationsManager::SharedManager()
{
    // Never destroyed: a queued operation may still wait for the main thread while the process
    // ends, and a destructor waiting for that operation on the main thread would never return.
    static PushNotificationsManager* instance = new PushNotificationsManager;
    return *instance;
}

PushNotificationsManager::Actions PushNotificationsManager::defaultActions()
{
    // The other managers are looked up when an action runs, not now, so constructing this manager
    // doesn't create them.
    Actions actions;
    actions.refreshConversations = [] { ConversationsManager::SharedManager().refreshConversations(ConversationsManager::WhileLoading::loadAgain); };
    actions.removeDeletedConversation
        = [](qint64 identifier) { ConversationsManager::SharedManager().removeDeletedConversation(identifier); };
    actions.updateConversationFromPushNotification = [](qint64 identifier) {
        ConversationsManager::SharedManager().updateConversationFromPushNotification(identifier);
    };
    actions.fetchUpdatedProfilePicture = [] { UserManager::sharedManager().fetchUpdatedProfilePicture(); };
    actions.refreshCurrentUser = [] { UserManager::sharedManager().refreshCurrentUser(); };
    return actions;
}

void PushNotificationsManager::setActions(Actions actions)
{
    // Takes no lock. Queued operations read the actions on the main thread, so replace them from
    // that thread.
    m_actions = std::move(actions);
}

void PushNotificationsManager::clearPushNotifications()
{
    platform::PreferenceStore::standard().remove(Constants::PushNotifications::DeviceTokenSavedToBackend);
    // The signed-out user's payloads are no longer this app's.
    platform::services::Push::shared().disconnectFromService();
}

void PushNotificationsManager::handlePushNotification(qint64 code, std::optional<qint64> identifier)
{
    // Checked before the cast, so the switch sees only declared codes: -1 and 8 stop here. A new
    // code needs this upper bound raised as well as a case.
    if (code < 0 || code > 7)
        return;
    switch (static_cast<PushNotificationCode>(code)) {
    case PushNotificationCode::fetchAllConversations:
        if (m_actions.refreshConversations)
            m_actions.refreshConversations();
        break;
    case PushNotificationCode::singleConversationUpdated:
        if (identifier)
            addMessageUpdateOperation(*identifier, MessageOperationType::refresh);
        break;
    case PushNotificationCode::listingsDataUpdated:
        refreshListings();
        break;
    case PushNotificationCode::deletedConversation:
        if (identifier)
            addMessageUpdateOperation(*identifier, MessageOperationType::delete_);
        break;
    case PushNotificationCode::didChangeProfilePicture:
        if (m_actions.fetchUpdatedProfilePicture)
            m_actions.fetchUpdatedProfilePicture();
        break;
    // Known codes that ask for no refresh.
    case PushNotificationCode::didAddContact:
    case PushNotificationCode::didRemoveContact:
        break;
    case PushNotificationCode::shouldUpdateUser:
        if (m_actions.refreshCurrentUser)
            m_actions.refreshCurrentUser();
        break;
    }
}

// With a refresh of message 42 waiting, another refresh is dropped, while a deletion cancels it
// and is queued instead. With a deletion waiting, anything further for 42 is dropped. Other
// messages are unaffected.
void PushNotificationsManager::addMessageUpdateOperation(qint64 messageID, MessageOperationType type)
{
    std::unique_lock lock(m_mutex);
    const auto waiting = m_pendingMessageUpdates.find(messageID);
    if (waiting != m_pendingMessageUpdates.end()) {
        const std::shared_ptr<MessageRefreshOperation>& operation = waiting->second;
        if (operation->m_operationType != MessageOperationType::refresh || type != MessageOperationType::delete_)
            return;
        // Sets the flag directly because cancel() would lock the mutex this thread already holds,
        // and std::mutex is not recursive.
        operation->m_cancelled = true;
        if (operation->m_queued)
            operation->m_queued->cancel();
    }
    // Shared by the map and the queued lambda: startOperation() erases the map's pointer at the
    // start of the run, and the lambda's copy keeps the operation alive to its end.
    auto operation = std::make_shared<MessageRefreshOperation>(messageID, type);
    m_pendingMessageUpdates[messageID] = operation;
    // Queued under the lock, so the operation's handle is in place before it can start.
    operation->m_queued = m_messageUpdateQueue->addOperation([operation](const platform::Operation&) {
        operation->main();
    });
}

// The entry goes before the update runs, not after. A push that arrives during the update then
// queues a fresh operation instead of being merged into one that may have missed the change.
bool PushNotificationsManager::startOperation(const MessageRefreshOperation& operation)
{
    std::lock_guard lock(m_mutex);
    const auto waiting = m_pendingMessageUpdates.find(operation.m_messageID);
    // A replaced operation leaves the entry of the one that replaced it alone.
    if (waiting != m_pendingMessageUpdates.end() && waiting->second.get() == &operation)
        m_pendingMessageUpdates.erase(waiting);
    return !operation.m_cancelled;
}

void PushNotificationsManager::refreshListings() { }

bool PushNotificationsManager::isWaiting(qint64 messageID) const
{
    std::lock_guard lock(m_mutex);
    return m_pendingMessageUpdates.count(messageID) > 0;
}

int PushNotificationsManager::waitingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_pendingMessageUpdates.size());
}

int PushNotificationsManager::queuedOperationCount() const
{
    // Needs no lock here: the queue pointer is set in the constructor and never replaced.
    return m_messageUpdateQueue->operationCount();
}

std::optional<qint64> PushNotificationsManager::decimalInteger(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // Eighteen digits always fit in a qint64, whose maximum has nineteen, so the conversion can't
    // overflow. A longer number counts as absent even if it would fit, as do an empty text, "4.2"
    // and " 42".
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString text = value.toString();
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

void PushNotificationsManager::handlePayload(const QJsonObject& payload)
{
    std::optional<qint64> code;
    std::optional<qint64> identifier;
    // Only collects the values. "Code" comes before "Data" in the object's key order, so
    // dispatching inside the loop would miss the identifier.
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        if (it.key() == QLatin1String("Code"))
            code = decimalInteger(it.value());
        else if (it.key() == QLatin1String("Data"))
            identifier = decimalInteger(it.value());
        // QJsonDocument takes only an array or object at its root, so a non-text value is wrapped
        // in an array and the brackets are cut off again: 3 becomes "[3]", then "3]", then "3".
        const QString shown = it.value().isString()
            ? it.value().toString()
            : QString::fromUtf8(QJsonDocument(QJsonArray { it.value() }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        DebugManager::debug(it.key() + QLatin1Char(' ') + shown);
    }
    // {"Code": "3", "Data": "42"} queues the deletion of message 42; {"Code": 3} dispatches
    // nothing, because its code is not a text.
    if (code)
        handlePushNotification(*code, identifier);
    else
        DebugManager::debug(QStringLiteral("Push notification without a usable \"Code\" ignored"));
    DebugManager::debug(QStringLiteral("Received push notification: ")
        + QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)));
}
