/*
 * Lists, shares, marks and deletes discussions, and reads, posts and deletes the messages in them.
 * The methods build a path and, where needed, a JSON body, then pass both to sendPath with a
 * reader that returns a finished APIResponse, so the reader itself chooses between error and
 * success. The list calls share conversationList for checking the answer's shape, then use its
 * total differently: listInSet stamps it on the conversations, while retrieveConversations turns
 * it into a page count. Conversations are shared pointers, and getComments writes into the very
 * object its caller passed.
 */
#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/ConversationListResult.h"
#include "Veltmoor/People/SharingViewContact.h"
#include "Veltmoor/People/ShortContact.h"
#include "platform/core/Json.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::HttpMethod;
using rawanswer::sendPath;

// A list answer: a whole "total" and "notifications" of objects, one discussion each.
std::optional<std::pair<QList<std::shared_ptr<Conversation>>, qint64>> conversationList(const QJsonValue& answer)
{
    const std::optional<QJsonObject> object = platform::json::object(answer);
    if (!object)
        return std::nullopt;
    const std::optional<qint64> total = platform::json::integer(*object, u"total");
    const std::optional<QList<QJsonObject>> items = platform::json::arrayOfObjects(*object, u"notifications");
    // Both parts are required, but the test is for presence and not for content, so an empty list
    // with a total of 0 is a valid answer.
    if (!total || !items)
        return std::nullopt;
    QList<std::shared_ptr<Conversation>> conversations;
    conversations.reserve(items->size());
    for (const QJsonObject& item : *items)
        conversations.append(std::make_shared<Conversation>(item));
    return std::make_pair(conversations, *total);
}

// The result type carries only the list, so the total travels on each conversation in it. When the
// list is empty there is nothing to carry the total, and the caller sees just the empty list.
APIClient::ConversationsResult listInSet(const QJsonValue& answer)
{
    auto list = conversationList(answer);
    if (!list)
        return APIClient::ConversationsResult::error(APIClient::couldNotParseError(answer));
    // Clamping comes before the cast because a 64-bit total may not fit an int: 3000000000 becomes
    // 2147483647, and a negative total becomes 0.
    const int total = int(std::clamp<qint64>(list->second, 0, INT_MAX));
    for (const auto& conversation : list->first)
        conversation->totalConversationsInSet = total;
    return APIClient::ConversationsResult::success(list->first);
}

// The calls that read no answer: whatever a successful request brings is done.
APIResponse<bool> done(const QJsonValue&)
{
    return APIResponse<bool>::success(true);
}

// Names the shared item by kind and id: item "7" as a property gives "listings, 7" with the
// separator ", " and "listings,7" with ",". The two share calls send different separators, so the
// choice stays with the caller.
QString resource(const QString& itemId, bool isProperty, const QString& separator)
{
    return (isProperty ? QStringLiteral("listings") : QStringLiteral("building")) + separator + itemId;
}

// Only the outer shape is checked here. An object without any conversation fields still produces a
// Conversation, so success does not prove that particular fields were present.
APIResponse<std::shared_ptr<Conversation>> startedConversation(const QJsonValue& answer)
{
    if (!answer.isObject())
        return APIResponse<std::shared_ptr<Conversation>>::error(APIClient::couldNotParseError(answer));
    return APIResponse<std::shared_ptr<Conversation>>::success(std::make_shared<Conversation>(answer.toObject()));
}

} // namespace

APIClient::RequestHandle APIClient::getAllConversations(std::function<void(ConversationsResult)> completionHandler)
{
    return sendPath<QList<std::shared_ptr<Conversation>>>(HttpMethod::Get,
        QStringLiteral("/api/notifications.json?sent=both&version=2&sort_by=updated_at"), std::nullopt,
        std::move(completionHandler), listInSet);
}

