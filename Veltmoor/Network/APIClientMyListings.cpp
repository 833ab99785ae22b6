/*
 * Handles the user's own listings: reads their ids, loads and saves drafts, and transfers the
 * pictures of a draft. The JSON calls go through rawanswer::send, while the two picture calls
 * build their HttpRequest by hand, because one sends raw bytes and the other receives them. Both
 * picture calls take the URL decoration and headers from NetworkAPI, leave out the headers that do
 * not fit, and check the transport result, then the status, then the content. Drafts and pictures
 * are tied together by the draft's id, which the picture calls need.
 */
#include "Veltmoor/Network/APIClient.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/MyListings/ListingDraft.h"
#include "Veltmoor/Network/RawAnswerRequest.h"
#include "platform/core/Json.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/UrlError.h"

#include <QJsonArray>

namespace json = platform::json;

namespace {

// Accepts a positive id as a JSON integer or as decimal text: 42, "42" and " 42 " all give 42.
// Zero, negative numbers, other text and text too large for 64 bits give nullopt.
std::optional<qint64> listingID(const QJsonValue& value)
{
    if (const std::optional<qint64> id = json::integer(value); id && *id > 0)
        return id;
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

APIClient::RequestHandle APIClient::myListingIDs(std::function<void(APIResponse<QList<qint64>>)> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/api/my_listings");
    return rawanswer::send<QList<qint64>>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url, std::nullopt,
        rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<QList<qint64>> {
            // toObject() makes an empty object of any other kind of value, so an answer of the
            // wrong kind ends in the same refusal as a missing list.
            const std::optional<QJsonArray> ids = json::array(answer.toObject(), QStringLiteral("listing_ids"));
            if (!ids)
                return std::nullopt;
            QList<qint64> read;
            for (const QJsonValue& value : *ids) {
                // Unreadable entries are skipped, not treated as a failure: [5, "6", 0] gives 5
                // and 6. propertyIDsForSearch is stricter and refuses the whole list.
                if (const std::optional<qint64> id = listingID(value))
                    read.append(*id);
            }
            return read;
        });
}

APIClient::RequestHandle APIClient::listingDrafts(std::function<void(APIResponse<QList<ListingDraft>>)> completionHandler)
{
    const QString url = rootURL() + QStringLiteral("/api/listing_drafts");
    return rawanswer::send<QList<ListingDraft>>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url,
        std::nullopt, rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) -> std::optional<QList<ListingDraft>> {
            const std::optional<QJsonArray> drafts = json::array(answer.toObject(), QStringLiteral("drafts"));
            if (!drafts)
                return std::nullopt;
            QList<ListingDraft> read;
            for (const QJsonValue& value : *drafts) {
                // A draft that fromJSON cannot read is left out and the others still arrive, so
                // the result may hold fewer drafts than the answer.
                if (std::optional<ListingDraft> draft = ListingDraft::fromJSON(value.toObject()))
                    read.append(std::move(*draft));
            }
            return read;
        });
}

// Creates or updates, depending on the draft's id, and delivers the draft read from the answer.
// The draft passed in is not changed, so after a first save the caller must take over the
// delivered one: saving the old one again, still without an id, would create a second draft.
APIClient::RequestHandle APIClient::saveListingDraft(
    const ListingDraft& draft, std::function<void(APIResponse<ListingDraft>)> completionHandler)
{
    // An id above zero marks a draft the server already has: id 12 is sent with PUT to
    // "/api/listing_drafts/12", and id 0 with POST to "/api/listing_drafts". The URL, the method
    // and the method's text all hang on this one flag and must change together.
    const bool stored = draft.id > 0;
    const QString url = rootURL() + QStringLiteral("/api/listing_drafts")
        + (stored ? QStringLiteral("/%1").arg(draft.id) : QString());
    return rawanswer::send<ListingDraft>(stored ? platform::HttpMethod::Put : platform::HttpMethod::Post,
        stored ? QStringLiteral("PUT") : QStringLiteral("POST"), url, url, draft.toJSON(),
        rawanswer::Cancellation::report, std::move(completionHandler),
        [](const QJsonValue& answer) { return ListingDraft::fromJSON(answer.toObject()); });
}

