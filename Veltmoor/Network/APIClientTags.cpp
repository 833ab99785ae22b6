#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"

#include "Veltmoor/Extension/Collections.h"
#include "Veltmoor/Results/MapEntityItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/User/User.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <QJsonArray>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

using platform::text::AllowedCharacters;

QString entityTypeText(EntityType type)
{
    return type == EntityType::building ? QStringLiteral("Building") : QStringLiteral("Listing");
}

// "&tags%5B%5D=<name>" for each tag, in order; a name that cannot be encoded is left out.
QString tagItems(const QList<std::shared_ptr<Tag>>& tags, const AllowedCharacters& allowed)
{
    QString items;
    for (const auto& tag : tags) {
        if (!tag)
            continue;
        if (const std::optional<QString> name = platform::text::percentEncode(tag->name, allowed))
            items += QStringLiteral("&tags%5B%5D=") + *name;
    }
    return items;
}

// One GET or POST whose answer `read` turns into the result; failure statuses and transport failures
// complete with their error.
template<typename Result>
APIClient::RequestHandle send(platform::HttpMethod method, const QString& url,
    const std::optional<QJsonObject>& parameters, std::function<void(Result)> completion,
    std::function<Result(const QJsonValue&)> read)
{
    return rawanswer::sendJudged<typename Result::Value>(method, QString::fromLatin1(platform::httpMethodName(method)),
        url, url, parameters, rawanswer::Cancellation::report, std::move(completion), std::move(read));
}

APIClient::TagsResult readTagList(const QJsonValue& answer)
{
    const std::optional<QList<QJsonObject>> objects = platform::json::arrayOfObjects(answer);
    if (!objects)
        return APIClient::TagsResult::error(APIClient::couldNotParseError(answer));
    QList<std::shared_ptr<Tag>> tags;
    for (const QJsonObject& object : *objects) {
        if (std::optional<Tag> tag = Tag::fromRawData(object))
            tags.append(std::make_shared<Tag>(std::move(*tag)));
    }
    return APIClient::TagsResult::success(tags);
}

// The envelope's callbacks with every gap filled: an answer of a kind the caller takes no callback for
// is the parse error rather than silence.
APIClient::ResponseClosures completeClosures(APIClient::ResponseClosures closures)
{
    const APIClient::ErrorClosure error = closures.errorClosure;
    auto refuse = [error](const QJsonValue& answer) {
        if (error)
            error(APIClient::couldNotParseError(answer));
    };
    if (!closures.arrayClosure)
        closures.arrayClosure = [refuse](const QJsonArray& list) { refuse(list); };
    if (!closures.dictionaryClosure && !closures.successClosure) {
        // Only lists are wanted: a success object without one is no answer to this request.
        closures.dictionaryClosure = [refuse](const QJsonObject& object) { refuse(object); };
        closures.successClosure = [refuse] { refuse(QJsonObject { { APIClient::kSuccessKey, true } }); };
    }
    return closures;
}

} // namespace

APIClient::RequestHandle APIClient::getTags(std::function<void(TagsResult)> completion)
{
    return send<TagsResult>(platform::HttpMethod::Get, rootURL() + QStringLiteral("/api/v2/tags/all"), std::nullopt,
        std::move(completion), readTagList);
}

APIClient::RequestHandle APIClient::getTagsForEntity(
    const Entity& entity, std::function<void(TagsResult)> completionHandler)
{
    QString identifier;
    QString kind;
    if (entity.property()) {
        identifier = entity.property()->objectId();
        kind = entityTypeText(EntityType::property);
    } else if (entity.building()) {
        identifier = entity.building()->objectId();
        kind = entityTypeText(EntityType::building);
    } else {
        return nullptr;
    }
    // A GET with a JSON body: the service reads the item from the body, not the query.
    const QJsonObject parameters { { QStringLiteral("taggable_id"), identifier }, { QStringLiteral("type"), kind } };
    return send<TagsResult>(platform::HttpMethod::Get, rootURL() + QStringLiteral("/api/v2/tags/tags_for_id"),
        parameters, std::move(completionHandler), readTagList);
}

