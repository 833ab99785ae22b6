#include "Veltmoor/People/ConversationsManager.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/services/AppBadge.h"
#include "platform/net/HttpTransport.h"
#include "platform/core/Clock.h"

#include <algorithm>

namespace {

std::unique_ptr<ConversationsManager>& instance()
{
    static std::unique_ptr<ConversationsManager> shared;
    return shared;
}

void post(const QString& name, const QVariantMap& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(name, userInfo);
}

QString signedInEmail()
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    return user ? user->email() : QString();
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

ConversationsManager::~ConversationsManager()
{
    for (const auto& request : m_pendingLoads)
        request->cancelWithoutCompletion();
    // Nothing held counts no more.
    if (m_toldUnread != 0)
        platform::services::AppBadge::shared().setNumber(0);
}

void ConversationsManager::refreshConversations(WhileLoading whileLoading)
{
    ++m_refreshCount;
    if (m_loadsUnderWay > 0) {
        if (whileLoading == WhileLoading::loadAgain)
            m_loadAgain = true;
        return;
    }
    startLoad();
}

void ConversationsManager::startLoad()
{
    const quint64 generation = m_generation;
    const QString user = signedInEmail();
    m_pendingLoads.removeIf([](const auto& request) { return !request || request->isFinished(); });
    ++m_loadsUnderWay;
    auto handle = APIClient::sharedClient().getAllConversations([this, alive = std::weak_ptr<int>(m_alive), generation,
                                                                   user](APIClient::ConversationsResult result) {
        if (alive.expired())
            return;
        // A sign-out since the request went out: the answer is not this user's list.
        if (generation != m_generation)
            return;
        m_loadsUnderWay = std::max(0, m_loadsUnderWay - 1);
        // A change the answer may predate: the list is asked for again, and this answer shown meanwhile.
        if (m_loadsUnderWay == 0 && std::exchange(m_loadAgain, false) && !signedInEmail().isEmpty())
            startLoad();
        // Another user since the request went out: not this user's list.
        if (user != signedInEmail())
            return;
        if (!result.isSuccess()) {
            m_loaded = false;
            const platform::Error& error = result.error();
            m_lastLoadFailure = error;
            post(Constants::NotificationKey::DidFailToLoadConversations,
                { { QStringLiteral("ErrorDomain"), error.domain }, { QStringLiteral("ErrorCode"), error.code },
                    { QStringLiteral("ErrorInfo"), error.userInfo } });
            return;
        }
        m_loaded = true;
        m_lastLoadFailure.reset();
        m_conversations = result.value();
        post(Constants::NotificationKey::DidAddConversation);
        recountUnread();
    });
    if (handle && !handle->isFinished())
        m_pendingLoads.append(handle);
}

QList<std::shared_ptr<Conversation>> ConversationsManager::conversationsForContext(const MessageContext* context) const
{
    if (!context)
        return m_conversations.value_or(QList<std::shared_ptr<Conversation>>());
    if (context->contextType() == ContextType::Property)
        return conversationsFilteredByProperty(context->objectId());
    if (context->contextType() == ContextType::Building)
        return conversationsFilteredByBuilding(context->objectId());
    return {};
}

QList<std::shared_ptr<Conversation>> ConversationsManager::conversationsFilteredByBuilding(const QString& identifier) const
{
    QList<std::shared_ptr<Conversation>> found;
    for (const auto& conversation : m_conversations.value_or(QList<std::shared_ptr<Conversation>>())) {
        if (const auto* place = dynamic_cast<const Building*>(conversation->subject.get()); place && place->objectId() == identifier)
            found.append(conversation);
    }
    return found;
}

QList<std::shared_ptr<Conversation>> ConversationsManager::conversationsFilteredByProperty(const QString& identifier) const
{
    QList<std::shared_ptr<Conversation>> found;
    for (const auto& conversation : m_conversations.value_or(QList<std::shared_ptr<Conversation>>())) {
        if (const auto* listing = dynamic_cast<const Property*>(conversation->subject.get());
            listing && listing->objectId() == identifier)
            found.append(conversation);
    }
    return found;
}

QList<std::shared_ptr<Conversation>> ConversationsManager::conversationsFilteredByContact(
    const ShortContact& contact, const MessageContext* context) const
{
    const QList<std::shared_ptr<Conversation>> scope
        = context ? conversationsForContext(context) : m_conversations.value_or(QList<std::shared_ptr<Conversation>>());
    QList<std::shared_ptr<Conversation>> found;
    // A contact without an address is nobody's partner: it finds no discussion, not those that lack one.
    if (contact.email.isEmpty())
        return found;
    // An agent's contacts are clients, a client's are agents: either side of a discussion may be the one
    // looked for, and the user's own address is never among the contacts.
    std::copy_if(scope.begin(), scope.end(), std::back_inserter(found), [&](const auto& conversation) {
        return conversation->clientEmail == contact.email || conversation->brokerEmail == contact.email;
    });
    return found;
}

qsizetype ConversationsManager::indexOf(const QString& objectId) const
{
    if (!m_conversations)
        return -1;
    for (qsizetype i = 0; i < m_conversations->size(); ++i) {
        if (m_conversations->at(i)->objectId() == objectId)
            return i;
    }
    return -1;
}

void ConversationsManager::removeConversation(
    const std::shared_ptr<Conversation>& conversation, bool conversationSelected, std::optional<qint64> conversationID)
{
    if (!conversation)
        return;
    if (!m_conversations) {
        post(Constants::NotificationKey::DidFailToRemoveConversation);
        return;
    }
    const qsizetype index = indexOf(conversation->objectId());
    if (index < 0)
        return;
    const std::shared_ptr<Conversation> removed = m_conversations->takeAt(index);
    const quint64 generation = m_generation;
    const qint64 serverId = conversationID.value_or(removed->conversationID.value_or(0));
    APIClient::sharedClient().deleteConversation(serverId, [this, alive = std::weak_ptr<int>(m_alive), removed, index, generation](APIResponse<bool> result) {
        if (alive.expired())
            return;
        if (result.isSuccess() || generation != m_generation || !m_conversations)
            return;
        // The server keeps it: it goes back where it was, unless it came back meanwhile.
        if (indexOf(removed->objectId()) < 0)
            m_conversations->insert(std::min(index, m_conversations->size()), removed);
        recountUnread();
        const platform::Error& error = result.error();
        post(Constants::NotificationKey::DidFailToRemoveConversation,
            { { QStringLiteral("ErrorDomain"), error.domain }, { QStringLiteral("ErrorCode"), error.code },
                { QStringLiteral("ErrorInfo"), error.userInfo } });
    });
    if (conversationSelected)
        post(Constants::NotificationKey::DidRemoveSelectedConversation);
    recountUnread();
}

bool ConversationsManager::removeDeletedConversation(qint64 identifier)
{
    const qsizetype index = indexOf(QString::number(identifier));
    if (index < 0)
        return false;
    m_conversations->removeAt(index);
    namespace Key = Constants::NotificationKey::MessageDeletedViaPushNotification;
    post(Key::Name, { { Key::MessageID, identifier } });
    recountUnread();
    return true;
}

bool ConversationsManager::updateConversationFromPushNotification(qint64 identifier)
{
    // Only a signed-in user's list is loaded; a push that outlived its sign-in brings nothing.
    if (!signedInEmail().isEmpty())
        refreshConversations(WhileLoading::loadAgain);
    const qsizetype index = indexOf(QString::number(identifier));
    if (index < 0)
        return false;
    m_conversations->move(index, 0);
    namespace Key = Constants::NotificationKey::NewCommentForMessageViaPushNotification;
    post(Key::Name, { { Key::MessageID, identifier } });
    return true;
}

void ConversationsManager::markConversationRead(const QString& objectId)
{
    if (!m_conversations || objectId.isEmpty())
        return;
    for (const std::shared_ptr<Conversation>& held : std::as_const(*m_conversations))
        if (held && held->objectId() == objectId)
            held->read = true;
    recountUnread();
}

void ConversationsManager::updateConversation(const std::shared_ptr<Conversation>& conversation)
{
    if (!conversation)
        return;
    const qsizetype index = indexOf(conversation->objectId());
    if (index < 0)
        return;
    (*m_conversations)[index] = conversation;
    post(Constants::NotificationKey::DidAddConversation);
    recountUnread();
    // The service answered for one discussion (its thread loaded, a message of it went) while the list's last
    // load failed: the list is loaded again, so that what the screens say of a failed load goes once it is so.
    if (m_lastLoadFailure && !signedInEmail().isEmpty())
        refreshConversations();
}

void ConversationsManager::addConversation(const std::shared_ptr<Conversation>& conversation)
{
    if (m_conversations && conversation) {
        m_conversations->removeIf([&](const auto& held) { return held->objectId() == conversation->objectId(); });
        m_conversations->prepend(conversation);
    }
    post(Constants::NotificationKey::DidAddConversation);
    recountUnread();
}

void ConversationsManager::addCommentToConversation(
    const std::shared_ptr<Comment>& comment, const std::shared_ptr<Conversation>& commentedconversation)
{
    if (!commentedconversation)
        return;
    const qsizetype index = indexOf(commentedconversation->objectId());
    if (index < 0)
        return;
    const std::shared_ptr<Conversation>& held = m_conversations->at(index);
    if (held->comments && comment) {
        const bool present = comment->id && std::any_of(held->comments->begin(), held->comments->end(),
                                                [&](const auto& c) { return c->id == comment->id; });
        if (!present)
            held->comments->append(comment);
    }
    held->updatedDate = platform::Clock::now().toUTC();
    m_conversations->move(index, 0);
    post(Constants::NotificationKey::DidAddConversation);
    recountUnread();
}

void ConversationsManager::clearConversations()
{
    ++m_generation;
    m_conversations.reset();
    m_unsentTexts.clear();
    m_loaded = false;
    m_lastLoadFailure.reset();
    m_loadsUnderWay = 0;
    m_loadAgain = false;
    const auto pending = std::exchange(m_pendingLoads, {});
    for (const auto& request : pending)
        request->cancelWithoutCompletion();
    recountUnread();
}

QString ConversationsManager::threadKey(const Conversation& conversation)
{
    return QStringLiteral("discussion:") + conversation.objectId();
}

QString ConversationsManager::threadKey(const MessageContext& context, const ShortContact& partner)
{
    return QStringLiteral("new:%1:%2:%3")
        .arg(context.contextType().rawValue(), context.objectId(), partner.email.toLower());
}

void ConversationsManager::keepUnsentText(const QString& thread, const QString& text)
{
    if (text.isEmpty())
        return;
    QString& kept = m_unsentTexts[thread];
    kept = kept.isEmpty() ? text : kept + u'\n' + text;
}

QString ConversationsManager::takeUnsentText(const QString& thread)
{
    return m_unsentTexts.take(thread);
}

void ConversationsManager::setConversationsForTesting(const QList<std::shared_ptr<Conversation>>& conversations)
{
    m_loaded = true;
    m_conversations = conversations;
    post(Constants::NotificationKey::DidAddConversation);
    recountUnread();
}

int ConversationsManager::unreadCount() const
{
    if (!m_conversations)
        return 0;
    // As the rows show their dot: a discussion that does not say it is read is unread.
    return int(std::count_if(m_conversations->begin(), m_conversations->end(),
        [](const std::shared_ptr<Conversation>& held) { return held && !held->read.value_or(false); }));
}

void ConversationsManager::recountUnread()
{
    const int unread = unreadCount();
    if (unread == m_toldUnread)
        return;
    m_toldUnread = unread;
    platform::services::AppBadge::shared().setNumber(unread);
    post(UnreadCountChanged, { { QStringLiteral("count"), unread } });
}
