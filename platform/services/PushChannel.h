#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace platform::services {

// Hands push payloads from outside to the running app over a local socket that only the
// same user can reach. The app listens; a second start of the program with a payload on
// its command line sends it with sendToRunningInstance() and exits.
//
// One connection carries JSON objects, one per line; anything that is not a JSON object
// is ignored, and a connection that sends more than maximumMessageSize bytes or stays
// idle longer than idleTimeoutMs is dropped.
class PushChannel : public QObject
{
    Q_OBJECT
public:
    using Receiver = std::function<void(const QJsonObject& payload)>;

    explicit PushChannel(Receiver receiver, QObject* parent = nullptr);
    ~PushChannel() override;

    // The socket name for an app of the current user.
    static QString serverName(const QString& appName);

    // Starts listening under `name`. False when another running instance already listens
    // there, or the socket cannot be made.
    bool listen(const QString& name);
    void close();
    bool isListening() const;
    QString name() const;

    // Sends one payload (JSON object text) to the instance listening under `name`. False
    // when the text is not a JSON object or no instance answers within `timeoutMs`.
    static bool sendToRunningInstance(const QString& name, const QByteArray& json, int timeoutMs = 1000);

    static constexpr qint64 maximumMessageSize = 64 * 1024;
    static constexpr int idleTimeoutMs = 5000;

private:
    void accept();
    void readFrom(QLocalSocket* socket, bool finished);

    Receiver m_receiver;
    QLocalServer* m_server = nullptr;
};

} // namespace platform::services
