/*
 * Sends JSON requests below a configurable root URL and sorts each answer into one callback:
 * success, dictionary, list or error. A verb goes through sendVerb, which completes the URL, logs
 * it and hands it to NetworkAPI; the answer then returns through the parseResponse pair, and a
 * transport failure goes straight to the error callback. The parse methods run their callbacks
 * before returning, so inner lambdas may hold references to locals. The two root URLs are the
 * state shared by the whole process, filled from preferences on first use unless a setter ran
 * before.
 */
#include "Veltmoor/Network/APIClient.h"

#include "platform/core/Text.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/SecretMasking.h"

#include <QJsonValue>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

const QString kRootURLPreference = QStringLiteral("APIRootURL");
const QString kRootPushURLPreference = QStringLiteral("APIRootPushURL");
const QString kDefaultRootURL = QStringLiteral("https://api.veltmoor.example");
const QString kDefaultRootPushURL = QStringLiteral("https://push.veltmoor.example");

std::optional<QString> g_rootURL;
std::optional<QString> g_rootPushURL;

QString withoutTrailingSlash(QString url)
{
    // The loop removes repeated slashes too, since paths are appended with a leading "/" of their
    // own: a root ending in "//" would otherwise give "///tags" for "/tags".
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString setting(std::optional<QString>& value, const QString& preference, const QString& fallback)
{
    // The preference is read once and then kept, so a later change to it has no effect while the
    // value is held. A stored text of blanks counts as not set and gives the fallback.
    if (!value) {
        const std::optional<QString> stored = platform::PreferenceStore::standard().stringValue(preference);
        value = withoutTrailingSlash(stored && !stored->trimmed().isEmpty() ? stored->trimmed() : fallback);
    }
    return *value;
}

bool isAbsoluteWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

int portOf(const QUrl& url)
{
    // Fills in the scheme's default port, so an https address without a port equals the same one
    // with ":443". Callers check the scheme first, which leaves http as the other case.
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

APIClient& APIClient::sharedClient()
{
    static APIClient client;
    return client;
}

QString APIClient::rootURL()
{
    return setting(g_rootURL, kRootURLPreference, kDefaultRootURL);
}

void APIClient::setRootURL(const QString& url)
{
    // Changes the value in memory for this run; the stored preference is left as it was.
    g_rootURL = withoutTrailingSlash(url.trimmed());
}

QString APIClient::rootPushURL()
{
    return setting(g_rootPushURL, kRootPushURLPreference, kDefaultRootPushURL);
}

void APIClient::setRootPushURL(const QString& url)
{
    g_rootPushURL = withoutTrailingSlash(url.trimmed());
}

platform::Error APIClient::couldNotParseError(const QJsonValue& answer)
{
    QVariantMap userInfo;
    // An undefined answer leaves the key out, while a JSON null still counts as an answer and is
    // recorded under it.
    if (!answer.isUndefined())
        userInfo.insert(QStringLiteral("response"), answer.toVariant());
    return platform::Error(Constants::ErrorDomains::CouldNotParseError,
        Constants::ErrorCodes(Constants::ErrorCodes::couldNotParseError).rawValue(), userInfo);
}

bool APIClient::isRootOrigin(const QUrl& url)
{
    const QUrl root(rootURL());
    // The root is checked as well, so a setting that is no absolute web address matches nothing.
    if (!isAbsoluteWebURL(url) || !isAbsoluteWebURL(root))
        return false;
    if (url.scheme().compare(root.scheme(), Qt::CaseInsensitive) != 0
        || url.host().compare(root.host(), Qt::CaseInsensitive) != 0 || portOf(url) != portOf(root))
        return false;
    // A root with a path of its own ("https://host/api") owns only what lies below that path.
    const QString rootPath = withoutTrailingSlash(root.path());
    if (rootPath.isEmpty())
        return true;
    const QString path = url.path();
    // The added "/" keeps the match on whole segments: with a root path of "/api", both "/api" and
    // "/api/tags" belong to it but "/apiary" does not.
    return path == rootPath || path.startsWith(rootPath + QLatin1Char('/'));
}

QString APIClient::addRootURL(const QString& path)
{
    // A plain path such as "/tags" is relative, so isRootOrigin refuses it and the root is put in
    // front. No separator is inserted, so the path has to bring its leading "/". An absolute
    // address of another origin is appended as text as well, not requested as it stands.
    const QUrl url(path, QUrl::StrictMode);
    if (isRootOrigin(url))
        return path;
    return rootURL() + path;
}

void APIClient::logRequest(const QString& verb, const QString& url)
{
    DebugManager::debug(QStringLiteral("--> [%1] %2").arg(verb, NetworkAPI::loggableURL(url)));
}

APIClient::RequestHandle APIClient::sendVerb(platform::HttpMethod method, const QString& verb,
    const std::optional<QJsonObject>& parameters, const QString& urlString, ResponseClosures closures)
{
    const QString url = addRootURL(urlString);
    logRequest(verb, url);
    // Both callbacks need the closures and may run long after this call returns, so they share
    // ownership of one constant copy.
    auto shared = std::make_shared<const ResponseClosures>(std::move(closures));
    return NetworkAPI::sharedAPI().makeRequest(
        method, url, parameters, std::nullopt, false,
        [shared](const NetworkAPI::Response& response) { parseResponse(response.value, response.statusCode, *shared); },
        [shared](const NetworkAPI::ErrorResponse& failure) {
            if (shared->errorClosure)
                shared->errorClosure(failure.Error);
        });
}

APIClient::RequestHandle APIClient::getRequest(const QString& urlString, ResponseClosures closures)
{
    return sendVerb(platform::HttpMethod::Get, QStringLiteral("GET"), std::nullopt, urlString, std::move(closures));
}

APIClient::RequestHandle APIClient::postRequest(
    const QJsonObject& parameters, const QString& urlString, ResponseClosures closures)
{
    return sendVerb(platform::HttpMethod::Post, QStringLiteral("POST"), parameters, urlString, std::move(closures));
}

APIClient::RequestHandle APIClient::patchRequest(
    const std::optional<QJsonObject>& parameters, const QString& urlString, ResponseClosures closures)
{
    return sendVerb(platform::HttpMethod::Patch, QStringLiteral("PATCH"), parameters, urlString, std::move(closures));
}

APIClient::RequestHandle APIClient::deleteRequest(const QString& urlString, ResponseClosures closures)
{
    return sendVerb(
        platform::HttpMethod::Delete, QStringLiteral("DELETE"), std::nullopt, urlString, std::move(closures));
}

void APIClient::parseResponse(const QJsonValue& answer, const ResponseClosures& closures)
{
    if (answer.isObject())
        parseSuccessOrErrorResponse(answer, closures.dictionaryClosure, closures.successClosure, closures.errorClosure);
    else if (answer.isArray())
        parseArrayOrErrorResponse(answer, closures.arrayClosure, closures.errorClosure);
    else if (closures.errorClosure)
        closures.errorClosure(couldNotParseError(answer));
}

void APIClient::parseResponse(const QJsonValue& answer, int statusCode, const ResponseClosures& closures)
{
    if (statusCode >= 200 && statusCode < 300) {
        parseResponse(answer, closures);
        return;
    }
    // A failure status: whatever the envelope would accept is refused, and the caller hears of it even
    // when it gave no callback for that kind of answer.
    const platform::Error statusError = httpStatusError(statusCode, answer);
    // Runs the normal parsing with closures that turn each kind of acceptance into statusError.
    // With status 404, {"id": 7} would pass as a dictionary and is reported as 404; {"status":
    // "422", "error": "Taken"} reaches errorClosure directly and keeps 422.
    bool errorReported = false;
    auto reportError = [&](const platform::Error& error) {
        errorReported = true;
        if (closures.errorClosure)
            closures.errorClosure(error);
    };
    ResponseClosures refusing;
    refusing.successClosure = [&] { reportError(statusError); };
    refusing.dictionaryClosure = [&](const QJsonObject&) { reportError(statusError); };
    refusing.arrayClosure = [&](const QJsonArray&) { reportError(statusError); };
    refusing.errorClosure = reportError;
    parseResponse(answer, refusing);
    if (!errorReported)
        reportError(statusError);
}

platform::Error APIClient::httpStatusError(int statusCode, const QJsonValue& answer)
{
    // toObject() gives an empty object for a list or a bare value, so those fall through to the
    // fixed message.
    const QJsonValue message = answer.toObject().value(QStringLiteral("error"));
    return makeViewModelError(statusCode, message.isString() ? message.toString() : QStringLiteral("Request failed"));
}

void APIClient::parseArrayOrErrorResponse(
    const QJsonValue& answer, const ArrayClosure& arrayClosure, const ErrorClosure& errorClosure)
{
    if (answer.isArray()) {
        if (arrayClosure)
            arrayClosure(answer.toArray());
    } else if (errorClosure) {
        errorClosure(couldNotParseError(answer));
    }
}

void APIClient::parseDictionaryOrErrorResponse(
    const QJsonValue& answer, const DictionaryClosure& dictionaryClosure, const ErrorClosure& errorClosure)
{
    if (!answer.isObject()) {
        if (errorClosure)
            errorClosure(couldNotParseError(answer));
        return;
    }
    const QJsonObject dictionary = answer.toObject();
    // The envelope is looked for before the dictionary is handed on, so a server error sent with a
    // 2xx status still ends in errorClosure.
    if (const std::optional<platform::Error> error = errorFromDict(dictionary)) {
        if (errorClosure)
            errorClosure(*error);
        return;
    }
    if (dictionaryClosure)
        dictionaryClosure(dictionary);
}

std::optional<platform::Error> APIClient::errorFromDict(const QJsonObject& dictionary)
{
    const QJsonValue status = dictionary.value(QStringLiteral("status"));
    const QJsonValue message = dictionary.value(QStringLiteral("error"));
    // Both must be texts: {"status": "404", "error": "Gone"} is an error, while a numeric 404
    // leaves the object to be treated as data.
    if (!status.isString() || !message.isString())
        return std::nullopt;

    const std::optional<qint64> parsed = platform::text::parseWholeNumber(status.toString());
    if (!parsed)
        return std::nullopt;
    const qlonglong code = *parsed;
    // Error codes are int, so a status outside that range is held at its limit: "3000000000"
    // becomes 2147483647 instead of wrapping to a negative code.
    const int clamped = int(std::clamp<qlonglong>(code, INT_MIN, INT_MAX));
    return makeViewModelError(clamped, message.toString());
}

void APIClient::parseSuccessOrErrorResponse(const QJsonValue& answer, const DictionaryClosure& dictionaryClosure,
    const SuccessClosure& successClosure, const ErrorClosure& errorClosure)
{
    parseDictionaryOrErrorResponse(
        answer,
        [&](const QJsonObject& dictionary) {
            const QJsonValue success = dictionary.value(kSuccessKey);
            // A missing "success", or one that is not a boolean (the text "true", say), makes the
            // object plain data, passed on whole. If the caller takes no dictionary, that is an
            // error with code -1.
            if (!success.isBool()) {
                if (dictionaryClosure)
                    dictionaryClosure(dictionary);
                else if (errorClosure)
                    errorClosure(makeViewModelError(-1, QStringLiteral("Unknown error")));
                return;
            }
            if (!success.toBool()) {
                if (errorClosure)
                    errorClosure(makeViewModelError(100, QStringLiteral("Request failed")));
                return;
            }
            // successClosure takes precedence and receives no data. With a dictionaryClosure
            // alone, {"success": true, "id": 7} arrives as {"id": 7}.
            if (successClosure) {
                successClosure();
            } else if (dictionaryClosure) {
                QJsonObject rest = dictionary;
                rest.remove(kSuccessKey);
                dictionaryClosure(rest);
            }
        },
        errorClosure);
}

std::optional<QString> APIClient::refusalReason(const platform::Error& error)
{
    // Codes 401 to 404 and 406 to 499 pass. The 100 and -1 made by parseSuccessOrErrorResponse
    // fall outside, so they give no reason.
    if (error.domain != ViewModelError::domain || error.code < 400 || error.code > 499 || error.code == 400
        || error.code == 405)
        return std::nullopt;
    const QVariant message = error.userInfo.value(ViewModelError::messageKey);
    if (message.typeId() != QMetaType::QString)
        return std::nullopt;
    // Whitespace is collapsed before the comparison, so a placeholder with stray blanks or line
    // breaks is still recognised.
    const QString reason = message.toString().simplified();
    if (reason.isEmpty() || reason == QLatin1String("Request failed") || reason == QLatin1String("Unknown error"))
        return std::nullopt;
    return reason;
}

bool APIClient::isServiceUnavailable(const platform::Error& error)
{
    return error.domain == ViewModelError::domain && error.code >= 500 && error.code <= 599;
}

std::optional<platform::Error> APIClient::failureOfAnsweredRequest(const NetworkAPI::Response& response)
{
    if (response.isHttpSuccess())
        return std::nullopt;
    // The body's own error goes before the HTTP status: an answer with status 500 whose envelope
    // says "422" is reported as 422.
    if (std::optional<platform::Error> error = errorFromDict(response.value.toObject()))
        return error;
    return httpStatusError(response.statusCode, response.value);
}

QString APIClient::queryValue(const QString& text)
{
    // Built on the first call and reused. Characters outside this list are encoded even where a
    // URL would allow them, "~" for instance.
    static const platform::text::AllowedCharacters allowed = platform::text::AllowedCharacters::custom(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-_@"));
    // A text that cannot be encoded becomes an empty value, so the caller gets no sign of the
    // failure.
    return platform::text::percentEncode(text, allowed).value_or(QString());
}
