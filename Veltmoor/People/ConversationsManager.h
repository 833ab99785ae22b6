#pragma once

#include <QJsonArray>

#include <optional>

// The store of the user's discussions. Main thread only.
class ConversationsManager
{
public:
    static ConversationsManager& SharedManager();
    static void resetSharedForTesting();

    ConversationsManager(const ConversationsManager&) = delete;
    ConversationsManager& operator=(const ConversationsManager&) = delete;

    // The loaded discussions as the server sent them; absent until loaded and after clearing.
    const std::optional<QJsonArray>& conversations() const { return m_conversations; }
    bool isLoaded() const { return m_loaded; }

    // Reloads the user's discussions. Until the discussion calls exist on the API client, a
    // refresh only marks the list as not loaded, so no screen trusts a stale list.
    void refreshConversations();
    // Forgets the loaded discussions.
    void clearConversations();

    // A push message said the discussion numbered `identifier` was deleted: removes it from the
    // loaded list and posts "MessageDeletedViaPushNotification". False, and nothing posted, when
    // it is not loaded.
    bool removeDeletedConversation(qint64 identifier);
    // A push message brought a new comment: moves the discussion to the front of the loaded list
    // and posts "NewCommentForMessageViaPushNotification". False, and nothing posted, when it is
    // not loaded.
    bool updateConversationFromPushNotification(qint64 identifier);

    // How many refreshes were asked for in this run.
    int refreshCount() const { return m_refreshCount; }

private:
    ConversationsManager() = default;

    std::optional<QJsonArray> m_conversations;
    bool m_loaded = false;
    int m_refreshCount = 0;
};
