#pragma once
// A connection to a server under test, written and read as raw bytes: what a client sends that the
// app's own never does, and how the server's answers and closes arrive.
#include "support/LoopbackSocket.h"
#include "support/Slowdown.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <cstdlib>
#include <string>

namespace rawhttp {

// A generous guard for a loaded machine: no answer within it is a request left waiting.
inline const int kGuardSeconds = 20 * testsupport::kWaitScale;

struct Answer
{
    int status = 0; // 0: none came
    std::string headers;
    std::string body;
    QJsonObject json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object(); }
    // "200 body" (the status and the body), or "0 " when no answer came.
    std::string statusAndBody() const { return std::to_string(status) + " " + body; }
};

// A connection of its own from `source` (any 127.x.y.z is this machine: the server sees as many
// peers), written and read as raw bytes.
class RawConnection
{
public:
    RawConnection(int port, const char* source = "127.0.0.1", int receiveBuffer = 0)
    {
        loopback::Options options;
        options.source = source;
        options.receiveBuffer = receiveBuffer;
        m_fd = loopback::connectTo(port, options);
        m_connected = m_fd >= 0;
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_connected; }

    // False once the server has closed the connection (or it failed).
    bool send(const std::string& bytes) { return m_connected && loopback::sendAll(m_fd, bytes); }

    // The next answer on the connection (a 100 Continue is passed over), or one of status 0 when none
    // comes within the guard or the connection closes first.
    Answer read()
    {
        for (;;) {
            const size_t end = m_received.find("\r\n\r\n");
            if (end != std::string::npos) {
                Answer answer;
                answer.status = std::atoi(m_received.c_str() + 9);
                answer.headers = m_received.substr(0, end + 2);
                const size_t length = lowered(answer.headers).find("content-length: ");
                const size_t expected = length == std::string::npos ? 0 : std::stoul(answer.headers.substr(length + 16));
                if (answer.status == 100) {
                    m_received.erase(0, end + 4);
                    continue;
                }
                if (m_received.size() >= end + 4 + expected) {
                    answer.body = m_received.substr(end + 4, expected);
                    m_received.erase(0, end + 4 + expected);
                    return answer;
                }
            }
            if (!receive())
                return {};
        }
    }

    // Appends what comes next to `received`; false when nothing comes within the guard or the connection closed.
    bool receiveSome(std::string& received)
    {
        if (!receive())
            return false;
        received += m_received;
        m_received.clear();
        return true;
    }

    // Whether something has come to read (an answer, or the close), without waiting.
    bool answerWaiting() const
    {
        return !m_received.empty() || loopback::readable(m_fd, 0);
    }

    // Reads all that comes until the server ends its side: true when it closed, false when the
    // connection was reset (what had not come by then is lost) or nothing came within the guard.
    bool readUntilEnd(std::string& received)
    {
        received += m_received;
        m_received.clear();
        char buffer[16384];
        for (;;) {
            if (!loopback::readable(m_fd, kGuardSeconds * 1000))
                return false;
            const ssize_t n = loopback::receiveSome(m_fd, buffer, sizeof buffer);
            if (n == 0)
                return true;
            if (n < 0)
                return false;
            received.append(buffer, size_t(n));
        }
    }

    // Whether the server closes the connection within the guard with nothing more to read.
    bool closedWithNothingMore()
    {
        bool more = !m_received.empty();
        while (receive())
            more = true;
        return m_closed && !more;
    }

    // Whether the server closes the connection (reading and dropping what it still sends) within the guard.
    bool closedByServer()
    {
        while (receive())
            m_received.clear();
        return m_closed;
    }

private:
    static std::string lowered(std::string text)
    {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    bool receive()
    {
        if (!m_connected || !loopback::readable(m_fd, kGuardSeconds * 1000))
            return false;
        char buffer[16384];
        const ssize_t n = loopback::receiveSome(m_fd, buffer, sizeof buffer);
        if (n <= 0) {
            m_closed = true;
            return false;
        }
        m_received.append(buffer, size_t(n));
        return true;
    }

    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    std::string m_received;
};

} // namespace rawhttp