// The contact used as a filter is handed back beside the result, on success and on error alike, so
// the caller can match an answer to the filter it asked with.
void APIClient::getConversations(const QString& content, const QString& type, int page, const QString& sortby,
    const std::optional<ShortContact>& contact,
    std::function<void(ConversationsResult, std::optional<ShortContact>)> completionHandler)
{
    // With both filters empty, neither parameter is sent. If one is set, both are: content "a"
    // with an empty type still adds "&n_type=" without a value. Either branch already contains the
    // "?", which is why the later pieces can all start with "&".
    QString path = content.isEmpty() && type.isEmpty()
        ? QStringLiteral("/api/notifications.json?sent=both")
        : QStringLiteral("/api/notifications.json?content=") + queryValue(content) + QStringLiteral("&sent=both&n_type=")
            + queryValue(type);
    // Pages count from 1. A page of 0 or less leaves out the paging parameters and also
    // "version=2", so it requests the list in its unpaged form.
    if (page > 0) {
        path += QStringLiteral("&version=2&current_page=") + QString::number(page) + QStringLiteral("&page_size=")
            + QString::number(Constants::Conversations::PageSize);
    }
    if (!sortby.isEmpty())
        path += QStringLiteral("&sort_by=") + queryValue(sortby);
    if (contact)
        path += QStringLiteral("&contact_email=") + queryValue(contact->email);
    // The contact is captured by copy because the parameter is a reference that may be gone when
    // the answer arrives. The wrapper itself is never an empty function, so the caller's handler
    // has to be tested inside it.
    sendPath<QList<std::shared_ptr<Conversation>>>(HttpMethod::Get, path, std::nullopt,
        [contact, completionHandler = std::move(completionHandler)](ConversationsResult result) {
            if (completionHandler)
                completionHandler(std::move(result), contact);
        },
        listInSet);
}

void APIClient::markConversationAsRead(
    const std::optional<QString>& conversationId, std::function<void(APIResponse<bool>)> completionHandler)
{
    // Without an id nothing is sent, and the handler runs at once, before this method returns. It
    // gets a success holding false, whereas a request that went through reports true, so callers
    // that care must look at the value too.
    if (!conversationId) {
        if (completionHandler)
            completionHandler(APIResponse<bool>::success(false));
        return;
    }
    sendPath<bool>(HttpMethod::Post, QStringLiteral("/api/notifications/mark_as_read/") + rawanswer::pathSegment(*conversationId),
        std::nullopt, std::move(completionHandler), done);
}

void APIClient::deleteConversation(qint64 conversationId, std::function<void(APIResponse<bool>)> completionHandler)
{
    sendPath<bool>(HttpMethod::Delete, QStringLiteral("/api/notifications/") + QString::number(conversationId),
        std::nullopt, std::move(completionHandler), done);
}

void APIClient::deleteMessage(qint64 messageId, std::function<void(APIResponse<bool>)> completionHandler)
{
    sendPath<bool>(HttpMethod::Delete, QStringLiteral("/api/comments/") + QString::number(messageId), std::nullopt,
        std::move(completionHandler), done);
}

