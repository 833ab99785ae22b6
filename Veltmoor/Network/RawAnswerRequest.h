#pragma once

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/APIClient.h"

#include <functional>
#include <memory>
#include <optional>

// The road of the calls that read their answer themselves instead of through the response envelope.
namespace rawanswer {

// Whether a cancelled request still reaches the completion. Screens that cancel on the way out use
// the calls that drop it, so they are never called back after leaving.
enum class Cancellation { report, drop };

// Sends one ordinary request to `url` (logged as `loggedURL`) and completes once: with what `read`
// made of the answer, the parse error (answer attached) when it made nothing, or the failure.
template<typename T>
APIClient::RequestHandle send(platform::HttpMethod method, const QString& verb, const QString& url,
    const QString& loggedURL, const std::optional<QJsonObject>& body, Cancellation cancellation,
    std::function<void(APIResponse<T>)> completion, std::function<std::optional<T>(const QJsonValue&)> read)
{
    using Result = APIResponse<T>;
    APIClient::logRequest(verb, loggedURL);
    auto shared = std::make_shared<std::function<void(Result)>>(std::move(completion));
    return NetworkAPI::sharedAPI().makeRequest(
        method, url, body, std::nullopt, false,
        [shared, read = std::move(read)](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            if (std::optional<platform::Error> error = APIClient::failureOfAnsweredRequest(response)) {
                (*shared)(Result::error(*error));
                return;
            }
            if (std::optional<T> value = read(response.value))
                (*shared)(Result::success(std::move(*value)));
            else
                (*shared)(Result::error(APIClient::couldNotParseError(response.value)));
        },
        [shared, cancellation](const NetworkAPI::ErrorResponse& failure) {
            if (cancellation == Cancellation::drop && failure.Error.code == Constants::HTTPClient::ErrorCode::Cancelled)
                return;
            if (*shared)
                (*shared)(Result::error(failure.Error));
        });
}

// The identifier or slug as one path segment, whatever it holds.
QString pathSegment(const QString& text);

} // namespace rawanswer
