/*
 * Fetches one building at a time, by id or slug through two GET endpoints, or by slug through a
 * search-index POST. Each request gives rawanswer::send a reader lambda that turns the JSON answer
 * into a model, or returns nullopt when the answer lacks the expected shape. The GET requests pass
 * Cancellation::drop, while the search passes Cancellation::report. The path escaping defined
 * first is also what the URL builders for listings and conversations rely on.
 */
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "Veltmoor/Search/Polygon.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"

// Escapes everything outside the unreserved set, so a slash or question mark in an id cannot split
// the path: "a/b" becomes "a%2Fb". If encoding fails, the segment is empty.
QString rawanswer::pathSegment(const QString& text)
{
    return platform::text::percentEncode(text, platform::text::AllowedCharacters::unreserved()).value_or(QString());
}

APIClient::RequestHandle APIClient::buildingSmall(
    const QString& buildingId, Completion<std::shared_ptr<Polygon>> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/api/buildings/small/") + rawanswer::pathSegment(buildingId);
    return rawanswer::send<std::shared_ptr<Polygon>>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url,
        std::nullopt, rawanswer::Cancellation::drop, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<std::shared_ptr<Polygon>> {
            // A null "id" still counts as present.
            if (!answer.isObject() || !answer.toObject().contains(QStringLiteral("id")))
                return std::nullopt;
            return std::make_shared<Polygon>(answer.toObject());
        });
}

APIClient::RequestHandle APIClient::buildingDetails(
    const QString& idOrSlug, bool slug, Completion<std::shared_ptr<Building>> completionHandler)
{
    // The slug parameter is sent in both cases, so id "12" with slug false requests
    // "/building/12?slug=0".
    const QString url = rootURL() + QStringLiteral("/building/") + rawanswer::pathSegment(idOrSlug)
        + QStringLiteral("?slug=") + (slug ? QStringLiteral("1") : QStringLiteral("0"));
    return rawanswer::send<std::shared_ptr<Building>>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url,
        std::nullopt, rawanswer::Cancellation::drop, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<std::shared_ptr<Building>> {
            if (!answer.isObject() || !answer.toObject().contains(QStringLiteral("id")))
                return std::nullopt;
            return std::make_shared<Building>(answer.toObject());
        });
}

// Formats the id in decimal and forwards to the text overload on the shared client, with slug
// false.
APIClient::RequestHandle APIClient::buildingDetails(
    qint64 buildingId, Completion<std::shared_ptr<Building>> completionHandler)
{
    return sharedClient().buildingDetails(QString::number(buildingId), false, std::move(completionHandler));
}

APIClient::RequestHandle APIClient::buildingBySlug(
    const QString& slug, Completion<std::shared_ptr<Building>> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/report/search");
    return rawanswer::send<std::shared_ptr<Building>>(platform::HttpMethod::Post, QStringLiteral("POST"), url, url,
        searchIndexBodyForBuildingSlug(slug), rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<std::shared_ptr<Building>> {
            using namespace platform::json;
            const std::optional<QJsonObject> outer = object(answer);
            // The entries sit two levels down, in a "hits" array inside a "hits" object. Each
            // optional guards the next step, so a missing level ends in nullopt and is not
            // dereferenced.
            const std::optional<QJsonObject> hits = outer ? object(*outer, u"hits") : std::nullopt;
            const std::optional<QList<QJsonObject>> entries = hits ? arrayOfObjects(*hits, u"hits") : std::nullopt;
            if (!entries)
                return std::nullopt;
            // The first entry with a "_source" object wins and entries without one are skipped. An
            // empty list falls through to nullopt, so a slug without a match ends the same way as
            // a malformed answer.
            for (const QJsonObject& hit : *entries) {
                if (const std::optional<QJsonObject> source = object(hit, u"_source"))
                    return std::make_shared<Building>(*source);
            }
            return std::nullopt;
        });
}