// Replaces the messages of the given conversation and delivers that same object, not a copy. A
// null conversation is tolerated: the request goes out with an empty id, and a readable answer
// then gives a success holding a null pointer.
void APIClient::getComments(std::shared_ptr<Conversation> conversation,
    std::function<void(APIResponse<std::shared_ptr<Conversation>>)> completionHandler)
{
    using Result = APIResponse<std::shared_ptr<Conversation>>;
    const QString id = conversation ? conversation->objectId() : QString();
    sendPath<std::shared_ptr<Conversation>>(HttpMethod::Get,
        QStringLiteral("/api/comments?commentable_id=") + queryValue(id) + QStringLiteral("&commentable_type=Notification"),
        std::nullopt, std::move(completionHandler), [conversation](const QJsonValue& answer) {
            const std::optional<QList<QJsonObject>> items = platform::json::arrayOfObjects(answer);
            // An empty array is a valid discussion without messages, and testing for it first
            // keeps first() from being called on an empty list. Only the first entry is checked
            // for "email"; the others are taken as they come.
            if (!items || (!items->isEmpty() && !items->first().contains(QStringLiteral("email"))))
                return Result::error(couldNotParseError(answer));
            // The messages are collected and sorted in a local list. The stable sort keeps
            // messages with equal timestamps in the order the server sent them.
            QList<std::shared_ptr<Comment>> comments;
            for (const QJsonObject& item : *items)
                comments.append(std::make_shared<Comment>(item));
            // Earliest first (a message without a readable time is dated when it was read).
            std::stable_sort(comments.begin(), comments.end(),
                [](const auto& a, const auto& b) { return a->updatedDateTimestamp < b->updatedDateTimestamp; });
            // Assigned only after the whole answer has been read, so a refused answer leaves the
            // earlier messages in place. The old list is replaced, not merged. The lambda's
            // captured pointer keeps the conversation alive until then.
            if (conversation)
                conversation->comments = comments;
            return Result::success(conversation);
        });
}

void APIClient::shareWithClient(const QString& itemId, const QString& senderId, const QString& commentBody,
    const QString& clientEmail, bool asExternalLink, bool isProperty, bool shouldCCAgent,
    std::function<void(APIResponse<std::shared_ptr<Conversation>>)> completionHandler)
{
    // The two flags travel as the texts "1" and "0", not as JSON booleans, and a single item is
    // still wrapped in an array. The whole object is then nested under "broker_share".
    const QJsonObject share { { QStringLiteral("broker_id"), senderId }, { QStringLiteral("clients"), clientEmail },
        { QStringLiteral("message"), commentBody },
        { QStringLiteral("resources"), QJsonArray { resource(itemId, isProperty, QStringLiteral(", ")) } },
        { QStringLiteral("cc"), shouldCCAgent ? QStringLiteral("1") : QStringLiteral("0") },
        { QStringLiteral("external_link"), asExternalLink ? QStringLiteral("1") : QStringLiteral("0") } };
    sendPath<std::shared_ptr<Conversation>>(HttpMethod::Post, QStringLiteral("/api/v2/share_with_client"),
        QJsonObject { { QStringLiteral("broker_share"), share } }, std::move(completionHandler), startedConversation);
}

void APIClient::shareWithAgent(const QString& itemId, const QString& commentBody, const QString& clientEmail,
    bool isProperty, std::function<void(APIResponse<std::shared_ptr<Conversation>>)> completionHandler)
{
    // This form has no sender, "cc" or "external_link" entry, and its resource is written without
    // a space after the comma, unlike the one in shareWithClient.
    const QJsonObject share { { QStringLiteral("clients"), clientEmail }, { QStringLiteral("message"), commentBody },
        { QStringLiteral("resources"), QJsonArray { resource(itemId, isProperty, QStringLiteral(",")) } } };
    sendPath<std::shared_ptr<Conversation>>(HttpMethod::Post, QStringLiteral("/share_with_agent"),
        QJsonObject { { QStringLiteral("broker_share"), share } }, std::move(completionHandler), startedConversation);
}

void APIClient::postComment(std::shared_ptr<Conversation> conversation, const QString& commentBody,
    std::function<void(APIResponse<std::shared_ptr<Comment>>)> completionHandler)
{
    using Result = APIResponse<std::shared_ptr<Comment>>;
    // A null conversation does not stop the post; its id is sent as an empty text.
    const QJsonObject body { { QStringLiteral("body"), commentBody },
        { QStringLiteral("commentable_id"), conversation ? conversation->objectId() : QString() },
        { QStringLiteral("commentable_type"), QStringLiteral("Notification") } };
    sendPath<std::shared_ptr<Comment>>(HttpMethod::Post, QStringLiteral("/api/comments"), body,
        std::move(completionHandler), [](const QJsonValue& answer) {
            // The created message must come back as an object with "email", the same key
            // getComments looks for in the first message of a list.
            if (!answer.isObject() || !answer.toObject().contains(QStringLiteral("email")))
                return Result::error(couldNotParseError(answer));
            return Result::success(std::make_shared<Comment>(answer.toObject()));
        });
}

