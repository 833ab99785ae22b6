#include "platform/services/PushStream.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace platform::services {

namespace {
// What one event may hold: a payload is a few dozen bytes; a stream that sends a line longer than this
// without an end is not the push service's.
constexpr qsizetype maximumLineBytes = 64 * 1024;
} // namespace

PushStream::PushStream(Receiver receiver, QObject* parent)
    : QObject(parent)
    , m_receiver(std::move(receiver))
    , m_manager(new QNetworkAccessManager(this))
{
    m_retry.setSingleShot(true);
    m_silence.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_wanted)
            connectNow();
    });
    // Nothing at all for this long, not even the service's comment line: the connection is gone without
    // a word (a network that changed, a sleeping machine), and a new one is opened.
    connect(&m_silence, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

PushStream::~PushStream()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

int PushStream::nextDelayMs() const
{
    if (m_failures <= 0)
        return 0;
    const int doublings = std::min(m_failures - 1, 16);
    return int(std::min<qint64>(longestDelayMs, qint64(firstDelayMs) << doublings));
}

void PushStream::open(const QUrl& url, const Headers& headers)
{
    if (m_wanted && url == m_url && headers == m_headers && (m_reply || m_retry.isActive()))
        return;
    dropReply();
    m_url = url;
    m_headers = headers;
    m_wanted = true;
    m_retry.stop();
    if (m_failures > 0)
        m_retry.start(nextDelayMs());
    else
        connectNow();
}

void PushStream::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void PushStream::close()
{
    m_wanted = false;
    m_retry.stop();
    m_silence.stop();
    dropReply();
    m_failures = 0;
    m_lastEventId.clear();
    if (std::exchange(m_streaming, false))
        emit streamingChanged(false);
}

void PushStream::connectNow()
{
    m_buffer.clear();
    m_eventData.clear();
    m_eventId.clear();
    m_eventHasData = false;
    QNetworkRequest request(m_url);
    for (const auto& [name, value] : m_headers)
        request.setRawHeader(name, value);
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-store");
    if (!m_lastEventId.isEmpty())
        request.setRawHeader("Last-Event-ID", m_lastEventId);
    // The stream is meant to last: its own watch (m_silence) tells a dead one, not a transfer deadline.
    request.setTransferTimeout(0);
    // The token goes to the service's own origin only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &PushStream::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &PushStream::finished);
    m_silence.start(m_silenceLimitMs);
}

void PushStream::readAvailable()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_silence.start(m_silenceLimitMs);
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        reply->readAll(); // a refusal's words; finished() judges it
        return;
    }
    if (!m_streaming) {
        m_streaming = true;
        m_failures = 0;
        emit streamingChanged(true);
    }
    m_buffer += reply->readAll();
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', start);
        if (end < 0)
            break;
        QByteArray line = m_buffer.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            dispatchEvent();
            continue;
        }
        if (line.startsWith(':'))
            continue; // a comment: the service saying it is there
        const qsizetype colon = line.indexOf(':');
        const QByteArray field = colon < 0 ? line : line.left(colon);
        QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1);
        if (value.startsWith(' '))
            value.remove(0, 1);
        if (field == "data") {
            if (m_eventHasData)
                m_eventData += '\n';
            m_eventData += value;
            m_eventHasData = true;
        } else if (field == "id" && !value.contains('\0')) {
            m_eventId = value;
        }
    }
    m_buffer.remove(0, start);
    if (m_buffer.size() > maximumLineBytes)
        reply->abort();
}

void PushStream::dispatchEvent()
{
    if (!m_eventId.isEmpty())
        m_lastEventId = m_eventId;
    const QByteArray data = std::exchange(m_eventData, {});
    const bool hasData = std::exchange(m_eventHasData, false);
    m_eventId.clear();
    if (!hasData)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (document.isObject() && m_receiver)
        m_receiver(document.object());
}

void PushStream::finished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    m_silence.stop();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (std::exchange(m_streaming, false))
        emit streamingChanged(false);
    if (!m_wanted)
        return;
    ++m_failures;
    if (status == 401 || status == 403 || status == 404) {
        // Not this device's or this user's any more: only a new registration brings it back.
        m_wanted = false;
        if (m_refused)
            m_refused(status);
        return;
    }
    int asked = 0;
    if (status == 503) {
        bool number = false;
        const int seconds = reply->rawHeader("Retry-After").trimmed().toInt(&number);
        if (number && seconds > 0)
            asked = std::min(seconds, longestDelayMs / 1000) * 1000;
    }
    retryLater(asked);
}

void PushStream::retryLater(int atLeastMs)
{
    m_retry.start(std::max(atLeastMs, nextDelayMs()));
}

} // namespace platform::services
