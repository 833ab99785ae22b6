#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/People/ClientGroup.h"
#include "Veltmoor/People/Contact.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "VeltmoorUtils/DebugLog.h"
#include "platform/core/Json.h"
#include "platform/services/SecretMasking.h"

namespace {

using platform::HttpMethod;
using rawanswer::sendPath;

// A list of objects whose first entry (when there is one) holds `marker`.
std::optional<QList<QJsonObject>> markedList(const QJsonValue& answer, const QString& marker)
{
    std::optional<QList<QJsonObject>> items = platform::json::arrayOfObjects(answer);
    if (!items || (!items->isEmpty() && !items->first().contains(marker)))
        return std::nullopt;
    return items;
}

template<typename T>
APIResponse<QList<T>> listOf(const QJsonValue& answer, const QString& marker, const std::function<std::optional<T>(const QJsonObject&)>& make)
{
    const std::optional<QList<QJsonObject>> items = markedList(answer, marker);
    if (!items)
        return APIResponse<QList<T>>::error(APIClient::couldNotParseError(answer));
    QList<T> records;
    for (const QJsonObject& item : *items) {
        if (std::optional<T> record = make(item))
            records.append(std::move(*record));
    }
    return APIResponse<QList<T>>::success(records);
}

using Contacts = QList<std::shared_ptr<VeltmoorContact>>;

APIResponse<Contacts> contactsOf(const QJsonValue& answer, const QString& marker)
{
    return listOf<std::shared_ptr<VeltmoorContact>>(answer, marker,
        [](const QJsonObject& item) -> std::optional<std::shared_ptr<VeltmoorContact>> {
            return std::make_shared<VeltmoorContact>(item);
        });
}

// The addresses of a mail as the console may show them: how many, never which.
QString maskedAddresses(const QStringList& addresses)
{
    QStringList quoted;
    for (qsizetype i = 0; i < addresses.size(); ++i)
        quoted.append(QLatin1Char('"') + platform::services::maskPlaceholder + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

void APIClient::getContacts(std::function<void(APIResponse<QList<ShortContact>>)> completionHandler)
{
    sendPath<QList<ShortContact>>(HttpMethod::Get, QStringLiteral("/api/contacts"), std::nullopt,
        std::move(completionHandler), [](const QJsonValue& answer) {
            return listOf<ShortContact>(answer, QStringLiteral("email"),
                [](const QJsonObject& item) -> std::optional<ShortContact> { return ShortContact(item); });
        });
}

void APIClient::getClients(std::function<void(APIResponse<Contacts>)> completionHandler)
{
    sendPath<Contacts>(HttpMethod::Get, QStringLiteral("/api/clients"), std::nullopt, std::move(completionHandler),
        [](const QJsonValue& answer) { return contactsOf(answer, QStringLiteral("id")); });
}

void APIClient::getClientRequests(std::function<void(APIResponse<Contacts>)> completionHandler)
{
    sendPath<Contacts>(HttpMethod::Get, QStringLiteral("/api/clients/requests"), std::nullopt,
        std::move(completionHandler), [](const QJsonValue& answer) { return contactsOf(answer, QStringLiteral("id")); });
}

void APIClient::acceptClient(
    const QString& clientId, std::function<void(APIResponse<std::shared_ptr<VeltmoorContact>>)> completionHandler)
{
    using Result = APIResponse<std::shared_ptr<VeltmoorContact>>;
    sendPath<std::shared_ptr<VeltmoorContact>>(HttpMethod::Post,
        QStringLiteral("/api/clients/") + rawanswer::pathSegment(clientId) + QStringLiteral("/accept"), QJsonObject(),
        std::move(completionHandler), [](const QJsonValue& answer) {
            if (!answer.isObject() || !answer.toObject().contains(QStringLiteral("id")))
                return Result::error(couldNotParseError(answer));
            return Result::success(std::make_shared<VeltmoorContact>(answer.toObject()));
        },
        QStringLiteral("POST "));
}

void APIClient::getAgents(std::function<void(APIResponse<Contacts>)> completionHandler)
{
    sendPath<Contacts>(HttpMethod::Get, QStringLiteral("/my_agents"), std::nullopt, std::move(completionHandler),
        [](const QJsonValue& answer) { return contactsOf(answer, QStringLiteral("user")); });
}

void APIClient::getClientGroups(std::function<void(APIResponse<QList<ClientGroup>>)> completionHandler)
{
    sendPath<QList<ClientGroup>>(HttpMethod::Get, QStringLiteral("/api/lists"), std::nullopt,
        std::move(completionHandler), [](const QJsonValue& answer) {
            return listOf<ClientGroup>(answer, QStringLiteral("id"), [](const QJsonObject& item) -> std::optional<ClientGroup> {
                const QJsonValue name = item.value(QStringLiteral("name"));
                const std::optional<qint64> id = platform::json::integer(item, u"id");
                if (!name.isString() || !id)
                    return std::nullopt;
                return ClientGroup { name.toString(), *id };
            });
        });
}

APIClient::RequestHandle APIClient::addClient(const QString& email, const QString& name, const QString& message,
    qint64 listId, bool /*ccUser: the service has no copy for the agent*/,
    std::function<void(APIResponse<std::shared_ptr<VeltmoorContact>>)> completionHandler)
{
    using Result = APIResponse<std::shared_ptr<VeltmoorContact>>;
    const QJsonObject body { { QStringLiteral("name"), name }, { QStringLiteral("email"), email },
        { QStringLiteral("message"), message }, { QStringLiteral("list_id"), listId } };
    return sendPath<std::shared_ptr<VeltmoorContact>>(
        HttpMethod::Post, QStringLiteral("/api/clients"), body, std::move(completionHandler),
        [](const QJsonValue& answer) {
            if (!answer.isObject() || !answer.toObject().contains(QStringLiteral("id")))
                return Result::error(couldNotParseError(answer));
            return Result::success(std::make_shared<VeltmoorContact>(answer.toObject()));
        },
        QStringLiteral("POST "));
}

void APIClient::deleteClient(const QString& clientId, std::function<void(APIResponse<bool>)> completionHandler)
{
    sendPath<bool>(HttpMethod::Delete, QStringLiteral("/api/clients/") + rawanswer::pathSegment(clientId), std::nullopt,
        std::move(completionHandler), [](const QJsonValue& answer) {
            if (!answer.isObject())
                return APIResponse<bool>::error(couldNotParseError(answer));
            return APIResponse<bool>::success(true);
        });
}

APIClient::RequestHandle APIClient::updateClientGroup(
    const VeltmoorContact& contact, qint64 listId, std::function<void(APIResponse<bool>)> completionHandler)
{
    return sendPath<bool>(HttpMethod::Put, QStringLiteral("/api/clients/") + rawanswer::pathSegment(contact.objectId()),
        QJsonObject { { QStringLiteral("list_id"), listId } }, std::move(completionHandler),
        [](const QJsonValue& answer) {
            if (!answer.isObject() || !answer.toObject().contains(QStringLiteral("id")))
                return APIResponse<bool>::error(couldNotParseError(answer));
            return APIResponse<bool>::success(true);
        });
}

APIClient::RequestHandle APIClient::addAgent(
    const QString& email, const QString& message, std::function<void(APIResponse<bool>)> completionHandler)
{
    const QJsonObject body { { QStringLiteral("invitation"),
        QJsonObject { { QStringLiteral("friend_email"), email }, { QStringLiteral("notes"), message } } } };
    return sendPath<bool>(HttpMethod::Post, QStringLiteral("/invite_agent"), body, std::move(completionHandler),
        [](const QJsonValue& answer) {
            const QJsonValue success = answer.toObject().value(kSuccessKey);
            if (!answer.isObject() || success.isUndefined())
                return APIResponse<bool>::error(couldNotParseError(answer));
            // An invitation the service did not send is no success, whatever the status said.
            if (platform::json::boolean(success) != true)
                return APIResponse<bool>::error(errorFromDict(answer.toObject())
                        .value_or(makeViewModelError(100, QStringLiteral("Request failed"))));
            return APIResponse<bool>::success(true);
        });
}

void APIClient::updateGroupName(
    qint64 groupId, const QString& newGroupName, std::function<void(APIResponse<ClientGroup>)> completionHandler)
{
    // Always the group asked for: a test switch never sends a rename elsewhere.
    sendPath<ClientGroup>(HttpMethod::Put, QStringLiteral("/api/lists/") + QString::number(groupId),
        QJsonObject { { QStringLiteral("name"), newGroupName } }, std::move(completionHandler),
        [newGroupName](const QJsonValue& answer) {
            const QJsonValue name = answer.toObject().value(QStringLiteral("name"));
            const std::optional<qint64> id = platform::json::integer(answer.toObject().value(QStringLiteral("id")));
            if (!answer.isObject() || !name.isString() || name.toString() != newGroupName || !id)
                return APIResponse<ClientGroup>::error(couldNotParseError(answer));
            return APIResponse<ClientGroup>::success(ClientGroup { name.toString(), *id });
        });
}

void APIClient::updateGroupNames(const QMap<qint64, QString>& names,
    std::function<void(APIResponse<QList<ClientGroup>, QStringList>)> completionHandler)
{
    using Result = APIResponse<QList<ClientGroup>, QStringList>;
    if (names.isEmpty()) {
        if (completionHandler)
            completionHandler(Result::success({}));
        return;
    }
    struct Batch
    {
        qsizetype outstanding = 0;
        QList<ClientGroup> updated;
        QStringList failed;
        std::function<void(Result)> completion;
    };
    auto batch = std::make_shared<Batch>();
    batch->outstanding = names.size();
    batch->completion = std::move(completionHandler);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString name = it.value();
        updateGroupName(it.key(), name, [batch, name](APIResponse<ClientGroup> result) {
            if (result.isSuccess())
                batch->updated.append(result.value());
            else
                batch->failed.append(name);
            if (--batch->outstanding > 0 || !batch->completion)
                return;
            batch->completion(batch->failed.isEmpty() ? Result::success(batch->updated) : Result::error(batch->failed));
        });
    }
}

void APIClient::contactAgent(
    const Contact& contact, const QString& listingID, std::function<void(APIResponse<bool>)> completionHandler)
{
    const QJsonObject body { { QStringLiteral("name"), contact.fromName }, { QStringLiteral("email"), contact.fromEmail },
        { QStringLiteral("message"), contact.message }, { QStringLiteral("subject"), contact.listing },
        { QStringLiteral("addressee_name"), contact.toName },
        { QStringLiteral("addressee"), QJsonArray::fromStringList(contact.toEmails) },
        { QStringLiteral("listing_id"), listingID } };
    sendPath<bool>(HttpMethod::Post, kContactBrokerWithListing, body, std::move(completionHandler),
        [](const QJsonValue&) { return APIResponse<bool>::success(true); });
}

void APIClient::emailAgents(const QList<Contact>& contacts, const QString& listingID,
    std::function<void(APIResponse<bool, QList<Contact>>)> completionHandler)
{
    using Result = APIResponse<bool, QList<Contact>>;
    if (contacts.isEmpty()) {
        if (completionHandler)
            completionHandler(Result::success(true));
        return;
    }
    struct Batch
    {
        qsizetype outstanding = 0;
        QList<Contact> failed;
        std::function<void(Result)> completion;
    };
    auto batch = std::make_shared<Batch>();
    batch->outstanding = contacts.size();
    batch->completion = std::move(completionHandler);
    for (const Contact& contact : contacts) {
        contactAgent(contact, listingID, [batch, contact](APIResponse<bool> result) {
            if (result.isError()) {
                DebugLog::line(QStringLiteral("Failed to send email to ") + maskedAddresses(contact.toEmails));
                batch->failed.append(contact);
            } else {
                DebugLog::line(QStringLiteral("Email sent to ") + maskedAddresses(contact.toEmails));
            }
            if (--batch->outstanding > 0 || !batch->completion)
                return;
            batch->completion(batch->failed.isEmpty() ? Result::success(true) : Result::error(batch->failed));
        });
    }
}
