/*
 * Accepts loopback connections and turns their bytes into recorded requests and canned answers,
 * driven by Qt's socket signals. The constructor gives each socket its own buffer; each arrival of
 * data appends to it and calls serve(), which does nothing until a whole request is there. The
 * handler and the list of requests are shared by all connections without a lock. The thread that
 * creates the server has to run its event loop while a client waits, or nothing is accepted or
 * answered.
 */
#pragma once

// A minimal HTTP/1.1 responder on a loopback port for transport tests: it reads each request
// (request line, headers, a Content-Length body), records it, and answers with what the test's
// handler returns, or never answers at all when asked to stall.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>

namespace testsupport {

struct ReceivedRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;

    // Lower-cases the wanted name to match the stored keys, so "Content-Type" finds
    // "content-type". The first of repeated headers wins, and an absent one gives an empty value.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key == name.toLower())
                return value;
        }
        return {};
    }
};

struct CannedResponse
{
    int status = 200;
    // serve() adds Content-Length and Connection itself, so putting either here would send it
    // twice.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool stall = false; // accept the request and never answer
};

class LoopbackHttpServer
{
public:
    using Handler = std::function<CannedResponse(const ReceivedRequest&)>;

    LoopbackHttpServer()
    {
        // Port 0 lets the system pick a free port, so servers can run side by side; isListening()
        // tells whether it worked.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // The lambda below shares ownership of the buffer, which keeps a partly received
                // request alive between signals.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    serve(socket, *buffer);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<ReceivedRequest>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket, QByteArray& buffer)
    {
        for (;;) {
            const int headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            ReceivedRequest request;
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            request.target = requestLine.value(1);
            qsizetype contentLength = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray name = lines[i].left(colon).trimmed().toLower();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                request.headers.append({ name, value });
                if (name == "content-length")
                    contentLength = value.toLongLong();
            }
            const qsizetype bodyStart = headerEnd + 4;
            // Nothing has been removed from the buffer yet, so the next arrival parses the request
            // again from its start. With the blank line at 60 and a Content-Length of 10, 70
            // buffered bytes hold 6 of the body and the wait goes on.
            if (buffer.size() - bodyStart < contentLength)
                return;
            request.body = buffer.mid(bodyStart, contentLength);
            buffer.remove(0, bodyStart + contentLength);
            // Recorded before the handler runs, so a stalled request is listed too.
            m_requests.append(request);

            const CannedResponse response = m_handler ? m_handler(request) : CannedResponse {};
            if (response.stall)
                return;
            QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
            for (const auto& [name, value] : response.headers)
                text += name + ": " + value + "\r\n";
            text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            text += "Connection: close\r\n\r\n";
            text += response.body;
            socket->write(text);
            // Closes only after the written bytes have gone out.
            socket->disconnectFromHost();
            return;
        }
    }

    QTcpServer m_server;
    Handler m_handler;
    QList<ReceivedRequest> m_requests;
};

} // namespace testsupport
