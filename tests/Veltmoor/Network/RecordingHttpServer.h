#pragma once

// A throw-away HTTP peer on loopback for what the stand-in server cannot show: the exact request
// bytes a foreign origin receives (headers, multipart body) and answers the service never sends.
// One canned answer for every request, or an answer chosen per request.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace networktest {

class RecordingHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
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

    RecordingHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    handle(socket, *buffer);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString rootURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // The answer to every request: status line text, extra headers, body.
    void answer(int status, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        m_status = status;
        m_body = body;
        m_headers = headers;
    }

    // Answers each request by what it asked (status and body; the canned headers still go along).
    void answerEach(std::function<QPair<int, QByteArray>(const Request&)> chooser) { m_chooser = std::move(chooser); }

    QList<Request> requests;

private:
    void handle(QTcpSocket* socket, const QByteArray& buffer)
    {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({ name, value });
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (buffer.size() < headerEnd + 4 + length)
            return; // the body is still coming
        request.body = buffer.mid(headerEnd + 4, length);
        requests.append(request);

        int status = m_status;
        QByteArray body = m_body;
        if (m_chooser)
            std::tie(status, body) = m_chooser(request);
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
        for (const auto& [name, value] : m_headers)
            reply += name + ": " + value + "\r\n";
        reply += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body = "{}";
    QList<QPair<QByteArray, QByteArray>> m_headers;
    std::function<QPair<int, QByteArray>(const Request&)> m_chooser;
};

} // namespace networktest
