#include "Veltmoor/People/ConversationsManager.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"

#include "platform/core/NotificationCenter.h"

#include <QJsonObject>

#include <memory>

namespace {
std::unique_ptr<ConversationsManager>& instance()
{
    static std::unique_ptr<ConversationsManager> shared;
    return shared;
}
} // namespace

ConversationsManager& ConversationsManager::SharedManager()
{
    auto& shared = instance();
    if (!shared)
        shared.reset(new ConversationsManager);
    return *shared;
}

void ConversationsManager::resetSharedForTesting()
{
    instance().reset();
}

void ConversationsManager::refreshConversations()
{
    ++m_refreshCount;
    m_loaded = false;
}

void ConversationsManager::clearConversations()
{
    m_conversations.reset();
    m_loaded = false;
}

namespace {
// The position of the loaded discussion whose "id" reads as `identifier` (a number or its
// decimal text), or -1.
qsizetype indexOfConversation(const QJsonArray& conversations, qint64 identifier)
{
    const QString wanted = QString::number(identifier);
    for (qsizetype i = 0; i < conversations.size(); ++i) {
        const QJsonValue id = conversations.at(i).toObject().value(QStringLiteral("id"));
        const QString text = id.isString() ? id.toString() : (id.isDouble() ? QString::number(id.toInteger()) : QString());
        if (text == wanted)
            return i;
    }
    return -1;
}
} // namespace

bool ConversationsManager::removeDeletedConversation(qint64 identifier)
{
    if (!m_conversations)
        return false;
    const qsizetype index = indexOfConversation(*m_conversations, identifier);
    if (index < 0)
        return false;
    m_conversations->removeAt(index);
    namespace Key = Constants::NotificationKey::MessageDeletedViaPushNotification;
    platform::NotificationCenter::defaultCenter().post(Key::Name, { { Key::MessageID, identifier } });
    return true;
}

bool ConversationsManager::updateConversationFromPushNotification(qint64 identifier)
{
    if (!m_conversations)
        return false;
    const qsizetype index = indexOfConversation(*m_conversations, identifier);
    if (index < 0)
        return false;
    const QJsonValue conversation = m_conversations->takeAt(index);
    m_conversations->prepend(conversation);
    namespace Key = Constants::NotificationKey::NewCommentForMessageViaPushNotification;
    platform::NotificationCenter::defaultCenter().post(Key::Name, { { Key::MessageID, identifier } });
    return true;
}
