#include "platform/net/HttpTransport.h"
#include "platform/net/HttpActivity.h"

#include "platform/core/JsonDocumentReader.h"

#include <algorithm>

#include "platform/core/Dispatch.h"
#include "platform/net/UrlError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace platform {

QByteArray httpMethodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Patch:
        return "PATCH";
    case HttpMethod::Delete:
        return "DELETE";
    }
    return "GET";
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Touched on the main thread only, apart from the two flags that any thread may read.
struct HttpRequestHandle::State
{
    QUrl url;
    HttpCompletion completion;
    QPointer<QNetworkReply> reply;
    HttpRequest::ResponseMode responseMode = HttpRequest::ResponseMode::Data;
    std::function<bool(const QByteArray&)> successBodyReader;
    QList<QSslError> sslErrors;
    std::atomic<bool> finished { false };
    std::atomic<bool> cancelled { false };
};

namespace {

using StatePtr = std::shared_ptr<HttpRequestHandle::State>;

std::atomic<int> unfinishedCount { 0 };
std::atomic<qint64> sentCount { 0 };
// The requests given so far to each path (no query), for tests that tell how often a path was asked.
QMutex sentByPathMutex;
QHash<QString, qint64>& sentByPath()
{
    static QHash<QString, qint64> counts;
    return counts;
}

// How long a cancelled request's reply may still take to end by itself before it is aborted.
constexpr int cancelledReplyGraceMs = 5000;

// Marks the request finished; true the first time only, when it was still under way.
bool markFinished(const StatePtr& state)
{
    if (state->finished.exchange(true))
        return false;
    --unfinishedCount;
    return true;
}

void deliver(const StatePtr& state, const HttpResponse& response)
{
    HttpCompletion completion = std::move(state->completion);
    state->completion = nullptr;
    state->successBodyReader = nullptr;
    if (completion)
        completion(response);
}

// Completes a request that never reached the network (bad address, cancelled early, no session),
// always on a later turn of the main loop.
void failLater(const StatePtr& state, int code, const QString& text)
{
    markFinished(state);
    dispatchMain([state, code, text] {
        HttpResponse response;
        response.errorCode = code;
        response.errorText = text;
        response.url = state->url;
        deliver(state, response);
    });
}

void cancelOnMain(const StatePtr& state, bool report)
{
    if (!markFinished(state))
        return;
    state->cancelled = true;
    if (!report) {
        state->completion = nullptr;
        state->successBodyReader = nullptr;
    }
    // The reply is left to end by itself and its answer is dropped (the handler sees the request already
    // finished). Aborting a reply whose answer may be on its way from the session's network thread can wedge
    // the session: each of its connections to that host then holds a request that never ends, and every later
    // request to the host waits in its queue until its own time-out (a search field that cancels the last
    // request at each key does this within a few hundred keys). A reply still silent long after its cancel is
    // one that no answer is coming for, and is aborted then, to give its connection back.
    if (QPointer<QNetworkReply> reply = state->reply; reply && reply->isRunning()) {
        QTimer::singleShot(cancelledReplyGraceMs, reply, [reply] {
            if (reply && reply->isRunning())
                reply->abort();
        });
    }
    if (report) {
        dispatchMain([state] {
            HttpResponse response;
            response.errorCode = UrlError::cancelled;
            response.errorText = QStringLiteral("cancelled");
            response.url = state->url;
            deliver(state, response);
        });
    }
}

bool isSafeHeaderText(const QByteArray& text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

// A form name or file name inside a quoted Content-Disposition parameter.
QByteArray quotedParameter(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "");
    bytes.replace('\n', "");
    return '"' + bytes + '"';
}

QHttpMultiPart* buildMultipart(const MultipartForm& form)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    if (form.file) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
            "form-data; name=" + quotedParameter(form.file->name)
                + "; filename=" + quotedParameter(form.file->fileName));
        const QByteArray mime = isSafeHeaderText(form.file->mimeType) && !form.file->mimeType.isEmpty()
            ? form.file->mimeType
            : QByteArray("application/octet-stream");
        part.setRawHeader("Content-Type", mime);
        part.setBody(form.file->data);
        multipart->append(part);
    }
    for (const auto& [name, value] : form.fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + quotedParameter(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    return multipart;
}

// Qt reports answers with an error status as reply errors; those are answers, not failures.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || error == QNetworkReply::ProtocolInvalidOperationError
        || (code >= 401 && code <= 499);
}