APIClient::RequestHandle APIClient::updateTags(const QList<std::shared_ptr<Tag>>& tags, const QString& entityID,
    EntityType entityType, std::function<void(APIResponse<bool>)> completionHandler)
{
    QJsonArray names;
    for (const auto& tag : tags) {
        if (tag)
            names.append(tag->name);
    }
    const QJsonObject body { { QStringLiteral("tag"),
        QJsonObject { { QStringLiteral("type"), entityTypeText(entityType) }, { QStringLiteral("id"), entityID },
            { QStringLiteral("tags"), names } } } };
    return send<APIResponse<bool>>(platform::HttpMethod::Post, rootURL() + QStringLiteral("/tags/add_tag"), body,
        std::move(completionHandler), [](const QJsonValue& answer) {
            if (!answer.isObject())
                return APIResponse<bool>::error(couldNotParseError(answer));
            return APIResponse<bool>::success(answer.toObject().value(kSuccessKey) == QJsonValue(true));
        });
}

APIClient::RequestHandle APIClient::getEntityLocationsFor(const QList<std::shared_ptr<Tag>>& tags,
    std::function<void(APIResponse<std::shared_ptr<MapPropertyList>>)> completionHandler)
{
    using Result = APIResponse<std::shared_ptr<MapPropertyList>>;
    // Each name is one query value: "&", "=" and "+" inside it must not end it.
    const QString url = rootURL() + QStringLiteral("/api/v2/tags/items?fields=id,latitude,longitude")
        + tagItems(tags, AllowedCharacters::unreserved());
    return send<Result>(
        platform::HttpMethod::Get, url, std::nullopt, std::move(completionHandler), [](const QJsonValue& answer) {
            const QJsonObject object = answer.toObject();
            const auto items = platform::json::arrayOfObjects(object, u"taggables");
            const auto total = platform::json::integer(object, u"total");
            if (!answer.isObject() || !items || !total)
                return Result::error(couldNotParseError(answer));
            auto list = std::make_shared<MapPropertyList>(*total);
            QList<std::shared_ptr<MapPropertyItem>> located;
            for (const QJsonObject& item : *items)
                located.append(std::make_shared<MapEntityItem>(item));
            list->locationItems = located;
            return Result::success(list);
        });
}

