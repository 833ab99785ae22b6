/*
 * Lists, loads, creates, saves, renames and deletes saved searches, and switches their alerts. The
 * requests go through one local send helper, which adds the root URL and passes on a reader for
 * the answer; loading a search as a model builds on the call that loads its raw state. What counts
 * as success differs by request, from an exact "success" text to any object that reports no
 * refusal, so the readers are not interchangeable. Saving takes a snapshot of the model when the
 * call is made, and later edits are not part of that request.
 */
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"

#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Search/SearchModel.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <memory>

namespace {

using platform::HttpMethod;

// One request of this group: exactly one completion with what `read` makes of an accepted answer, or
// with the failure (`onFailure` may turn a transport error into another). Cancellations are reported.
template<typename T>
APIClient::RequestHandle send(HttpMethod method, const QString& path, const std::optional<QJsonObject>& body,
    std::function<void(APIResponse<T>)> completion, std::function<APIResponse<T>(const QJsonValue&)> read,
    std::function<platform::Error(const platform::Error&)> onFailure = {})
{
    const QString url = APIClient::rootURL() + path;
    return rawanswer::sendJudged<T>(method, QString::fromLatin1(platform::httpMethodName(method)), url, url, body,
        rawanswer::Cancellation::report, std::move(completion), std::move(read), std::move(onFailure));
}

// The search state a save sends, built from the criteria as they stand now, so edits made since
// the search was loaded are saved. Written from a copy: the caller's search stays as it is.
QJsonObject stateToSave(const SearchModel& model, bool isSaveAsEndpoint)
{
    SearchModel copy(model);
    // The flag is true for "/save_as" and false when the stored search is overwritten; jsonParams
    // gets it to build the body for that endpoint.
    return copy.jsonParams(std::nullopt, true, isSaveAsEndpoint);
}

// Shared by overwriting, deleting and, with "/save_as" added, saving as new; the HTTP method tells
// the first two apart.
QString statePath(qint64 identifier)
{
    return QStringLiteral("/api/search/state/") + QString::number(identifier);
}

// True for {"response": "success"} exactly; anything else, "success" keys included, is the parse error.
APIResponse<bool> readResponseSuccess(const QJsonValue& answer)
{
    // A missing "response" reads as an empty optional, which equals no text, so it needs no check
    // of its own. The comparison is case-sensitive: "Success" is refused.
    if (platform::json::string(answer.toObject(), QStringLiteral("response")) == QStringLiteral("success"))
        return APIResponse<bool>::success(true);
    return APIResponse<bool>::error(APIClient::couldNotParseError(answer));
}

} // namespace

APIClient::RequestHandle APIClient::requestListSavedSearches(
    int page, std::function<void(APIResponse<SavedSearchListResult>)> completion)
{
    using Result = APIResponse<SavedSearchListResult>;
    // Pages count from 1: 0 and -2 both ask for page 1, while 3 asks for page 3. The order is
    // fixed to newest first.
    const QString path = QStringLiteral("/api/favorites/searches?current_page=") + QString::number(page > 0 ? page : 1)
        + QStringLiteral("&page_size=") + QString::number(SavedSearchListResult::pageSize) + QStringLiteral("&order=desc&sort_by=")
        + QStringLiteral("created_at");
    return send<SavedSearchListResult>(
        HttpMethod::Get, path, std::nullopt, std::move(completion), [](const QJsonValue& answer) {
            const QJsonObject object = answer.toObject();
            const std::optional<QList<QJsonObject>> searches
                = platform::json::arrayOfObjects(object, QStringLiteral("searches"));
            const std::optional<qint64> total = platform::json::integer(object, QStringLiteral("total"));
            // The list and the total are both required. An answer with "searches" but no "total"
            // fails as a whole, and no partial list is passed on.
            if (!answer.isObject() || !searches || !total)
                return Result::error(couldNotParseError(answer));
            QList<std::shared_ptr<ShortSavedSearch>> items;
            items.reserve(searches->size());
            for (const QJsonObject& search : *searches)
                items.append(std::make_shared<ShortSavedSearch>(search));
            return Result::success(SavedSearchListResult(std::move(items), *total));
        });
}

APIClient::RequestHandle APIClient::getSavedSearchFullResponse(
    const QString& identifier, std::function<void(APIResponse<QJsonObject>)> completion)
{
    using Result = APIResponse<QJsonObject>;
    // The identifier is free text here, unlike the numeric ones given to statePath, so it goes
    // through pathSegment before it joins the path.
    return send<QJsonObject>(HttpMethod::Get, QStringLiteral("/api/search/state/") + rawanswer::pathSegment(identifier),
        std::nullopt,
        std::move(completion), [](const QJsonValue& answer) {
            // The search parameters must be an object, or the state is refused before a model can
            // be built from it.
            if (!answer.isObject() || !answer.toObject().value(SearchModel::APIkSearchParamsKey).isObject())
                return Result::error(couldNotParseError(answer));
            return Result::success(answer.toObject());
        });
}

APIClient::RequestHandle APIClient::requestGetSearchModelForSearchId(
    qint64 identifier, std::function<void(APIResponse<std::shared_ptr<SearchModel>>)> completion)
{
    using Result = APIResponse<std::shared_ptr<SearchModel>>;
    // The completion is moved into shared storage, so copies of the callback below refer to one
    // and the same function.
    auto shared = std::make_shared<decltype(completion)>(std::move(completion));
    return getSavedSearchFullResponse(QString::number(identifier), [shared](APIResponse<QJsonObject> response) {
        if (!*shared)
            return;
        // The shape of the state was already checked by the raw call, so the model is built
        // directly; an error is passed on as it came.
        if (const QJsonObject* state = response.valueIfSuccess())
            (*shared)(Result::success(std::make_shared<SearchModel>(*state)));
        else
            (*shared)(Result::error(response.error()));
    });
}