int transportErrorCode(QNetworkReply::NetworkError error, const QList<QSslError>& sslErrors)
{
    switch (error) {
    case QNetworkReply::NoError:
        return UrlError::none;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return UrlError::cannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return UrlError::networkConnectionLost;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return UrlError::cannotFindHost;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts the reply
        return UrlError::timedOut;
    case QNetworkReply::SslHandshakeFailedError:
        for (const QSslError& sslError : sslErrors) {
            if (sslError.error() == QSslError::CertificateExpired
                || sslError.error() == QSslError::CertificateNotYetValid)
                return UrlError::serverCertificateHasBadDate;
        }
        return sslErrors.isEmpty() ? UrlError::secureConnectionFailed : UrlError::serverCertificateUntrusted;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return UrlError::notConnectedToInternet;
    case QNetworkReply::TooManyRedirectsError:
        return UrlError::tooManyRedirects;
    case QNetworkReply::ProtocolUnknownError:
        return UrlError::unsupportedUrl;
    case QNetworkReply::InsecureRedirectError:
        return UrlError::secureConnectionFailed;
    default:
        return UrlError::unknown;
    }
}

} // namespace

std::optional<QJsonValue> decodeJsonAnswer(const QByteArray& body)
{
    // An object or a list, the answers of nearly every request, is read as it stands (by the app's
    // reader, and by Qt's parser when that leaves it); any other value is read inside a list of one,
    // which costs a copy of the body.
    qsizetype first = 0;
    while (first < body.size() && (body[first] == ' ' || body[first] == '\t' || body[first] == '\n' || body[first] == '\r'))
        ++first;
    QJsonParseError error;
    if (first < body.size() && (body[first] == '{' || body[first] == '[')) {
        if (std::optional<QJsonValue> value = json::readDocument(body))
            return value;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0);
}

namespace {

// VELTMOOR_REQUEST_TRACE names a file that gets a line as each request starts and as its answer comes:
// "start|end MS-SINCE-EPOCH METHOD|STATUS PATH", for the benchmarks that look at what a wait asks and in
// what order. The path only: no query, header or body is written.
void traceRequest(const char* what, const QByteArray& detail, const QUrl& url)
{
    static const QByteArray path = qgetenv("VELTMOOR_REQUEST_TRACE");
    if (path.isEmpty())
        return;
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    // A file of its own, never the program's output: the trace is the benchmark's, not a log line.
    static QFile* file = [] {
        auto* opened = new QFile(QString::fromLocal8Bit(path));
        if (!opened->open(QIODevice::WriteOnly | QIODevice::Append))
            return (delete opened, static_cast<QFile*>(nullptr));
        return opened;
    }();
    if (!file)
        return;
    file->write(QByteArray(what) + ' ' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' + detail + ' '
        + url.path().toUtf8() + '\n');
    file->flush();
}

void finishFromReply(const StatePtr& state, QNetworkReply* reply)
{
    reply->deleteLater();
    if (!markFinished(state))
        return;

    HttpResponse response;
    response.url = reply->url();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = status.isValid() ? status.toInt() : 0;
    response.headers = reply->rawHeaderPairs();
    if (reply->isOpen()) // an aborted reply is closed and holds nothing
        response.body = reply->readAll();

    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(response.statusCode != 0 && isHttpStatusError(error))) {
        response.errorCode = transportErrorCode(error, state->sslErrors);
        response.errorText = response.errorCode == UrlError::timedOut ? QStringLiteral("The request timed out.")
                                                                      : reply->errorString();
    } else if (state->responseMode == HttpRequest::ResponseMode::Json) {
        const bool noContent = response.statusCode == 204 || response.statusCode == 205;
        const bool success = response.statusCode >= 200 && response.statusCode < 300;
        if (response.body.trimmed().isEmpty() && noContent) {
            response.json = QJsonValue(QJsonValue::Null);
        } else if (success && state->successBodyReader && state->successBodyReader(response.body)) {
            response.bodyTakenByReader = true;
            response.json = QJsonValue(QJsonValue::Undefined);
        } else if (auto value = decodeJsonAnswer(response.body)) {
            response.json = *value;
        } else {
            response.errorCode = UrlError::cannotParseResponse;
            response.errorText = QStringLiteral("The answer is not JSON.");
        }
    }
    traceRequest("end", QByteArray::number(response.statusCode), response.url);
    deliver(state, response);
}

