/*
 * Passes JSON objects between processes of the same user over a local socket, one object per line.
 * The listening side collects bytes per connection, cuts them at newlines and hands each object to
 * the receiver; sendToRunningInstance() is the sending side and needs no channel object.
 * Unfinished input lives in a property of its socket, so connections don't mix.
 */
#include "platform/services/PushChannel.h"

#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace platform::services {

namespace {
const char* const bufferProperty = "pushChannelBuffer";
}

PushChannel::PushChannel(Receiver receiver, QObject* parent)
    : QObject(parent)
    , m_receiver(std::move(receiver))
{
}

PushChannel::~PushChannel()
{
    close();
}

// Characters outside letters, digits, "_" and "-" become "_", and the user is added so that two
// users' channels don't collide: "My App" for user id 1000 gives "My_App-push-1000".
QString PushChannel::serverName(const QString& appName)
{
    QString app = appName;
    app.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
#if defined(Q_OS_UNIX)
    const QString user = QString::number(::getuid());
#else
    QString user = qEnvironmentVariable("USERNAME");
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
#endif
    return app + QStringLiteral("-push-") + user;
}

bool PushChannel::listen(const QString& name)
{
    // Comes before the probe, which would otherwise reach this object's own server and report the
    // name as taken.
    close();
    {
        // A live socket belongs to another instance; a dead one is left over from a crash.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(100)) {
            probe.abort();
            return false;
        }
    }
    // Removes a leftover socket file, which would make listen() fail on Unix. Done only after the
    // probe found nobody, as it would cut off a running instance.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &PushChannel::accept);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void PushChannel::close()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool PushChannel::isListening() const
{
    return m_server && m_server->isListening();
}

QString PushChannel::name() const
{
    return m_server ? m_server->serverName() : QString();
}

void PushChannel::accept()
{
    // One signal may stand for several waiting connections, hence the loop. The server is checked
    // on each pass because a receiver called from readFrom() may close the channel.
    while (QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        // A pending socket is a child of the server; without the new parent, close() would delete
        // it in the middle of a message.
        socket->setParent(this);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start(idleTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            idle->start(idleTimeoutMs);
            readFrom(socket, false);
        });
        // The sender's last line may lack a newline, so what is left is read as finished. Deletion
        // is deferred because the socket is still emitting this signal.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket, true);
            socket->deleteLater();
        });
        // Bytes that came in before readyRead was connected may not be signalled again.
        if (socket->bytesAvailable() > 0)
            readFrom(socket, false);
    }
}

void PushChannel::readFrom(QLocalSocket* socket, bool finished)
{
    // Data arrives in arbitrary pieces: after {"a":1}, a newline and {"b" the first object is
    // delivered and {"b" waits for the rest.
    QByteArray buffer = socket->property(bufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() > maximumMessageSize) {
        // Emptied before abort(), which can emit disconnected and so re-enter readFrom(); the
        // oversized data must not be parsed there.
        socket->setProperty(bufferProperty, QByteArray());
        socket->abort();
        return;
    }
    qsizetype newline;
    while ((newline = buffer.indexOf('\n')) >= 0 || (finished && !buffer.isEmpty())) {
        const QByteArray line = newline >= 0 ? buffer.left(newline) : buffer;
        buffer.remove(0, newline >= 0 ? newline + 1 : buffer.size());
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
        // Lines that are empty, malformed or not an object are dropped, and the ones after them
        // are still delivered.
        if (error.error == QJsonParseError::NoError && document.isObject() && m_receiver)
            m_receiver(document.object());
    }
    socket->setProperty(bufferProperty, buffer);
}

bool PushChannel::sendToRunningInstance(const QString& name, const QByteArray& json, int timeoutMs)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // Written anew in compact form because indented JSON contains newlines, which the receiver
    // would take for the ends of messages.
    const QByteArray message = document.toJson(QJsonDocument::Compact) + '\n';
    if (message.size() > maximumMessageSize)
        return false;

    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message);
    // The timeout applies to each wait, so a large message may take longer in total.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    // True means the bytes were written, not that the other instance accepted the payload.
    return true;
}

} // namespace platform::services
