#include "Veltmoor/Network/APIClient.h"

#include "Veltmoor/User/User.h"
#include "platform/core/Text.h"

#include <QCoreApplication>

namespace {

QString encodedQueryValue(const QString& value)
{
    // Only unreserved characters stay as they are, so "+", "&", "=" and "#" in a value arrive intact.
    return platform::text::percentEncode(value, platform::text::AllowedCharacters::unreserved()).value_or(QString());
}

QString authenticationPath(APIClient::AuthType authType)
{
    switch (authType) {
    case APIClient::AuthType::signup:
        return QStringLiteral("/accounts");
    case APIClient::AuthType::login:
        return QStringLiteral("/accounts/sign_in");
    case APIClient::AuthType::google:
        return QStringLiteral("/accounts/auth/google_oauth2_access_token/callback");
    }
    return QString();
}

} // namespace

APIClient::RequestHandle APIClient::authenticateUser(const QJsonObject& parameters,
    const std::optional<QString>& accessToken, AuthType authType,
    std::function<void(APIResponse<AuthenticationResponse>)> completion)
{
    using Result = APIResponse<AuthenticationResponse>;
    const QString url = rootURL() + authenticationPath(authType);
    // The provider's token goes in the body, never in the address, which logs and proxies keep; the
    // logs mask it in a body.
    QJsonObject body = parameters;
    if (authType == AuthType::google)
        body.insert(QStringLiteral("access_token"), accessToken.value_or(QString()));
    logRequest(QStringLiteral("POST"), url);
    auto shared = std::make_shared<decltype(completion)>(std::move(completion));
    return NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Post, url, body, std::nullopt, false,
        [shared](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            // A refusal (any failure status) is never an account, whatever its body holds: the caller
            // tells it apart from a connection failure by the parse error, and why the service refused
            // (a wrong password, too many attempts, the service itself failing) by its status.
            const QJsonObject object = response.value.toObject();
            if (!response.isHttpSuccess()) {
                platform::Error refusal = couldNotParseError(response.value);
                refusal.userInfo.insert(kRefusalStatusKey, response.statusCode);
                bool seconds = false;
                const int wait = response.retryAfter.trimmed().toInt(&seconds);
                if (seconds && wait >= 0)
                    refusal.userInfo.insert(kRetryAfterKey, wait);
                (*shared)(Result::error(refusal));
                return;
            }
            if (!response.value.isObject()) {
                (*shared)(Result::error(couldNotParseError(response.value)));
                return;
            }
            if (object.value(QStringLiteral("email")).isString()) {
                (*shared)(Result::success(AuthenticationResponse(std::make_shared<User>(object))));
                return;
            }
            const QJsonValue closed = object.value(QStringLiteral("closed"));
            if (closed.isBool() && closed.toBool()) {
                (*shared)(Result::success(AuthenticationResponse(AppClosedResponse(
                    true, object.value(QStringLiteral("message")), object.value(QStringLiteral("subject"))))));
                return;
            }
            (*shared)(Result::error(couldNotParseError(response.value)));
        },
        [shared](const NetworkAPI::ErrorResponse& failure) {
            if (*shared)
                (*shared)(Result::error(failure.Error));
        });
}

APIClient::RequestHandle APIClient::checkVeltmoorStatus(std::function<void(APIResponse<AppClosedResponse>)> completion)
{
    using Result = APIResponse<AppClosedResponse>;
    QString url = rootURL() + QStringLiteral("/locked");
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        url += QStringLiteral("?version=") + encodedQueryValue(version);
    logRequest(QStringLiteral("GET"), url);
    auto shared = std::make_shared<decltype(completion)>(std::move(completion));
    return NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Get, url, std::nullopt, std::nullopt, false,
        [shared](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            if (std::optional<platform::Error> error = failureOfAnsweredRequest(response)) {
                (*shared)(Result::error(*error));
                return;
            }
            const QJsonObject object = response.value.toObject();
            const QJsonValue closed = object.value(QStringLiteral("closed"));
            if (!response.value.isObject() || !closed.isBool()) {
                (*shared)(Result::error(couldNotParseError(response.value)));
                return;
            }
            (*shared)(Result::success(AppClosedResponse(
                closed.toBool(), object.value(QStringLiteral("message")), object.value(QStringLiteral("subject")))));
        },
        [shared](const NetworkAPI::ErrorResponse& failure) {
            if (*shared)
                (*shared)(Result::error(failure.Error));
        });
}

APIClient::RequestHandle APIClient::requestSendForgotPasswordReminder(
    const QString& email, std::function<void(APIResponse<bool>)> completion)
{
    using Result = APIResponse<bool>;
    const QString url = rootURL() + QStringLiteral("/accounts/password?email=") + encodedQueryValue(email);
    logRequest(QStringLiteral("POST"), url);
    auto shared = std::make_shared<decltype(completion)>(std::move(completion));
    return NetworkAPI::sharedAPI().makeRequest(
        platform::HttpMethod::Post, url, std::nullopt, std::nullopt, false,
        [shared](const NetworkAPI::Response& response) {
            if (!*shared)
                return;
            // The service's own verdict is read whatever the status: a refusal is "success" false, which
            // the screen answers with the same neutral confirmation.
            const QJsonValue success = response.value.toObject().value(kSuccessKey);
            if (!response.value.isObject() || !success.isBool()) {
                (*shared)(Result::error(couldNotParseError(response.value)));
                return;
            }
            (*shared)(Result::success(success.toBool()));
        },
        [shared](const NetworkAPI::ErrorResponse& failure) {
            if (*shared)
                (*shared)(Result::error(failure.Error));
        });
}