void startRequest(QNetworkAccessManager* manager, const StatePtr& state, const HttpRequest& request)
{
    if (state->finished)
        return; // cancelled before it could start
    if (!request.url.isValid() || request.url.isRelative() || request.url.host().isEmpty()) {
        failLater(state, UrlError::badUrl, QStringLiteral("The address is not a valid URL."));
        return;
    }
    const QString scheme = request.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        failLater(state, UrlError::unsupportedUrl, QStringLiteral("The address is not an http(s) URL."));
        return;
    }
    if (!manager) {
        failLater(state, UrlError::unknown, QStringLiteral("The network session is gone."));
        return;
    }

    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers) {
        if (!name.isEmpty() && isSafeHeaderText(name) && isSafeHeaderText(value))
            networkRequest.setRawHeader(name, value);
    }
    networkRequest.setTransferTimeout(request.timeoutMs > 0 ? request.timeoutMs : HttpRequest::defaultTimeoutMs);
    // Credentials stay with the origin they were meant for: a request that carries them follows
    // redirects only within that origin, and a redirect elsewhere ends with its own answer.
    const bool carriesCredentials = std::any_of(request.headers.cbegin(), request.headers.cend(), [](const auto& header) {
        const QByteArray name = header.first.toLower();
        return name == "authorization" || name == "proxy-authorization" || name == "cookie";
    });
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
        carriesCredentials ? QNetworkRequest::SameOriginRedirectPolicy : QNetworkRequest::NoLessSafeRedirectPolicy);
    switch (request.priority) {
    case HttpRequest::Priority::High:
        networkRequest.setPriority(QNetworkRequest::HighPriority);
        break;
    case HttpRequest::Priority::Low:
        networkRequest.setPriority(QNetworkRequest::LowPriority);
        break;
    case HttpRequest::Priority::Normal:
        break;
    }

    const QByteArray verb = httpMethodName(request.method);
    traceRequest("start", verb, request.url);
    QNetworkReply* reply = nullptr;
    if (request.multipart) {
        QHttpMultiPart* multipart = buildMultipart(*request.multipart);
        reply = manager->sendCustomRequest(networkRequest, verb, multipart);
        multipart->setParent(reply);
    } else if (request.body) {
        reply = manager->sendCustomRequest(networkRequest, verb, *request.body);
    } else {
        reply = manager->sendCustomRequest(networkRequest, verb);
    }
    state->reply = reply;

    // Certificate problems are only noted, for the error code: they are never ignored.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
        [state](const QList<QSslError>& errors) { state->sslErrors += errors; });
    QObject::connect(reply, &QNetworkReply::finished, reply, [state, reply] { finishFromReply(state, reply); });
    // A reply that goes unfinished (its session closed under it) ends its request: the completion can
    // never be called, so it goes, and what it holds with it. A completion that holds the holder of its
    // own request's handle (a pending update keeping the request it waits for) would otherwise keep
    // both for good.
    QObject::connect(reply, &QObject::destroyed, [state] {
        if (!markFinished(state))
            return;
        HttpCompletion completion = std::move(state->completion);
        state->completion = nullptr;
        state->successBodyReader = nullptr;
    });
}

} // namespace

