#include "Veltmoor/Network/APIClient.h"

#include "Veltmoor/App/PushNotificationType.h"

#include "platform/core/Dispatch.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/UrlError.h"

#include <QJsonDocument>
#include <QUrl>

#include <memory>

void APIClient::updateDeviceToken(const QString& token, const QString& userId, PushNotificationType pushType,
    const QString& deviceId, std::function<void(APIResponse<bool>)> completionHandler)
{
    using Result = APIResponse<bool>;
    const QString url = rootPushURL() + QStringLiteral("/token");
    logRequest(QStringLiteral("POST"), url);

    const QJsonObject body { { QStringLiteral("token"), token }, { QStringLiteral("user_id"), userId },
        { QStringLiteral("push_type"), description(pushType) }, { QStringLiteral("device_id"), deviceId } };

    // Sent past the common request path on purpose: that path decorates every request with the
    // install's search token and, when the push service shares the service's origin, the user's
    // token. The push service gets its registration body and nothing more.
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = QUrl(url, QUrl::StrictMode);
    request.headers = { { "Accept", "application/json" }, { "Content-Type", "application/json" } };
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.responseMode = platform::HttpRequest::ResponseMode::Json;

    auto completion = std::make_shared<std::function<void(Result)>>(std::move(completionHandler));
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        platform::dispatchMain([completion] {
            if (*completion)
                (*completion)(Result::error(platform::Error(platform::UrlError::domain, platform::UrlError::badUrl)));
        });
        return;
    }
    platform::HttpTransport::shared().send(std::move(request), [completion](const platform::HttpResponse& response) {
        if (!*completion)
            return;
        const bool answered = response.statusCode >= 200 && response.statusCode < 300;
        if (answered && response.errorCode == platform::UrlError::cannotParseResponse) {
            (*completion)(Result::error(couldNotParseError()));
            return;
        }
        if (!response.succeeded()) {
            QVariantMap userInfo;
            if (!response.errorText.isEmpty())
                userInfo.insert(QStringLiteral("localizedDescription"), response.errorText);
            (*completion)(Result::error(platform::Error(platform::UrlError::domain, response.errorCode, userInfo)));
            return;
        }
        if (!answered) {
            (*completion)(Result::error(httpStatusError(response.statusCode, response.json)));
            return;
        }
        const QJsonValue success = response.json.toObject().value(kSuccessKey);
        if (!response.json.isObject() || !success.isString()) {
            (*completion)(Result::error(couldNotParseError(response.json)));
            return;
        }
        (*completion)(Result::success(success.toString() == QLatin1String("true")));
    });
}
