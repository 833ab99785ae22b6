#include "Veltmoor/Network/NetworkAPI.h"

#include <QRegularExpression>

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/RequestErrorLog.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Text.h"
#include "platform/net/UrlError.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/SecretMasking.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QUrl>

using platform::HttpRequest;
using platform::HttpResponse;
namespace masking = platform::services;

namespace {

int g_testTimeoutMs = 0;

// What the record keeps of a successful answer: its method, status, size and how long it took.
// The answer itself is neither walked nor copied: masking and writing out a results page cost
// more than fetching it, and a summary holds no secret to mask.
QString answerSummary(platform::HttpMethod method, const HttpResponse& response, qint64 elapsedMs)
{
    return QStringLiteral("%1 %2, %3 bytes in %4 ms")
        .arg(QString::fromLatin1(platform::httpMethodName(method)))
        .arg(response.statusCode)
        .arg(response.body.size())
        .arg(elapsedMs);
}

platform::Error errorFromResponse(const HttpResponse& response)
{
    QVariantMap userInfo;
    if (!response.errorText.isEmpty())
        userInfo.insert(QStringLiteral("localizedDescription"), masking::maskSecretsInText(response.errorText));
    return platform::Error(platform::UrlError::domain, response.errorCode, userInfo);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    auto port = [](const QUrl& url) {
        return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

// An answer that a redirect fetched from another origin is not the service's answer.
HttpResponse refuseForeignAnswer(const HttpResponse& response, const QUrl& requested)
{
    if (!response.succeeded() || response.url.isEmpty() || sameOrigin(response.url, requested))
        return response;
    HttpResponse refused;
    refused.errorCode = platform::UrlError::badServerResponse;
    refused.errorText = QStringLiteral("The answer came from another origin.");
    refused.statusCode = response.statusCode;
    refused.url = response.url;
    return refused;
}

void setHeader(QMap<QString, QString>& headers, const QString& name, const QString& value)
{
    // Header names do not depend on case: a replacement must not leave the old spelling behind.
    for (auto it = headers.begin(); it != headers.end();) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            it = headers.erase(it);
        else
            ++it;
    }
    headers.insert(name, value);
}

platform::HttpHeaders toHttpHeaders(const QMap<QString, QString>& headers)
{
    platform::HttpHeaders result;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        result.append({ it.key().toUtf8(), it.value().toUtf8() });
    return result;
}

} // namespace

NetworkAPI& NetworkAPI::sharedAPI()
{
    static NetworkAPI* api = new NetworkAPI;
    return *api;
}

void NetworkAPI::setTimeoutIntervalForTesting(int milliseconds)
{
    g_testTimeoutMs = milliseconds > 0 ? milliseconds : 0;
}

int NetworkAPI::timeoutMs() const
{
    return g_testTimeoutMs > 0 ? g_testTimeoutMs : timoutInterval * 1000;
}

QString NetworkAPI::versionURLComponent()
{
    if (!m_versionURLComponent) {
        DeviceManager& device = DeviceManager::sharedInstance();
        m_versionURLComponent = QStringLiteral("major_version=") + device.majorVersion()
            + QStringLiteral("&minor_version=") + device.minorVersion() + QStringLiteral("&maintenance_version=")
            + device.maintenanceVersion();
    }
    return *m_versionURLComponent;
}

void NetworkAPI::setVersionURLComponent(const QString& component)
{
    m_versionURLComponent = component;
}

QString NetworkAPI::searchToken()
{
    platform::PreferenceStore& preferences = platform::PreferenceStore::standard();
    const std::optional<QString> stored = preferences.stringValue(Constants::UserDefaultsKey::tokenKey);
    if (stored && !stored->isEmpty())
        return *stored;
    const QString token = platform::text::uuidString();
    preferences.setString(Constants::UserDefaultsKey::tokenKey, token);
    return token;
}

std::optional<QString> NetworkAPI::authorizationToken() const
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user)
        return std::nullopt;
    return user->authToken();
}

QString NetworkAPI::addSearchTokenToUrlString(const QString& url) const
{
    const QString token = platform::text::percentEncode(searchToken(), platform::text::AllowedCharacters::unreserved())
                              .value_or(QString());
    return url + (url.contains(QLatin1Char('?')) ? QStringLiteral("&search_token=") : QStringLiteral("?search_token="))
        + token;
}

QString NetworkAPI::addVersionToURL(const QString& url)
{
    return url + (url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) + versionURLComponent();
}

QString NetworkAPI::decoratedURL(const QString& URLString)
{
    return addVersionToURL(addSearchTokenToUrlString(URLString));
}

QMap<QString, QString> NetworkAPI::requestHeaders(const QString& url) const
{
    QMap<QString, QString> headers {
        { QStringLiteral("Accept"), QStringLiteral("application/json") },
        { QStringLiteral("Content-Type"), QStringLiteral("application/json") },
    };
    // The token only ever goes to the service itself, never to a host a URL happens to name.
    if (APIClient::isRootOrigin(QUrl(url))) {
        if (const std::optional<QString> token = authorizationToken())
            headers.insert(QStringLiteral("authorization"), *token);
    }
    return headers;
}