APIClient::RequestHandle APIClient::createNewDefaultSearch(
    std::function<void(APIResponse<std::shared_ptr<SearchModel>>)> completion)
{
    using Result = APIResponse<std::shared_ptr<SearchModel>>;
    // Nothing is sent but the query item: the service answers with a fresh state, which becomes
    // the model. Any JSON object is accepted here, without the check for search parameters.
    return send<std::shared_ptr<SearchModel>>(HttpMethod::Get, QStringLiteral("/api/search/state?new_search=true"),
        std::nullopt, std::move(completion), [](const QJsonValue& answer) {
            if (!answer.isObject())
                return Result::error(couldNotParseError(answer));
            return Result::success(std::make_shared<SearchModel>(answer.toObject()));
        });
}

APIClient::RequestHandle APIClient::saveSearchStateAsNewSearch(
    qint64 identifier, const SearchModel& model, std::function<void(APIResponse<qint64>)> completion)
{
    using Result = APIResponse<qint64>;
    // The path carries the identifier of the search being copied; the result is the "id" from the
    // answer. {"id": 42} gives 42, {"id": "42"} the parse error.
    return send<qint64>(HttpMethod::Post, statePath(identifier) + QStringLiteral("/save_as"),
        stateToSave(model, true), std::move(completion), [](const QJsonValue& answer) {
            // Only a number: an identifier written as text is not one.
            const std::optional<qint64> id = platform::json::integer(answer.toObject(), QStringLiteral("id"));
            if (!answer.isObject() || !id)
                return Result::error(couldNotParseError(answer));
            return Result::success(*id);
        });
}

APIClient::RequestHandle APIClient::overwriteSearchStateWithID(
    qint64 identifier, const SearchModel& model, std::function<void(APIResponse<bool>)> completion)
{
    using Result = APIResponse<bool>;
    return send<bool>(HttpMethod::Put, statePath(identifier), stateToSave(model, false), std::move(completion),
        [](const QJsonValue& answer) {
            if (!answer.isObject())
                return Result::error(couldNotParseError(answer));
            // The content of an accepted answer is not read, but a refusal must not tell the user the
            // search was saved.
            const QJsonObject object = answer.toObject();
            // Checked before the success flag, so an error described by the service reaches the
            // user instead of the general "Request failed".
            if (std::optional<platform::Error> error = errorFromDict(object))
                return Result::error(*error);
            const QJsonValue success = object.value(kSuccessKey);
            // Only an explicit false is a refusal. A missing flag, or one that is not a boolean,
            // still counts as saved.
            if (success.isBool() && !success.toBool())
                return Result::error(makeViewModelError(100, QStringLiteral("Request failed")));
            return Result::success(true);
        });
}

APIClient::RequestHandle APIClient::renameSavedSearchWithID(
    qint64 identifier, const QString& rename, std::function<void(APIResponse<bool>)> completion)
{
    const QJsonObject body { { QStringLiteral("name"), rename }, { QStringLiteral("id"), identifier } };
    // This endpoint takes the identifier in the body, not in the path.
    return send<bool>(HttpMethod::Post, QStringLiteral("/search/rename_saved_search"), body, std::move(completion),
        readResponseSuccess);
}

APIClient::RequestHandle APIClient::requestDeleteSearch(
    qint64 identifier, std::function<void(APIResponse<bool>)> completion)
{
    // A delete carries no body, and it counts as done only when the answer says so in its
    // "response" text.
    return send<bool>(
        HttpMethod::Delete, statePath(identifier), std::nullopt, std::move(completion), readResponseSuccess);
}

APIClient::RequestHandle APIClient::setSavedSearchAlertStatus(
    qint64 identifier, bool generatesAlerts, std::function<void(APIResponse<bool>)> completion)
{
    using Result = APIResponse<bool>;
    const QJsonObject body { { QStringLiteral("search_state"),
        QJsonObject { { QStringLiteral("id"), identifier }, { QStringLiteral("alert"), generatesAlerts } } } };
    return send<bool>(
        HttpMethod::Post, QStringLiteral("/api/search/state/alert"), body, std::move(completion),
        [](const QJsonValue& answer) {
            // The result is the alert state the answer reports, which callers should take over in
            // place of the one they asked for. For an answer that is not an object the lookup
            // finds nothing, so the boolean check covers that case too.
            const QJsonValue alert = answer.toObject().value(QStringLiteral("alert"));
            if (!alert.isBool())
                return Result::error(couldNotParseError(answer));
            return Result::success(alert.toBool());
        },
        // The alert bell's callers hear of every failure as the parse error, the cause inside it.
        [](const platform::Error& failure) {
            QVariantMap userInfo;
            // The original failure stays reachable under "response", while domain and code are
            // those of the parse error. Code that needs the real cause, a cancellation for
            // example, has to look there.
            userInfo.insert(QStringLiteral("response"), QVariant::fromValue(failure));
            platform::Error error = couldNotParseError();
            return platform::Error(error.domain, error.code, userInfo);
        });
}
