#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace platform {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

// "GET", "POST", ...
QByteArray httpMethodName(HttpMethod method);

// An answer's body read as one JSON value of any kind (an object, a list, a bare text, number,
// true/false or null); nothing when it is not JSON.
std::optional<QJsonValue> decodeJsonAnswer(const QByteArray& body);

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A multipart/form-data body: the file part (when there is one) goes first, then every text
// field in the order given, an empty (or null) text as a part with an empty body.
struct MultipartForm
{
    struct File
    {
        QString name;
        QString fileName;
        QByteArray mimeType = "image/jpeg";
        QByteArray data;
    };

    std::optional<File> file;
    QList<QPair<QString, QString>> fields;
};

struct HttpRequest
{
    enum class ResponseMode {
        Data, // the body bytes as they came
        Json, // the body must also decode as one JSON value (a bare text, number or null included)
    };
    enum class Priority { Normal, High, Low };

    static constexpr int defaultTimeoutMs = 30000;

    HttpMethod method = HttpMethod::Get;
    QUrl url;
    HttpHeaders headers;
    // Sent whatever the method, GET included (JSON is serialised by the caller).
    std::optional<QByteArray> body;
    // When set, replaces `body`; the transport writes the multipart content type and boundary.
    std::optional<MultipartForm> multipart;
    // Longest wait without any bytes moving before the request fails with UrlError::timedOut.
    int timeoutMs = defaultTimeoutMs;
    ResponseMode responseMode = ResponseMode::Data;
    Priority priority = Priority::Normal;
    // With ResponseMode::Json, for a caller that can read its answer straight from the bytes: a body
    // with a success status (2xx) is first offered to it, on the main thread, before the completion.
    // When it takes the body (gives true), the body is not decoded and `json` stays undefined;
    // otherwise (and for any other status) the body is decoded as usual.
    std::function<bool(const QByteArray& body)> successBodyReader;
};

// What a finished request hands up. The HTTP status and body are passed on unjudged:
// errorCode is about the transport only (0 also for a 404 or a 500 answer).
struct HttpResponse
{
    int errorCode = 0; // a UrlError code
    QString errorText;
    int statusCode = 0; // 0 when no answer came
    HttpHeaders headers;
    QByteArray body;
    QJsonValue json; // the decoded body, with ResponseMode::Json
    bool bodyTakenByReader = false; // the request's successBodyReader took the body: `json` is undefined
    QUrl url; // where the answer came from, after redirects

    bool succeeded() const { return errorCode == 0; }
    // The first header of that name, compared without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

// The caller's hold on one request. Dropping it does not stop the request, which still runs
// to its end and calls its completion.
class HttpRequestHandle
{
public:
    // Ends the request; its completion then runs once, later, with UrlError::cancelled.
    // Without effect once the request has finished.
    void cancel();
    // Ends the request and never calls its completion.
    void cancelWithoutCompletion();

    bool isFinished() const;
    bool isCancelled() const;
    QUrl url() const;

    struct State;
    explicit HttpRequestHandle(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> m_state;
};

// Sends HTTP requests through one Qt network session. Start requests on any thread; the
// network work and every completion run on the main thread, and a completion never runs
// before send() has returned. Certificates are always verified. Destroying a transport ends
// its requests without calling their completions.
class HttpTransport
{
public:
    HttpTransport();
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // The process's session (created on first use, on the main thread's side).
    static HttpTransport& shared();

    std::shared_ptr<HttpRequestHandle> send(HttpRequest request, HttpCompletion completion);

private:
    QPointer<QNetworkAccessManager> m_manager;
};

} // namespace platform