APIClient::RequestHandle APIClient::uploadListingDraftImage(
    qint64 draftId, bool floorplan, const QByteArray& jpeg, std::function<void(APIResponse<qint64>)> completionHandler)
{
    const QString url = rootURL()
        + QStringLiteral("/api/listing_drafts/%1/images?kind=%2")
              .arg(draftId)
              .arg(floorplan ? QStringLiteral("floorplan") : QStringLiteral("photo"));
    logRequest(QStringLiteral("POST"), url);
    NetworkAPI& api = NetworkAPI::sharedAPI();
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    // The URL must be set before the headers are requested, since they are asked for with the
    // decorated address.
    request.url = QUrl(api.decoratedURL(url));
    const QMap<QString, QString> headers = api.requestHeaders(request.url.toString());
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        // The service's own Content-Type is left out, because the picture type is added below and
        // the request would otherwise carry two. Header names ignore case, and so does the
        // comparison.
        if (it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) != 0)
            request.headers.append(qMakePair(it.key().toUtf8(), it.value().toUtf8()));
    }
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/jpeg")));
    // The bytes are sent as they are under the type "image/jpeg", so the caller must already have
    // encoded the picture as JPEG.
    request.body = jpeg;
    // The body is a picture, but the answer is JSON, and the code below reads it from
    // response.json.
    request.responseMode = platform::HttpRequest::ResponseMode::Json;
    return platform::HttpTransport::shared().send(
        std::move(request), [completion = std::move(completionHandler)](const platform::HttpResponse& response) {
            if (!completion)
                return;
            // Transport failures are handled before the status code is looked at, and become an
            // error with the transport's own code and text.
            if (!response.succeeded()) {
                completion(APIResponse<qint64>::error(platform::Error(platform::UrlError::domain, response.errorCode,
                    { { QStringLiteral("localizedDescription"), response.errorText } })));
                return;
            }
            // Only 200 to 299 count as success, so 201 goes on to the id check while 304 is
            // reported as an error.
            if (response.statusCode < 200 || response.statusCode >= 300) {
                completion(APIResponse<qint64>::error(httpStatusError(response.statusCode, response.json)));
                return;
            }
            // The new picture's id may be a number or a text, as listingID accepts both. Without a
            // positive id the upload is reported as unreadable, even though the status was a
            // success.
            const std::optional<qint64> id = listingID(response.json.toObject().value(QStringLiteral("id")));
            if (!id) {
                completion(APIResponse<qint64>::error(couldNotParseError(response.json)));
                return;
            }
            completion(APIResponse<qint64>::success(*id));
        });
}

// Only builds the address and sends nothing. It is not decorated yet; listingDraftImage does that
// when it is given the address.
QString APIClient::listingDraftImageURL(qint64 draftId, qint64 imageId)
{
    return rootURL() + QStringLiteral("/api/listing_drafts/%1/images/%2").arg(draftId).arg(imageId);
}

APIClient::RequestHandle APIClient::listingDraftImage(
    const QString& url, std::function<void(APIResponse<QImage>)> completionHandler)
{
    logRequest(QStringLiteral("GET"), url);
    // The bytes are a picture, not JSON: the request is made here, with the token of the service's calls.
    NetworkAPI& api = NetworkAPI::sharedAPI();
    platform::HttpRequest request;
    request.url = QUrl(api.decoratedURL(url));
    const QMap<QString, QString> headers = api.requestHeaders(request.url.toString());
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        // Content-Type is dropped because this request has no body, and Accept because the answer
        // is to be a picture, not the kind the service's other calls ask for.
        if (it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) != 0
            && it.key().compare(QLatin1String("Accept"), Qt::CaseInsensitive) != 0)
            request.headers.append(qMakePair(it.key().toUtf8(), it.value().toUtf8()));
    }
    // Keeps the answer as raw bytes in response.body, which is what QImage reads below.
    request.responseMode = platform::HttpRequest::ResponseMode::Data;
    return platform::HttpTransport::shared().send(
        std::move(request), [completion = std::move(completionHandler)](const platform::HttpResponse& response) {
            if (!completion)
                return;
            if (!response.succeeded()) {
                completion(APIResponse<QImage>::error(platform::Error(platform::UrlError::domain, response.errorCode,
                    { { QStringLiteral("localizedDescription"), response.errorText } })));
                return;
            }
            if (response.statusCode < 200 || response.statusCode >= 300) {
                // The answer was not read as JSON in this mode, so the status error is built with
                // an empty value in place of an error body.
                completion(APIResponse<QImage>::error(httpStatusError(response.statusCode, QJsonValue())));
                return;
            }
            QImage image;
            // No format is named, so QImage detects it from the bytes and any format it can read
            // is accepted. Anything else, such as an error page sent with status 200, ends as a
            // parse error.
            if (!image.loadFromData(response.body)) {
                completion(APIResponse<QImage>::error(couldNotParseError()));
                return;
            }
            completion(APIResponse<QImage>::success(std::move(image)));
        });
}