NetworkAPI::RequestHandle NetworkAPI::makeRequest(platform::HttpMethod method, const QString& URLString,
    const std::optional<QJsonObject>& parameters, const std::optional<QMap<QString, QString>>& additionalHeadersParam,
    bool returnDataDirectly, SuccessHandler successHandler, ErrorHandler errorHandler, BodyReader bodyReader)
{
    const QString url = decoratedURL(URLString);
    QMap<QString, QString> headers = requestHeaders(url);
    if (additionalHeadersParam) {
        for (auto it = additionalHeadersParam->begin(); it != additionalHeadersParam->end(); ++it)
            setHeader(headers, it.key(), it.value());
    }

    HttpRequest request;
    request.method = method;
    request.url = QUrl(url);
    request.headers = toHttpHeaders(headers);
    if (parameters)
        request.body = QJsonDocument(*parameters).toJson(QJsonDocument::Compact);
    else if (method == platform::HttpMethod::Post || method == platform::HttpMethod::Put
        || method == platform::HttpMethod::Patch)
        // Announced as empty (length 0): without a length, a server may wait for a body to the end of
        // the connection.
        request.body = QByteArray();
    request.timeoutMs = timeoutMs();
    request.responseMode = HttpRequest::ResponseMode::Json;
    request.successBodyReader = std::move(bodyReader);

    const QString logURL = loggableURL(url);
    QElapsedTimer sent;
    sent.start();

    const QUrl requestedURL = request.url;
    return m_httpClientManager.send(std::move(request),
        [logURL, method, parameters, sent, returnDataDirectly, requestedURL, successHandler = std::move(successHandler),
            errorHandler = std::move(errorHandler)](const HttpResponse& received) {
            const HttpResponse response = refuseForeignAnswer(received, requestedURL);
            auto& crashReporter = masking::CrashReporter::shared();
            if (!response.succeeded()) {
                // Only a failure records the parameters, so only a failure pays for masking them.
                std::optional<QJsonObject> logParameters;
                if (parameters)
                    logParameters = masking::maskSecrets(*parameters);
                const platform::Error error = errorFromResponse(response);
                crashReporter.leaveBreadcrumb(
                    QStringLiteral("Receiving FAILED server response from request url %1, error: %2")
                        .arg(logURL, masking::maskSecretsInText(error.description())));
                const QVariantMap attributes = utils::logInfoForRequestError(logURL, logParameters, error);
                masking::Analytics::shared().logEvent(error.code == platform::UrlError::timedOut
                        ? Constants::LogKeys::RequestTimedOut
                        : Constants::LogKeys::GeneralRequestError,
                    attributes);
                if (errorHandler)
                    errorHandler(ErrorResponse { error, std::nullopt });
                return;
            }
            crashReporter.leaveBreadcrumb(
                QStringLiteral("Receiving SUCCESSFUL server response from request url %1, response: %2")
                    .arg(logURL, answerSummary(method, response, sent.elapsed())));
            if (successHandler) {
                Response answer;
                answer.value = response.json;
                answer.statusCode = response.statusCode;
                answer.retryAfter = response.header("retry-after");
                if (returnDataDirectly)
                    answer.data = response.body;
                successHandler(answer);
            }
        });
}

void NetworkAPI::makeUploadRequest(platform::HttpMethod method, const QString& URLString,
    const std::optional<QList<QPair<QString, QString>>>& parametersParam, const std::optional<QByteArray>& imageData,
    const std::optional<QString>& fileKeyPath, SuccessHandler successHandler, ErrorHandler errorResponse)
{
    const QUrl url(URLString);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        platform::dispatchMain([errorResponse = std::move(errorResponse)] {
            if (errorResponse)
                errorResponse(
                    ErrorResponse { platform::Error(Constants::ErrorDomains::UploadRequestFailed,
                                        Constants::ErrorCodes(Constants::ErrorCodes::uploadRequestFailed).rawValue()),
                        std::nullopt });
        });
        return;
    }

    platform::MultipartForm form;
    if (imageData && fileKeyPath)
        form.file = platform::MultipartForm::File { *fileKeyPath, *fileKeyPath, "image/jpeg", *imageData };
    // Every field given goes, an empty text as an empty part: whether a QString is null or merely
    // empty says nothing about whether the caller meant to send it.
    if (parametersParam)
        form.fields = *parametersParam;

    HttpRequest request;
    request.method = method;
    request.url = url;
    if (APIClient::isRootOrigin(url)) {
        if (const std::optional<QString> token = authorizationToken())
            request.headers.append({ "authorization", token->toUtf8() });
    }
    request.multipart = std::move(form);
    request.timeoutMs = timeoutMs();
    request.responseMode = HttpRequest::ResponseMode::Json;

    m_httpClientManager.send(
        std::move(request), [url, successHandler = std::move(successHandler)](const HttpResponse& received) {
            if (!successHandler)
                return;
            const HttpResponse response = refuseForeignAnswer(received, url);
            Response answer;
            answer.statusCode = response.statusCode;
            if (response.succeeded())
                answer.value = response.json;
            else
                answer.failure = errorFromResponse(response);
            successHandler(answer);
        });
}

QString NetworkAPI::loggableURL(const QString& url)
{
    QString masked = masking::maskSecretsInUrl(url);
    // Addresses, names and the words of a mail are personal: the value of such an item, up to the next
    // item. (The mail of tagged items carries its title as "label" and its message as "comments".)
    static const QRegularExpression personalItem(
        QStringLiteral(R"re(([?&](?:contact_email|email|first_name|last_name|label|comments)=)([^&#]*))re"),
        QRegularExpression::CaseInsensitiveOption);
    if (!masked.contains(u'?'))
        return masked;
    masked.replace(personalItem, QStringLiteral("\\1") + masking::maskPlaceholder);
    return masked;
}
