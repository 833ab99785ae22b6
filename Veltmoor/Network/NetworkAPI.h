#pragma once

#include "platform/core/Error.h"
#include "platform/net/HttpTransport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The one road between the app and its JSON service. Ordinary requests carry the JSON headers, the
// signed-in user's token (only to the service's own origin), the install's search token and the app
// version as query items; every answer leaves a breadcrumb and every failure an analytics event, with
// credentials masked. Handlers run on the main thread, after the call has returned, exactly once.
class NetworkAPI
{
public:
    using RequestHandle = std::shared_ptr<platform::HttpRequestHandle>;

    // The failure handed to error handlers. Content stays empty: failures carry no answer.
    struct ErrorResponse
    {
        platform::Error Error;
        std::optional<QJsonValue> Content;
    };

    // A decoded answer. The HTTP status is handed up unjudged: the client's verbs apply their rule to
    // it, and operations that read the answer themselves may ignore it.
    struct Response
    {
        // The decoded JSON; undefined for a failed upload, and for an answer the request's body reader took.
        QJsonValue value = QJsonValue(QJsonValue::Undefined);
        QByteArray data; // the body bytes, with returnDataDirectly
        int statusCode = 0; // 0 when no answer came
        // The answer's "Retry-After" header as it came (seconds, or an HTTP date); empty without one.
        QByteArray retryAfter;
        // The transport's error when the upload got no usable answer (ordinary requests report failures
        // through their error handler instead).
        std::optional<platform::Error> failure;
        bool isHttpSuccess() const { return statusCode >= 200 && statusCode < 300; }
    };

    using SuccessHandler = std::function<void(const Response&)>;
    using ErrorHandler = std::function<void(const ErrorResponse&)>;
    // Offered a successful answer's bytes before they are decoded; when it takes them (gives true), the
    // success handler gets an undefined value.
    using BodyReader = std::function<bool(const QByteArray& body)>;

    // Seconds without data before a request fails with -1001.
    static constexpr int timoutInterval = 30;

    static NetworkAPI& sharedAPI();

    // The version query text: "major_version=5&minor_version=2&maintenance_version=1" (values as they
    // are, empty unless the app version has three components). Worked out on first read; a set value
    // replaces it.
    QString versionURLComponent();
    void setVersionURLComponent(const QString& component);

    // An ordinary request: `parameters` become the JSON body whatever the method; additional headers
    // replace standard ones of the same name. `bodyReader`, when given, may read a successful answer
    // itself.
    RequestHandle makeRequest(platform::HttpMethod method, const QString& URLString,
        const std::optional<QJsonObject>& parameters = std::nullopt,
        const std::optional<QMap<QString, QString>>& additionalHeadersParam = std::nullopt,
        bool returnDataDirectly = false, SuccessHandler successHandler = {}, ErrorHandler errorHandler = {},
        BodyReader bodyReader = {});

    // The multipart upload: only the token header, the URL as given. The picture (when both it and its
    // form name are given) goes first, then every text field in order, an empty one (null or not) as an
    // empty part: a field is left out only by not passing it, since a dropped field keeps the service's
    // old value while the caller believes it sent the new one. A URL that cannot carry the form gives
    // errorResponse "UploadRequestFailed" (90002); any other failure ends in successHandler with an
    // undefined value.
    void makeUploadRequest(platform::HttpMethod method, const QString& URLString,
        const std::optional<QList<QPair<QString, QString>>>& parametersParam,
        const std::optional<QByteArray>& imageData, const std::optional<QString>& fileKeyPath,
        SuccessHandler successHandler, ErrorHandler errorResponse);

    // The URL with the search token and version items appended ("?" or "&" by whether it holds "?").
    QString decoratedURL(const QString& URLString);
    // The URL as logs may show it: credentials masked, and the e-mail addresses of its "email" and
    // "contact_email" query items too.
    static QString loggableURL(const QString& url);
    // The headers an ordinary request to `url` carries.
    QMap<QString, QString> requestHeaders(const QString& url) const;

    // The install's search token: made on first need, kept for good under "alternateToken".
    static QString searchToken();

    // Tests shorten the idle time-out (milliseconds; 0 restores the default).
    static void setTimeoutIntervalForTesting(int milliseconds);

private:
    NetworkAPI() = default;

    std::optional<QString> authorizationToken() const;
    QString addSearchTokenToUrlString(const QString& url) const;
    QString addVersionToURL(const QString& url);
    int timeoutMs() const;

    platform::HttpTransport& m_httpClientManager = platform::HttpTransport::shared();
    std::optional<QString> m_versionURLComponent;
};

// The cancellation code screens compare against to ignore requests they cancelled themselves.
class NetworkError
{
public:
    enum Value { cancelled };

    constexpr NetworkError(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    QString rawValue() const { return QStringLiteral("cancelled"); }
    static std::optional<NetworkError> fromRawValue(const QString& raw)
    {
        return raw == QLatin1String("cancelled") ? std::optional<NetworkError>(cancelled) : std::nullopt;
    }
    constexpr int code() const { return -999; }
    static QList<NetworkError> errors() { return { cancelled }; }

private:
    Value m_value;
};

// A body and its text, for callers that want both.
struct ResponseWithDataAndText
{
    std::optional<QByteArray> data;
    QString text;
};
