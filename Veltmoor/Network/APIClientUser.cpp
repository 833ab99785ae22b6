#include "Veltmoor/Network/APIClient.h"

#include "Veltmoor/User/User.h"
#include "platform/core/Text.h"

#include <memory>

void APIClient::requestGetUserState(std::function<void(APIResponse<std::shared_ptr<User>>)> completion)
{
    using Result = APIResponse<std::shared_ptr<User>>;
    const QString url = rootURL() + QStringLiteral("/api/user/show");
    logRequest(QStringLiteral("POST"), url);
    auto shared = std::make_shared<decltype(completion)>(std::move(completion));
    NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Post, url, std::nullopt, std::nullopt, false,
        [shared](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            if (std::optional<platform::Error> error = APIClient::failureOfAnsweredRequest(response)) {
                (*shared)(Result::error(*error));
                return;
            }
            const QJsonObject object = response.value.toObject();
            if (!response.value.isObject() || !object.value(QStringLiteral("email")).isString()) {
                (*shared)(Result::error(couldNotParseError(response.value)));
                return;
            }
            (*shared)(Result::success(std::make_shared<User>(object)));
        },
        [shared](const NetworkAPI::ErrorResponse& failure) {
            if (*shared)
                (*shared)(Result::error(failure.Error));
        });
}

void APIClient::fetchUserImageURL(const QString& userId, std::function<void(APIResponse<QString>)> completion)
{
    using Result = APIResponse<QString>;
    // The identifier is one path segment, whatever it holds.
    const QString segment
        = platform::text::percentEncode(userId, platform::text::AllowedCharacters::unreserved()).value_or(QString());
    const QString url = rootURL() + QStringLiteral("/api/users/") + segment + QStringLiteral("/image_url");
    logRequest(QStringLiteral("GET"), url);
    auto shared = std::make_shared<decltype(completion)>(std::move(completion));
    NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Get, url, std::nullopt, std::nullopt, false,
        [shared](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            if (std::optional<platform::Error> error = APIClient::failureOfAnsweredRequest(response)) {
                (*shared)(Result::error(*error));
                return;
            }
            const QJsonValue address = response.value.toObject().value(QStringLiteral("image_url"));
            if (!address.isString()) {
                (*shared)(Result::error(couldNotParseError(response.value)));
                return;
            }
            (*shared)(Result::success(address.toString()));
        },
        [shared](const NetworkAPI::ErrorResponse& failure) {
            if (*shared)
                (*shared)(Result::error(failure.Error));
        });
}