HttpRequestHandle::HttpRequestHandle(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

void HttpRequestHandle::cancel()
{
    auto state = m_state;
    if (isMainThread())
        cancelOnMain(state, true);
    else
        dispatchMain([state] { cancelOnMain(state, true); });
}

void HttpRequestHandle::cancelWithoutCompletion()
{
    auto state = m_state;
    if (isMainThread())
        cancelOnMain(state, false);
    else
        dispatchMain([state] { cancelOnMain(state, false); });
}

bool HttpRequestHandle::isFinished() const
{
    return m_state->finished;
}

bool HttpRequestHandle::isCancelled() const
{
    return m_state->cancelled;
}

QUrl HttpRequestHandle::url() const
{
    return m_state->url;
}

namespace {

// Every session still open, so that all of them close as the application object goes: a session
// runs its HTTP work on a thread of its own, and one left running (the process-lifetime loaders'
// sessions are never destroyed) would still answer its sockets, closed by a stopped server, while
// the program's statics are being destroyed under it.
QMutex sessionsMutex;
QList<QPointer<QNetworkAccessManager>>& openSessions()
{
    static QList<QPointer<QNetworkAccessManager>> sessions;
    return sessions;
}

void closeOpenSessions()
{
    QList<QPointer<QNetworkAccessManager>> sessions;
    {
        QMutexLocker lock(&sessionsMutex);
        sessions.swap(openSessions());
    }
    for (const QPointer<QNetworkAccessManager>& manager : std::as_const(sessions)) {
        if (manager && manager->thread() == QThread::currentThread())
            delete manager.data(); // ends its requests and joins its thread
    }
}

} // namespace

HttpTransport::HttpTransport()
{
    m_manager = new QNetworkAccessManager;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        m_manager->moveToThread(app->thread());
    static const bool closesAtTeardown = [] {
        qAddPostRoutine(closeOpenSessions);
        return true;
    }();
    Q_UNUSED(closesAtTeardown);
    QMutexLocker lock(&sessionsMutex);
    auto& sessions = openSessions();
    sessions.removeAll(nullptr);
    sessions.append(m_manager);
}

HttpTransport::~HttpTransport()
{
    // Requests still in flight end with the session and call nothing.
    if (m_manager) {
        if (m_manager->thread() == QThread::currentThread())
            delete m_manager;
        else
            m_manager->deleteLater();
    }
}

HttpTransport& HttpTransport::shared()
{
    // Never destroyed: its session is handed to the application object, which deletes it
    // while the event loop's world still exists.
    static HttpTransport* transport = [] {
        auto* created = new HttpTransport;
        QCoreApplication* app = QCoreApplication::instance();
        if (app && created->m_manager) {
            QNetworkAccessManager* manager = created->m_manager;
            if (manager->thread() == QThread::currentThread())
                manager->setParent(app);
            else
                QMetaObject::invokeMethod(
                    manager, [manager, app] { manager->setParent(app); }, Qt::QueuedConnection);
        }
        return created;
    }();
    return *transport;
}

int unfinishedHttpRequests()
{
    return unfinishedCount.load();
}

qint64 sentHttpRequests()
{
    return sentCount.load();
}

qint64 sentHttpRequests(const QString& path)
{
    const QMutexLocker lock(&sentByPathMutex);
    return sentByPath().value(path);
}

qint64 sentHttpRequests(const QString& method, const QString& path)
{
    const QMutexLocker lock(&sentByPathMutex);
    return sentByPath().value(method + u' ' + path);
}

std::shared_ptr<HttpRequestHandle> HttpTransport::send(HttpRequest request, HttpCompletion completion)
{
    auto state = std::make_shared<HttpRequestHandle::State>();
    ++unfinishedCount;
    ++sentCount;
    {
        const QMutexLocker lock(&sentByPathMutex);
        ++sentByPath()[request.url.path()];
        ++sentByPath()[QString::fromLatin1(httpMethodName(request.method)) + u' ' + request.url.path()];
    }
    state->url = request.url;
    state->completion = std::move(completion);
    state->responseMode = request.responseMode;
    state->successBodyReader = std::move(request.successBodyReader);
    auto handle = std::make_shared<HttpRequestHandle>(state);

    if (isMainThread()) {
        startRequest(m_manager, state, request);
    } else {
        QPointer<QNetworkAccessManager> manager = m_manager;
        dispatchMain([manager, state, request = std::move(request)] { startRequest(manager, state, request); });
    }
    return handle;
}

} // namespace platform
