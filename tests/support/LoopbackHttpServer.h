#pragma once

// The tests' one HTTP/1.1 responder on a loopback port, for what the stand-in server cannot show: the exact
// request bytes a peer receives (headers, multipart body) and answers the service never sends. It reads each
// request (request line, headers, a Content-Length body), records it, and answers it: with one canned JSON
// answer for every request (`answer`, at first 200 and "{}"), one chosen per request (`answerEach`), or what a
// handler returns (`setHandler`: any status, headers and body, or no answer at all when asked to stall).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>
#include <tuple>

namespace testsupport {

struct ReceivedRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
    bool hasHeader(const QByteArray& name) const
    {
        for (const auto& header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
};

struct CannedResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool stall = false; // accept the request and never answer
};

class LoopbackHttpServer
{
public:
    using Request = ReceivedRequest;
    using Handler = std::function<CannedResponse(const ReceivedRequest&)>;

    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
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
    QString rootURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // The answer to every request, as JSON: status, body and extra headers.
    void answer(int status, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        m_status = status;
        m_body = body;
        m_headers = headers;
    }
    // Answers each request, as JSON, by what it asked (status and body; the canned headers still go along).
    void answerEach(std::function<QPair<int, QByteArray>(const ReceivedRequest&)> chooser) { m_chooser = std::move(chooser); }
    // Answers each request with what `handler` returns, in place of the JSON answers.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QList<ReceivedRequest> requests;

private:
    void serve(QTcpSocket* socket, QByteArray& buffer)
    {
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
        if (buffer.size() - bodyStart < contentLength)
            return; // the body is still coming
        request.body = buffer.mid(bodyStart, contentLength);
        buffer.remove(0, bodyStart + contentLength);
        requests.append(request);

        QByteArray text;
        if (m_handler) {
            const CannedResponse response = m_handler(request);
            if (response.stall)
                return;
            text = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
            for (const auto& [name, value] : response.headers)
                text += name + ": " + value + "\r\n";
            text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            text += "Connection: close\r\n\r\n";
            text += response.body;
        } else {
            int status = m_status;
            QByteArray body = m_body;
            if (m_chooser)
                std::tie(status, body) = m_chooser(request);
            text = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
            for (const auto& [name, value] : m_headers)
                text += name + ": " + value + "\r\n";
            text += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n" + body;
        }
        socket->write(text);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Handler m_handler;
    int m_status = 200;
    QByteArray m_body = "{}";
    QList<QPair<QByteArray, QByteArray>> m_headers;
    std::function<QPair<int, QByteArray>(const ReceivedRequest&)> m_chooser;
};

} // namespace testsupport
