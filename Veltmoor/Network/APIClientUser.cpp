#include "Veltmoor/Network/APIClient.h"

#include "Veltmoor/Network/RawAnswerRequest.h"
#include "Veltmoor/User/User.h"

#include <memory>

void APIClient::requestGetUserState(std::function<void(APIResponse<std::shared_ptr<User>>)> completion)
{
    const QString url = rootURL() + QStringLiteral("/api/user/show");
    rawanswer::send<std::shared_ptr<User>>(platform::HttpMethod::Post, QStringLiteral("POST"), url, url, std::nullopt,
        rawanswer::Cancellation::report, std::move(completion),
        [](const QJsonValue& answer) -> std::optional<std::shared_ptr<User>> {
            const QJsonObject object = answer.toObject();
            if (!answer.isObject() || !object.value(QStringLiteral("email")).isString())
                return std::nullopt;
            return std::make_shared<User>(object);
        });
}

void APIClient::fetchUserImageURL(const QString& userId, std::function<void(APIResponse<QString>)> completion)
{
    const QString url
        = rootURL() + QStringLiteral("/api/users/") + rawanswer::pathSegment(userId) + QStringLiteral("/image_url");
    rawanswer::send<QString>(platform::HttpMethod::Get, QStringLiteral("GET"), url, url, std::nullopt,
        rawanswer::Cancellation::report, std::move(completion), [](const QJsonValue& answer) -> std::optional<QString> {
            const QJsonValue address = answer.toObject().value(QStringLiteral("image_url"));
            if (!address.isString())
                return std::nullopt;
            return address.toString();
        });
}

void APIClient::updateUser(const User&, const std::optional<QString>& fileKeyPath,
    const std::optional<QByteArray>& imageData, const std::optional<QList<QPair<QString, QString>>>& parameters,
    std::function<void(APIResponse<bool>)> completionHandler)
{
    using Result = APIResponse<bool>;
    // The one upload: no log line, no query items (the transport adds none to it).
    auto completion = std::make_shared<std::function<void(Result)>>(std::move(completionHandler));
    NetworkAPI::sharedAPI().makeUploadRequest(
        platform::HttpMethod::Put, rootURL() + QStringLiteral("/api/user/update"), parameters, imageData, fileKeyPath,
        [completion](const NetworkAPI::Response& response) {
            if (!*completion)
                return;
            // A failed request is told as what it was, not as an answer of the wrong shape.
            if (response.failure) {
                (*completion)(Result::error(*response.failure));
                return;
            }
            if (std::optional<platform::Error> error = failureOfAnsweredRequest(response)) {
                (*completion)(Result::error(*error));
                return;
            }
            if (!response.value.isObject() || !response.value.toObject().value(QStringLiteral("email")).isString()) {
                (*completion)(Result::error(couldNotParseError(response.value)));
                return;
            }
            (*completion)(Result::success(true));
        },
        [completion](const NetworkAPI::ErrorResponse& failure) {
            if (*completion)
                (*completion)(Result::error(failure.Error));
        });
}
