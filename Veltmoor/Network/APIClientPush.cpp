#include "Veltmoor/Network/APIClient.h"

#include "Veltmoor/App/PushNotificationType.h"
#include "Veltmoor/Network/NetworkAPI.h"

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

    // Past the common request path, whose query items (the install's search token, the version) are
    // the service's business, not the push service's. The headers are the common ones: the user's token
    // goes along when the push service shares the service's origin, and it is what tells that service
    // whose device this is (the body's "user_id" is only the app's note of it); never to another origin.
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = QUrl(url, QUrl::StrictMode);
    const QMap<QString, QString> headers = NetworkAPI::sharedAPI().requestHeaders(url);
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.headers.append({ it.key().toUtf8(), it.value().toUtf8() });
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
