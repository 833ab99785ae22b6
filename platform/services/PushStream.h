#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;


namespace platform::services {

// The push service's event stream for this device (text/event-stream): each event's data, a JSON
// object, is a payload for the app. The stream is kept open: when it ends or fails it is opened again
// after a delay that grows with each failure in a row (and is what a 503's Retry-After asks for, when
// that is longer), resuming after the last event it had (Last-Event-ID), and it is taken for dead and
// opened again when nothing at all (not even a comment line) has come for silenceLimitMs. A refusal of
// the device or the user (401, 403, 404) ends it until open() is called again: the caller registers the
// device anew first.
//
// It has a network session of its own, so that the stream never takes one of the connections the app's
// requests share. Main thread only.
class PushStream : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Receiver = std::function<void(const QJsonObject& payload)>;
    using Refused = std::function<void(int status)>;

    static constexpr int firstDelayMs = 500;
    static constexpr int longestDelayMs = 30000;
    static constexpr int silenceLimitMs = 45000;

    explicit PushStream(Receiver receiver, QObject* parent = nullptr);
    ~PushStream() override;

    void setRefusedHandler(Refused refused) { m_refused = std::move(refused); }

    // Opens (or opens again, with these) the stream; after a refusal or failures in a row it waits its
    // delay first. The same address and headers while a stream is open change nothing.
    void open(const QUrl& url, const Headers& headers);
    // Ends the stream and forgets where it was.
    void close();

    bool isOpen() const { return m_reply != nullptr; }
    // The stream's answer came and it reads events now.
    bool isStreaming() const { return m_streaming; }
    QByteArray lastEventId() const { return m_lastEventId; }
    // The wait before the next attempt, after as many failures in a row as there have been.
    int nextDelayMs() const;
    int failuresInARow() const { return m_failures; }

    void setSilenceLimitMs(int ms) { m_silenceLimitMs = ms; }

signals:
    // For tests and the event log: the stream's answer came (true) or it ended (false).
    void streamingChanged(bool streaming);

private:
    void connectNow();
    void readAvailable();
    void finished();
    void dispatchEvent();
    void retryLater(int atLeastMs = 0);
    // The request under way, if any, aborted with nothing more heard of it.
    void dropReply();

    Receiver m_receiver;
    Refused m_refused;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_retry;
    QTimer m_silence;
    QUrl m_url;
    Headers m_headers;
    QByteArray m_buffer;
    QByteArray m_eventData;
    QByteArray m_eventId;
    bool m_eventHasData = false;
    QByteArray m_lastEventId;
    bool m_streaming = false;
    bool m_wanted = false;
    int m_failures = 0;
    int m_silenceLimitMs = silenceLimitMs;
};

} // namespace platform::services
