// Connections kept open between requests hold no worker: more idle kept connections than workers
// leave a new client answered, and each idle one still answers on the same connection; past the bound
// on connections a new one is refused with the error body.
#include "http/HttpServer.h"
#include "VeltmoorServer.h"

#include "support/Slowdown.h"
#include "support/TestSupport.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A generous guard for a loaded machine: no answer within it is a connection left waiting.
const int kGuardSeconds = 20 * testsupport::kWaitScale;

// A connection of its own, kept open across requests.
class KeptConnection
{
public:
    explicit KeptConnection(int port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval guard { kGuardSeconds, 0 };
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~KeptConnection() { close(m_fd); }
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;

    // Sends a GET of `path` and reads its whole answer; the status line and the body, or what came
    // before the connection closed or the guard ran out.
    // A body goes with the GET when given, as the app sends one on a GET of its tags.
    std::string get(const std::string& path, const std::string& body = {})
    {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            + (body.empty() ? std::string() : "Content-Length: " + std::to_string(body.size()) + "\r\n") + "\r\n"
            + body;
        if (!m_connected || send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
            return {};
        std::string received;
        char buffer[4096];
        for (;;) {
            const size_t end = received.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t length = received.find("Content-Length: ");
                const size_t expected = length == std::string::npos
                    ? 0
                    : std::stoul(received.substr(length + 16, received.find("\r\n", length) - length - 16));
                if (received.size() >= end + 4 + expected) {
                    std::string answer = received.substr(0, received.find("\r\n")) + "\n" + received.substr(end + 4);
                    return answer;
                }
            }
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return received;
            received.append(buffer, size_t(n));
        }
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// An HttpServer of two workers and at most four connections, answering "ok" on "/", on a thread
// of its own.
standin::HttpServer::Limits smallLimits()
{
    standin::HttpServer::Limits limits;
    limits.workers = 2;
    limits.maxConnections = 4;
    limits.peerShare = 4;
    limits.idleSeconds = 600;
    return limits;
}

class SmallServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.setHandler([this](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/") {
                response.set_content("ok", "text/plain");
                return;
            }
            // Holds its worker until released.
            std::unique_lock lock(holdMutex);
            ++held;
            holdChanged.notify_all();
            holdChanged.wait(lock, [this] { return released; });
            response.set_content("held", "text/plain");
        });
        port = server.bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.run(); });
        ASSERT_TRUE(testsupport::waitUntil([this] { return server.isRunning(); }, kGuardSeconds * 1000));
    }
    void TearDown() override
    {
        release();
        server.stop();
        thread.join();
    }

    void release()
    {
        std::lock_guard lock(holdMutex);
        released = true;
        holdChanged.notify_all();
    }

    std::mutex holdMutex;
    std::condition_variable holdChanged;
    int held = 0;
    bool released = false;
    standin::HttpServer server { smallLimits() };
    int port = 0;
    std::thread thread;
};

TEST_F(SmallServer, IdleConnectionsHoldNoWorkerAndThoseOverTheBoundAreRefused)
{
    // Three idle kept connections, one more than the workers.
    std::vector<std::unique_ptr<KeptConnection>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(std::make_unique<KeptConnection>(port));
        ASSERT_EQ(idle.back()->get("/"), "HTTP/1.1 200 OK\nok") << "connection " << i;
    }
    // A fourth is answered (it used to wait for a worker until an idle one closed).
    KeptConnection fourth(port);
    EXPECT_EQ(fourth.get("/"), "HTTP/1.1 200 OK\nok");
    {
        // A fifth is over the bound: refused with the error body, and closed.
        KeptConnection fifth(port);
        const std::string refused = fifth.get("/");
        EXPECT_EQ(refused.substr(0, refused.find('\n')), "HTTP/1.1 503 Service Unavailable");
        const QJsonObject error
            = QJsonDocument::fromJson(QByteArray::fromStdString(refused.substr(refused.find('\n') + 1))).object();
        EXPECT_EQ(error.value("status"), "503");
        EXPECT_EQ(error.value("success"), false);
        EXPECT_TRUE(error.value("error").isString());
    }
    // Each idle connection still answers on the same connection, after a GET that carried a body too
    // (which is not read as the next request).
    for (size_t i = 0; i < idle.size(); ++i) {
        EXPECT_EQ(idle[i]->get("/", R"({"taggable_id": 501})"), "HTTP/1.1 200 OK\nok") << "connection " << i;
        EXPECT_EQ(idle[i]->get("/"), "HTTP/1.1 200 OK\nok") << "connection " << i;
    }
    // One closed makes room for a new one, once the server has seen it close.
    idle.pop_back();
    EXPECT_TRUE(testsupport::waitUntil([&] { return server.openConnections() <= 3; }, kGuardSeconds * 1000));
    KeptConnection later(port);
    EXPECT_EQ(later.get("/"), "HTTP/1.1 200 OK\nok");
}

// The bound is decided where connections are accepted: with every worker held, a connection past it is
// still refused at once, and one within it is answered once a worker is free.
TEST_F(SmallServer, TheBoundIsDecidedAsConnectionsAreAcceptedWhateverTheWorkersDo)
{
    std::vector<std::thread> holders;
    for (int i = 0; i < 2; ++i)
        holders.emplace_back([this] { KeptConnection(port).get("/hold"); });
    {
        std::unique_lock lock(holdMutex);
        ASSERT_TRUE(holdChanged.wait_for(lock, std::chrono::seconds(kGuardSeconds), [this] { return held == 2; }));
    }
    KeptConnection waiting(port);
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.openConnections() == 3; }, kGuardSeconds * 1000));
    KeptConnection fourth(port);
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.openConnections() == 4; }, kGuardSeconds * 1000));
    {
        KeptConnection over(port);
        const std::string refused = over.get("/");
        EXPECT_EQ(refused.substr(0, refused.find('\n')), "HTTP/1.1 503 Service Unavailable") << refused;
    }
    release();
    for (std::thread& holder : holders)
        holder.join();
    EXPECT_EQ(waiting.get("/"), "HTTP/1.1 200 OK\nok");
}

// The stand-in itself: more idle kept connections than its workers, and a new client still answered.
TEST(KeptConnections, MoreIdleKeptConnectionsThanWorkersLeaveANewClientAnswered)
{
    testsupport::TempDir dir;
    std::string error;
    auto options = ServerOptions::parse({ "--port", "0", "--fast-hash", "--keep-alive-seconds", "600", "--db",
                                            dir.filePath("s.sqlite").toStdString() },
        error);
    ASSERT_TRUE(options) << error;
    standin::VeltmoorServer server(*options);
    ASSERT_TRUE(server.startInBackground(error)) << error;

    constexpr int kIdle = 128 + 32; // the workers, and more
    std::vector<std::unique_ptr<KeptConnection>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<KeptConnection>(server.port()));
        const std::string answer = idle.back()->get("/locked");
        ASSERT_EQ(answer.substr(0, answer.find('\n')), "HTTP/1.1 200 OK") << "connection " << i;
    }
    httplib::Client newcomer("127.0.0.1", server.port());
    newcomer.set_read_timeout(kGuardSeconds, 0);
    const auto answered = newcomer.Get("/locked");
    ASSERT_TRUE(answered) << httplib::to_string(answered.error());
    EXPECT_EQ(answered->status, 200);
    for (int i = 0; i < kIdle; i += 16) {
        const std::string again = idle[size_t(i)]->get("/locked");
        EXPECT_EQ(again.substr(0, again.find('\n')), "HTTP/1.1 200 OK") << "connection " << i;
    }
}

} // namespace
