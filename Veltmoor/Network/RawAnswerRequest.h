#pragma once

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/APIClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The road of the calls that read their answer themselves instead of through the response envelope.
namespace rawanswer {

// Whether a cancelled request still reaches the completion. Screens that cancel on the way out use
// the calls that drop it, so they are never called back after leaving.
enum class Cancellation { report, drop };

// Sends one ordinary request to `url` (logged as `loggedURL`) and completes once: with what `judge`
// makes of an answer with a success status, or with the failure (`onFailure` may turn a transport
// error into another).
template<typename T>
APIClient::RequestHandle sendJudged(platform::HttpMethod method, const QString& verb, const QString& url,
    const QString& loggedURL, const std::optional<QJsonObject>& body, Cancellation cancellation,
    std::function<void(APIResponse<T>)> completion, std::function<APIResponse<T>(const QJsonValue&)> judge,
    std::function<platform::Error(const platform::Error&)> onFailure = {}, NetworkAPI::BodyReader bodyReader = {})
{
    using Result = APIResponse<T>;
    APIClient::logRequest(verb, loggedURL);
    auto shared = std::make_shared<std::function<void(Result)>>(std::move(completion));
    return NetworkAPI::sharedAPI().makeRequest(
        method, url, body, std::nullopt, false,
        [shared, judge = std::move(judge)](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            if (std::optional<platform::Error> error = APIClient::failureOfAnsweredRequest(response)) {
                (*shared)(Result::error(*error));
                return;
            }
            (*shared)(judge(response.value));
        },
        [shared, cancellation, onFailure = std::move(onFailure)](const NetworkAPI::ErrorResponse& failure) {
            if (cancellation == Cancellation::drop && failure.Error.code == Constants::HTTPClient::ErrorCode::Cancelled)
                return;
            if (*shared)
                (*shared)(Result::error(onFailure ? onFailure(failure.Error) : failure.Error));
        },
        std::move(bodyReader));
}

// As sendJudged, for a `read` that makes the value or nothing: nothing is the parse error, with the
// answer attached. `readText`, when given, first tries a successful answer's bytes as they came: what
// it makes of them must be what `read` makes of them decoded, and the bytes it gives nothing for are
// decoded and read by `read`.
template<typename T>
APIClient::RequestHandle send(platform::HttpMethod method, const QString& verb, const QString& url,
    const QString& loggedURL, const std::optional<QJsonObject>& body, Cancellation cancellation,
    std::function<void(APIResponse<T>)> completion, std::function<std::optional<T>(const QJsonValue&)> read,
    std::function<std::optional<T>(const QByteArray&)> readText = {})
{
    // Only a call that reads text keeps a place for what it read.
    std::shared_ptr<std::optional<T>> readFromText;
    NetworkAPI::BodyReader bodyReader;
    if (readText) {
        readFromText = std::make_shared<std::optional<T>>();
        bodyReader = [readFromText, readText = std::move(readText)](const QByteArray& text) {
            *readFromText = readText(text);
            return readFromText->has_value();
        };
    }
    return sendJudged<T>(method, verb, url, loggedURL, body, cancellation, std::move(completion),
        [read = std::move(read), readFromText](const QJsonValue& answer) {
            if (readFromText && *readFromText) {
                std::optional<T> value = std::exchange(*readFromText, std::nullopt);
                return APIResponse<T>::success(std::move(*value));
            }
            if (std::optional<T> value = read(answer))
                return APIResponse<T>::success(std::move(*value));
            return APIResponse<T>::error(APIClient::couldNotParseError(answer));
        },
        {}, std::move(bodyReader));
}

// The usual case: `path` below the root URL, logged as sent under the method's name (or `verb`, where a
// call's log line spells it its own way), a cancellation reported like any failure.
template<typename T>
APIClient::RequestHandle sendPath(platform::HttpMethod method, const QString& path,
    const std::optional<QJsonObject>& body, std::function<void(APIResponse<T>)> completion,
    std::function<APIResponse<T>(const QJsonValue&)> judge, const QString& verb = QString())
{
    const QString url = APIClient::rootURL() + path;
    return sendJudged<T>(method, verb.isEmpty() ? QString::fromLatin1(platform::httpMethodName(method)) : verb, url,
        url, body, Cancellation::report, std::move(completion), std::move(judge));
}

// The identifier or slug as one path segment, whatever it holds.
QString pathSegment(const QString& text);

} // namespace rawanswer