APIClient::RequestHandle APIClient::getEntitiesFor(const QList<std::shared_ptr<Tag>>& tags, int page,
    EntitySortingKey sort, std::function<void(APIResponse<EntitiesResponse>)> completionHandler)
{
    using Result = APIResponse<EntitiesResponse>;
    static const AllowedCharacters letters
        = AllowedCharacters::custom(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const QString url = rootURL() + QStringLiteral("/api/v2/tags/items?sort_by=") + EntitySorting::sortByParam(sort)
        + QStringLiteral("&order=") + EntitySorting::orderParam(sort) + QStringLiteral("&page_size=100")
        + QStringLiteral("&current_page=") + QString::number(std::max(page, 1)) + tagItems(tags, letters);
    return send<Result>(
        platform::HttpMethod::Get, url, std::nullopt, std::move(completionHandler), [](const QJsonValue& answer) {
            if (!answer.isObject())
                return Result::error(couldNotParseError(answer));
            const QJsonObject object = answer.toObject();
            EntitiesResponse response;
            if (const auto items = platform::json::arrayOfObjects(object, u"taggables")) {
                for (const QJsonObject& item : *items) {
                    if (std::optional<Entity> entity = entityFromRawData(item))
                        response.entitiesList.append(*entity);
                }
            }
            const QJsonValue total = object.value(QStringLiteral("total"));
            if (total.isDouble()) {
                if (const auto count = platform::json::integer(total))
                    response.totalEntities = int(std::clamp<qint64>(*count, 0, INT_MAX));
            }
            return Result::success(response);
        });
}

void APIClient::shareTaggedEntities(const QStringList& tags, const User& user,
    const std::optional<QString>& recipientEmail, const QString& title, const std::optional<QString>& description,
    EntitySortingKey sortOrder, bool withExternalLinks, std::function<void(APIResponse<bool>)> completionHandler)
{
    // Every value is user text: each is encoded on its own, so "&" or "=" in a title cannot add items.
    // The service reads the tags from one "tags" item, joined by ",".
    QList<std::pair<QString, QVariant>> items { { QStringLiteral("label"), title } };
    if (description)
        items.append({ QStringLiteral("comments"), *description });
    items.append({ QStringLiteral("email"), recipientEmail ? *recipientEmail : user.email() });
    items.append({ QStringLiteral("first_name"), user.firstName() });
    if (const std::optional<QString> lastName = user.lastName())
        items.append({ QStringLiteral("last_name"), *lastName });
    items.append({ QStringLiteral("tags"), tags.join(QLatin1Char(',')) });
    items.append({ QStringLiteral("sort_field"), EntitySorting::sortByParam(sortOrder) });
    items.append({ QStringLiteral("sort_order"), EntitySorting::orderParam(sortOrder) });
    items.append({ QStringLiteral("external_link"), withExternalLinks ? QStringLiteral("1") : QStringLiteral("0") });

    const QString path = rootURL() + QStringLiteral("/conversations/mail");
    const QString url = path + u'?' + DictionaryExtension::queryString(items);
    // The query carries the recipient, the sender's name and the message: the debug line names the path only.
    rawanswer::sendJudged<bool>(platform::HttpMethod::Get, QStringLiteral("GET"), url, path, std::nullopt,
        rawanswer::Cancellation::report, std::move(completionHandler), [](const QJsonValue& answer) {
            if (answer.toObject().value(kSuccessKey) == QJsonValue(true))
                return APIResponse<bool>::success(true);
            return APIResponse<bool>::error(couldNotParseError(answer));
        });
}

APIClient::RequestHandle APIClient::getTagsV2(ArrayClosure arrayClosure, ErrorClosure errorClosure)
{
    return getRequest(kTagsAPI, completeClosures({ {}, {}, std::move(arrayClosure), std::move(errorClosure) }));
}

APIClient::RequestHandle APIClient::getTaggedItemsV2(
    const QVariantMap& parameters, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    return getRequest(kTaggedItemAPI + DictionaryExtension::queryString(parameters),
        completeClosures({ {}, std::move(dictionaryClosure), {}, std::move(errorClosure) }));
}

APIClient::RequestHandle APIClient::createOrRemoveTagV2(
    const QJsonObject& body, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    return postRequest(
        body, kSetTagsAPI, completeClosures({ {}, std::move(dictionaryClosure), {}, std::move(errorClosure) }));
}

APIClient::RequestHandle APIClient::copyTagsV2(
    const QJsonObject& body, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    return postRequest(
        body, kCopyTagsAPI, completeClosures({ {}, std::move(dictionaryClosure), {}, std::move(errorClosure) }));
}

APIClient::RequestHandle APIClient::updateTag(
    const QString& tagId, const QJsonObject& params, DictionaryClosure dictionaryClosure, ErrorClosure errorClosure)
{
    return patchRequest(params, kTagsAPI + QLatin1Char('/') + rawanswer::pathSegment(tagId),
        completeClosures({ {}, std::move(dictionaryClosure), {}, std::move(errorClosure) }));
}

APIClient::RequestHandle APIClient::deleteTag(
    const QString& tagId, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    return deleteRequest(kTagsAPI + QLatin1Char('/') + rawanswer::pathSegment(tagId),
        completeClosures({ std::move(successClosure), {}, {}, std::move(errorClosure) }));
}
