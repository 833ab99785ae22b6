#include "ParkingHttpServer.h"

#include "JsonReply.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace standin {

using ParkingClock = std::chrono::steady_clock;

// How long a worker waits on a connection it has answered for the next request before parking it:
// handing a connection over and back costs two thread switches, more than a client asking again at
// once takes, and the wait holds a worker no longer than this.
constexpr int kLingerMs = 2;

struct ParkingHttpServer::Connection
{
    socket_t socket = INVALID_SOCKET;
    // What was read from the socket for the request being read and not yet taken by it. What is left
    // once it is answered is dropped, as httplib's own serving does: a body sent with a GET (which
    // httplib does not read) would otherwise be read as the next request.
    std::string buffered;
    size_t taken = 0;
    size_t served = 0;
    // Answered 503 and shut for writing: waiting for the client to close.
    bool refused = false;
    ParkingClock::time_point parkedAt;
};

namespace {

int millisecondsOf(time_t seconds, time_t microseconds)
{
    return int(seconds * 1000 + microseconds / 1000);
}

bool waitFor(socket_t socket, short events, int timeoutMs)
{
    pollfd one { socket, events, 0 };
    int ready = 0;
    do
        ready = ::poll(&one, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

std::string addressText(const sockaddr_storage& address, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    return text;
}

// One connection as httplib's request processing reads and writes it, with the read and write
// time-outs of the server; what it reads past a request stays with the connection.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(ParkingHttpServer::Connection& connection, int readTimeoutMs, int writeTimeoutMs)
        : m_connection(connection)
        , m_readTimeoutMs(readTimeoutMs)
        , m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override
    {
        return m_connection.taken < m_connection.buffered.size()
            || waitFor(m_connection.socket, POLLIN, m_readTimeoutMs);
    }
    bool is_writable() const override { return waitFor(m_connection.socket, POLLOUT, m_writeTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override
    {
        std::string& buffered = m_connection.buffered;
        if (m_connection.taken >= buffered.size()) {
            if (!is_readable())
                return -1;
            buffered.resize(16 * 1024);
            ssize_t n = 0;
            do
                n = ::recv(m_connection.socket, buffered.data(), buffered.size(), 0);
            while (n < 0 && errno == EINTR);
            buffered.resize(n > 0 ? size_t(n) : 0);
            m_connection.taken = 0;
            if (n <= 0)
                return n;
        }
        const size_t count = std::min(size, buffered.size() - m_connection.taken);
        std::memcpy(ptr, buffered.data() + m_connection.taken, count);
        m_connection.taken += count;
        return ssize_t(count);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n = 0;
        do
            n = ::send(m_connection.socket, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (getpeername(m_connection.socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            ip = addressText(address, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (getsockname(m_connection.socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            ip = addressText(address, port);
    }
    socket_t socket() const override { return m_connection.socket; }

private:
    ParkingHttpServer::Connection& m_connection;
    const int m_readTimeoutMs;
    const int m_writeTimeoutMs;
};

} // namespace

// The idle connections and the one thread that waits on them all. It hands a connection whose next
// request has come to the workers' queue, and closes those idle too long.
struct ParkingHttpServer::Parking
{
    std::mutex mutex;
    std::unordered_map<socket_t, Connection*> parked;
    httplib::TaskQueue* queue = nullptr; // while serving
    bool running = false;
    int epoll = -1;
    int wake = -1;
    std::thread thread;
    std::chrono::seconds idle;
    std::function<void(Connection*)> serve;
    std::function<void(Connection*)> close;

    explicit Parking(int idleSeconds)
        : idle(std::max(1, idleSeconds))
    {
    }

    // Parks `connection` until its next request; false when parking has ended (the server stops).
    bool park(Connection* connection)
    {
        std::lock_guard lock(mutex);
        if (!running)
            return false;
        connection->parkedAt = ParkingClock::now();
        epoll_event event {};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = connection->socket;
        if (epoll_ctl(epoll, EPOLL_CTL_ADD, connection->socket, &event) != 0)
            return false;
        parked.emplace(connection->socket, connection);
        return true;
    }

    void start(httplib::TaskQueue* workers)
    {
        std::lock_guard lock(mutex);
        queue = workers;
        epoll = epoll_create1(EPOLL_CLOEXEC);
        wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.fd = wake;
        epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &event);
        running = true;
        thread = std::thread([this] { loop(); });
    }

    // Ends parking and closes every parked connection; from the thread that shuts the queue down,
    // before its workers are joined.
    void stop()
    {
        {
            std::lock_guard lock(mutex);
            if (!running)
                return;
            running = false;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
        thread.join();
        std::lock_guard lock(mutex);
        for (auto& [socket, connection] : parked)
            close(connection);
        parked.clear();
        ::close(epoll);
        ::close(wake);
        queue = nullptr;
    }

    void loop()
    {
        epoll_event events[256];
        ParkingClock::time_point lastSweep = ParkingClock::now();
        for (;;) {
            const int ready = epoll_wait(epoll, events, int(std::size(events)), 250);
            std::lock_guard lock(mutex);
            if (!running)
                return;
            for (int i = 0; i < ready; ++i) {
                const auto found = parked.find(events[i].data.fd);
                if (found == parked.end())
                    continue;
                Connection* connection = found->second;
                epoll_ctl(epoll, EPOLL_CTL_DEL, connection->socket, nullptr);
                parked.erase(found);
                if (connection->refused) {
                    // Whatever the refused client still sends is read and dropped until it closes.
                    char scratch[4096];
                    ssize_t n = 0;
                    do
                        n = ::recv(connection->socket, scratch, sizeof scratch, MSG_DONTWAIT);
                    while (n > 0);
                    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                        close(connection);
                        continue;
                    }
                    epoll_event again {};
                    again.events = EPOLLIN | EPOLLRDHUP;
                    again.data.fd = connection->socket;
                    epoll_ctl(epoll, EPOLL_CTL_ADD, connection->socket, &again);
                    parked.emplace(connection->socket, connection);
                    continue;
                }
                queue->enqueue([this, connection] { serve(connection); });
            }
            const ParkingClock::time_point now = ParkingClock::now();
            if (now - lastSweep < std::chrono::seconds(1))
                continue;
            lastSweep = now;
            for (auto it = parked.begin(); it != parked.end();) {
                const auto allowed = it->second->refused ? std::chrono::seconds(2) : idle;
                if (now - it->second->parkedAt < allowed) {
                    ++it;
                    continue;
                }
                epoll_ctl(epoll, EPOLL_CTL_DEL, it->first, nullptr);
                close(it->second);
                it = parked.erase(it);
            }
        }
    }
};

namespace {

// The workers' pool, which starts parking with it and ends parking before its workers are joined.
class ParkingPool : public httplib::ThreadPool
{
public:
    ParkingPool(size_t workers, std::shared_ptr<ParkingHttpServer::Parking> parking)
        : httplib::ThreadPool(workers)
        , m_parking(std::move(parking))
    {
        m_parking->start(this);
    }
    void shutdown() override
    {
        m_parking->stop();
        httplib::ThreadPool::shutdown();
    }

private:
    std::shared_ptr<ParkingHttpServer::Parking> m_parking;
};

} // namespace

ParkingHttpServer::ParkingHttpServer(size_t workers, size_t maxConnections, int idleSeconds)
    : m_workers(workers)
    , m_maxConnections(maxConnections)
    , m_parking(std::make_shared<Parking>(idleSeconds))
{
    m_parking->serve = [this](Connection* connection) { serve(connection); };
    m_parking->close = [this](Connection* connection) { close(connection); };
    new_task_queue = [this] { return new ParkingPool(m_workers, m_parking); };
}

ParkingHttpServer::~ParkingHttpServer()
{
    m_parking->stop();
}

bool ParkingHttpServer::process_and_close_socket(socket_t sock)
{
    if (m_open.fetch_add(1) >= m_maxConnections) {
        refuse(sock);
        return false;
    }
    auto* connection = new Connection;
    connection->socket = sock;
    // A client sends its request right after connecting, mostly: it is served at once; one that
    // connects ahead waits parked.
    if (waitFor(sock, POLLIN, 0) || !m_parking->park(connection))
        serve(connection);
    return true;
}

void ParkingHttpServer::serve(Connection* connection)
{
    ConnectionStream stream(*connection, millisecondsOf(read_timeout_sec_, read_timeout_usec_),
        millisecondsOf(write_timeout_sec_, write_timeout_usec_));
    for (;;) {
        if (svr_sock_ == INVALID_SOCKET) {
            close(connection);
            return;
        }
        std::string().swap(connection->buffered);
        connection->taken = 0;
        const bool last = connection->served + 1 >= keep_alive_max_count_;
        bool closedByClient = false;
        const bool answered = process_request(stream, last, closedByClient, nullptr);
        ++connection->served;
        if (!answered || closedByClient || last) {
            close(connection);
            return;
        }
        // The next request, sent already or within a moment (a client that asks again as soon as it has
        // its answer), is served on; otherwise the connection waits parked, keeping no read buffer.
        if (waitFor(connection->socket, POLLIN, kLingerMs))
            continue;
        std::string().swap(connection->buffered);
        if (!m_parking->park(connection))
            close(connection);
        return;
    }
}

void ParkingHttpServer::close(Connection* connection)
{
    if (!connection->refused)
        ::shutdown(connection->socket, SHUT_RDWR);
    ::close(connection->socket);
    delete connection;
    m_open.fetch_sub(1);
}

void ParkingHttpServer::refuse(socket_t sock)
{
    httplib::Response response;
    sendError(response, 503, "The server has as many connections open as it takes; try again shortly");
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: " + std::string(kJsonContentType)
        + "\r\nContent-Length: " + std::to_string(response.body.size())
        + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + response.body;
    [[maybe_unused]] const ssize_t sent = ::send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Closed once the client has read it and closed its side, so that what it sent meanwhile does
    // not turn the close into a reset that loses the answer.
    ::shutdown(sock, SHUT_WR);
    auto* connection = new Connection;
    connection->socket = sock;
    connection->refused = true;
    if (!m_parking->park(connection))
        close(connection);
}

} // namespace standin
