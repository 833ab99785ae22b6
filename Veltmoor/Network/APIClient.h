#pragma once

#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "platform/core/Error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class User;

// Every call to the service. One class, reached through sharedClient(); each group of endpoints lives in
// its own source file (APIClient<Group>.cpp) and declares its operations in its section below.
class APIClient
{
public:
    using RequestHandle = NetworkAPI::RequestHandle;
    using SuccessClosure = std::function<void()>;
    using DictionaryClosure = std::function<void(const QJsonObject&)>;
    using ArrayClosure = std::function<void(const QJsonArray&)>;
    using ErrorClosure = std::function<void(const platform::Error&)>;

    // The callbacks of a verb; any of the first three may be left out.
    struct ResponseClosures
    {
        SuccessClosure successClosure;
        DictionaryClosure dictionaryClosure;
        ArrayClosure arrayClosure;
        ErrorClosure errorClosure;
    };

    static APIClient& sharedClient();

    // ---- Core: settings, verbs and the response envelope (APIClient.cpp) ----

    // The service's base URL without a trailing "/": the one set last, else the preference "APIRootURL",
    // else the production service.
    static QString rootURL();
    static void setRootURL(const QString& url);
    // The push-registration service's base URL (preference "APIRootPushURL" unless set).
    static QString rootPushURL();
    static void setRootPushURL(const QString& url);

    static inline const QString kSuccessKey = QStringLiteral("success");

    // "CouldNotParseResponseError" 90001, with the answer under "response" when there was one.
    static platform::Error couldNotParseError(const QJsonValue& answer = QJsonValue(QJsonValue::Undefined));

    // A URL of the service's own origin (scheme, host and port of rootURL(), below its path) comes back
    // unchanged; anything else is taken as a path below rootURL().
    static QString addRootURL(const QString& path);
    // Whether `url` is on the service's own origin: only such requests carry the user's token.
    static bool isRootOrigin(const QUrl& url);
    // The debug line "--> [VERB] url", credentials masked.
    static void logRequest(const QString& verb, const QString& url);

    // The verbs: the path is put below the root URL, the answer judged by parseResponse with its HTTP
    // status. A transport failure reaches errorClosure unchanged (-999 for a cancelled request).
    static RequestHandle getRequest(const QString& urlString, ResponseClosures closures);
    static RequestHandle postRequest(
        const QJsonObject& parameters, const QString& urlString, ResponseClosures closures);
    static RequestHandle patchRequest(
        const std::optional<QJsonObject>& parameters, const QString& urlString, ResponseClosures closures);
    static RequestHandle deleteRequest(const QString& urlString, ResponseClosures closures);

    // The envelope: an object goes through parseSuccessOrErrorResponse, a list to arrayClosure, anything
    // else is the parse error.
    static void parseResponse(const QJsonValue& answer, const ResponseClosures& closures);
    // As parseResponse, for an answer that came with a non-2xx status: what would have been handed on as
    // data (or accepted without a callback) is instead an error with the status as its code and the
    // server's "error" text as its message. Error envelopes keep their own errors.
    static void parseResponse(const QJsonValue& answer, int statusCode, const ResponseClosures& closures);
    static void parseSuccessOrErrorResponse(const QJsonValue& answer, const DictionaryClosure& dictionaryClosure,
        const SuccessClosure& successClosure, const ErrorClosure& errorClosure);
    static void parseArrayOrErrorResponse(
        const QJsonValue& answer, const ArrayClosure& arrayClosure, const ErrorClosure& errorClosure);
    static void parseDictionaryOrErrorResponse(
        const QJsonValue& answer, const DictionaryClosure& dictionaryClosure, const ErrorClosure& errorClosure);
    // The server error of an object whose "status" is a decimal text and whose "error" is a text.
    static std::optional<platform::Error> errorFromDict(const QJsonObject& dictionary);
    // The error for an answer with a non-2xx status that is no error envelope.
    static platform::Error httpStatusError(int statusCode, const QJsonValue& answer);

    // ---- People: the signed-in user's record and picture address (APIClientUser.cpp) ----

    // POST "/api/user/show" without a body: the caller's own record.
    void requestGetUserState(std::function<void(APIResponse<std::shared_ptr<User>>)> completion);
    // GET "/api/users/<id>/image_url": the address of the user's picture.
    void fetchUserImageURL(const QString& userId, std::function<void(APIResponse<QString>)> completion);

private:
    APIClient() = default;
    static RequestHandle sendVerb(platform::HttpMethod method, const QString& verb,
        const std::optional<QJsonObject>& parameters, const QString& urlString, ResponseClosures closures);
};

// The kinds of failure the client declares.
enum class APIClientError { reachability, parse, badURL, outOfBoundaries, internal, denied, expired };
