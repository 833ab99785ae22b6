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