void APIClient::getContactsForEntity(const QString& content, const QString& type,
    std::function<void(APIResponse<QList<SharingViewContact>>)> completionHandler)
{
    using Result = APIResponse<QList<SharingViewContact>>;
    sendPath<QList<SharingViewContact>>(HttpMethod::Get,
        QStringLiteral("/api/notifications/contacts?content=") + queryValue(content) + QStringLiteral("&sent=both&n_type=")
            + queryValue(type),
        std::nullopt, std::move(completionHandler), [](const QJsonValue& answer) {
            // toObject() turns any other kind of value into an empty object, so looking up
            // "contacts" is harmless before the isObject() test below has run.
            const std::optional<QList<QJsonObject>> items
                = platform::json::arrayOfObjects(answer.toObject().value(QStringLiteral("contacts")));
            if (!answer.isObject() || !items)
                return Result::error(couldNotParseError(answer));
            QList<SharingViewContact> contacts;
            // An entry that fromRawData cannot turn into a contact is left out and the rest are
            // kept, so the list may be shorter than the one in the answer.
            for (const QJsonObject& item : *items) {
                if (std::optional<SharingViewContact> contact = SharingViewContact::fromRawData(item))
                    contacts.append(*contact);
            }
            return Result::success(contacts);
        });
}

void APIClient::conversationsCount(std::function<void(APIResponse<int>)> completionHandler)
{
    sendPath<int>(HttpMethod::Get, QStringLiteral("/api/notifications/count"), std::nullopt,
        std::move(completionHandler), [](const QJsonValue& answer) {
            // The count is expected as a JSON string, so a bare JSON number is refused as an
            // error. A string that is not a whole number within int range is accepted and reported
            // as 0: "12" gives 12, "many" gives 0.
            if (!answer.isString())
                return APIResponse<int>::error(couldNotParseError(answer));
            bool ok = false;
            const int count = answer.toString().toInt(&ok, 10);
            return APIResponse<int>::success(ok ? count : 0);
        });
}

void APIClient::retrieveConversations(ContextType type, ConversationSortKey sortKey, int page,
    std::function<void(APIResponse<ConversationListResult>)> completionHandler)
{
    using Result = APIResponse<ConversationListResult>;
    // Used both in the request and in the page count below. The two must stay the same number, or
    // the count would describe pages of another size than the ones fetched.
    constexpr int pageSize = 10;
    const QString path = QStringLiteral("/api/v2/notifications?current_page=") + QString::number(page)
        + QStringLiteral("&unique=true&sent=both&n_type=") + type.description() + QStringLiteral("&sort_by=")
        + sortKey.description() + QStringLiteral("&page_size=") + QString::number(pageSize);
    sendPath<ConversationListResult>(HttpMethod::Get, path, std::nullopt, std::move(completionHandler),
        [](const QJsonValue& answer) {
            auto list = conversationList(answer);
            if (!list)
                return Result::error(couldNotParseError(answer));
            // Both sides are converted to float before dividing, because integer division would
            // lose the last, partly filled page: 21 entries give 2.1 and so 3 pages, and 0 entries
            // give 0 pages.
            const float pages = std::ceil(float(list->second) / float(pageSize));
            // Limits the value before the cast, since converting a float outside the int range is
            // undefined. INT_MAX itself would not do as the bound: as a float it rounds up to
            // 2147483648, one more than an int can hold. A negative total ends as 0 pages.
            const int totalPages = int(std::clamp(pages, 0.0f, float(INT_MAX / 2)));
            return Result::success(ConversationListResult { list->first, totalPages });
        });
}
