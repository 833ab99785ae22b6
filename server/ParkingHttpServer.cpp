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
#include <vector>

namespace standin {

using ParkingClock = std::chrono::steady_clock;

// How long a worker waits on a connection it has answered for the next request before handing it
// back: handing a connection over and back costs two thread switches, more than a client asking again
// at once takes, and the wait holds a worker no longer than this.
constexpr int kLingerMs = 2;
// What one read takes off a socket, and the most one connection is read for at a time, so that one
// sending fast leaves the others their turn.
constexpr size_t kReadBytes = 64 * 1024;
constexpr size_t kReadTurnBytes = 1024 * 1024;
// A refused connection is closed once its client has closed it (so that what it still sends does not
// turn the close into a reset that loses the answer), or after this.
constexpr auto kRefusedLinger = std::chrono::seconds(2);
// Refused connections kept lingering at most; past it a refused connection is closed at once, so a
// flood of them cannot take the descriptors lingering keeps.
constexpr size_t kMaxLingering = 1024;
constexpr size_t kMaxDrained = 2 * 1024 * 1024;
constexpr size_t kDrainTurnBytes = 64 * 1024;

struct ParkingHttpServer::Connection
{
    socket_t socket = INVALID_SOCKET;
    std::string peer; // the key its peer is counted under
    // What has been read and not yet served: the request being read, and any sent after it.
    std::string buffered;
    RequestFramer framer;
    size_t served = 0;
    // The client has closed its side: what it sent is served, then the connection closes.
    bool peerClosed = false;
    // Answered with a refusal and shut for writing: read and dropped until the client closes.
    bool refused = false;
    bool lingering = false; // refused, and counted among those lingering
    bool counted = false; // among the open connections (not refused as it was accepted)
    size_t drained = 0; // bytes read and dropped since it was refused
    // When the connection last became idle (nothing of a next request yet), when its request's first
    // bytes came, and when its head was done.
    ParkingClock::time_point idleSince;
    ParkingClock::time_point requestStart;
    ParkingClock::time_point bodyStart;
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

std::string peerAddressOf(socket_t socket)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    int port = 0;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return addressText(address, port);
}

// Reads what has come on `connection` without waiting, at most a turn's worth: false when the
// client has closed its side or the connection failed.
bool readAvailable(ParkingHttpServer::Connection& connection)
{
    // Read into a buffer of the thread's and only then kept: a connection keeps what it was sent,
    // not the room of a read.
    thread_local std::unique_ptr<char[]> scratch(new char[kReadBytes]);
    size_t taken = 0;
    while (taken < kReadTurnBytes) {
        ssize_t n = 0;
        do
            n = ::recv(connection.socket, scratch.get(), kReadBytes, MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
        if (n == 0)
            return false;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        connection.buffered.append(scratch.get(), size_t(n));
        taken += size_t(n);
        if (size_t(n) < kReadBytes)
            return true;
    }
    return true;
}

// One request of a connection as httplib's request processing reads it: the bytes its framing
// found, from memory (whatever httplib leaves unread of them is dropped with them); answers are
// written to the socket with the server's write time-out.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(ParkingHttpServer::Connection& connection, size_t end, int writeTimeoutMs)
        : m_connection(connection)
        , m_end(end)
        , m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override { return m_taken < m_end; }
    bool is_writable() const override { return waitFor(m_connection.socket, POLLOUT, m_writeTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override
    {
        const size_t count = std::min(size, m_end - m_taken);
        std::memcpy(ptr, m_connection.buffered.data() + m_taken, count);
        m_taken += count;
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
    const size_t m_end;
    size_t m_taken = 0;
    const int m_writeTimeoutMs;
};

std::string errorAnswer(int status, const std::string& message, bool retryAfter)
{
    httplib::Response response;
    sendError(response, status, message);
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status)
        + "\r\nContent-Type: " + std::string(kJsonContentType) + "\r\nContent-Length: "
        + std::to_string(response.body.size()) + (retryAfter ? "\r\nRetry-After: 1" : "")
        + "\r\nConnection: close\r\n\r\n" + response.body;
}

} // namespace

std::string peerKey(const std::string& address)
{
    in6_addr v6 {};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    std::memset(v6.s6_addr + 8, 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

std::string peerPrefix(const std::string& address)
{
    in6_addr v6 {};
    if (address.find(':') != std::string::npos && inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        std::memset(v6.s6_addr + 6, 0, 10);
        char text[INET6_ADDRSTRLEN] = {};
        inet_ntop(AF_INET6, &v6, text, sizeof text);
        return std::string(text) + "/48";
    }
    in_addr v4 {};
    if (inet_pton(AF_INET, address.c_str(), &v4) != 1)
        return address;
    v4.s_addr &= htonl(0xffffff00u);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &v4, text, sizeof text);
    return std::string(text) + "/24";
}

// The connections no worker has: idle, being read, or refused; and the one thread that waits on
// them all, reads them, hands each whole request to the workers and closes those past a deadline.
struct ParkingHttpServer::Parking
{
    // Held by the parking thread while it reads and frames, which refuses and parks connections as
    // the workers do: taken again on the same thread.
    std::recursive_mutex mutex;
    std::unordered_map<socket_t, Connection*> parked;
    // The counts of open connections, taken where connections are accepted and closed.
    std::mutex counts;
    std::unordered_map<std::string, size_t> perPeer; // open connections by peer key
    size_t lingering = 0;
    std::unique_ptr<httplib::ThreadPool> workers; // while serving
    bool running = false;
    int epoll = -1;
    int wake = -1;
    std::thread thread;
    std::chrono::seconds idle;
    std::function<void(Connection*)> serve;
    std::function<void(Connection*)> close;
    std::function<RequestFramer::State(Connection*)> frame;
    std::function<void(Connection*)> refuseRequest;

    explicit Parking(int idleSeconds)
        : idle(std::max(1, idleSeconds))
    {
    }

    // Waits for what `connection` sends next; false when parking has ended (the server stops).
    bool park(Connection* connection)
    {
        std::lock_guard lock(mutex);
        if (!running)
            return false;
        if (connection->buffered.empty())
            connection->idleSince = ParkingClock::now();
        epoll_event event {};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = connection->socket;
        if (epoll_ctl(epoll, EPOLL_CTL_ADD, connection->socket, &event) != 0)
            return false;
        parked.emplace(connection->socket, connection);
        return true;
    }

    void start(size_t workerCount)
    {
        std::lock_guard lock(mutex);
        workers = std::make_unique<httplib::ThreadPool>(workerCount);
        epoll = epoll_create1(EPOLL_CLOEXEC);
        wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.fd = wake;
        epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &event);
        running = true;
        thread = std::thread([this] { loop(); });
    }

    // Ends parking, lets the workers finish and closes every parked connection.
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
        // Workers under way find parking ended and close their connections themselves.
        workers->shutdown();
        std::lock_guard lock(mutex);
        for (auto& [socket, connection] : parked)
            close(connection);
        parked.clear();
        ::close(epoll);
        ::close(wake);
        workers.reset();
    }

    void unpark(std::unordered_map<socket_t, Connection*>::iterator it)
    {
        epoll_ctl(epoll, EPOLL_CTL_DEL, it->first, nullptr);
        parked.erase(it);
    }

    // What came on a parked connection: read, framed, and its request handed on once whole.
    void readable(std::unordered_map<socket_t, Connection*>::iterator it)
    {
        Connection* connection = it->second;
        if (connection->refused) {
            // Dropped a turn at a time; a client that goes on sending a body it was refused is closed
            // once past kMaxDrained, answer read or not, so that it cannot keep this thread busy.
            char scratch[16384];
            ssize_t n = 0;
            size_t turn = 0;
            do {
                n = ::recv(connection->socket, scratch, sizeof scratch, MSG_DONTWAIT);
                turn += size_t(std::max<ssize_t>(n, 0));
            } while (n > 0 && turn < kDrainTurnBytes);
            connection->drained += turn;
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || connection->drained > kMaxDrained) {
                unpark(it);
                close(connection);
            }
            return;
        }
        const bool wasEmpty = connection->buffered.empty();
        const bool open = readAvailable(*connection);
        if (wasEmpty && !connection->buffered.empty())
            connection->requestStart = ParkingClock::now();
        const RequestFramer::State state = frame(connection);
        if (state == RequestFramer::State::Complete) {
            connection->peerClosed = !open;
            unpark(it);
            workers->enqueue([this, connection] { serve(connection); });
            return;
        }
        if (state == RequestFramer::State::Refused) {
            unpark(it);
            refuseRequest(connection);
            return;
        }
        if (!open) {
            unpark(it);
            close(connection);
        }
    }

    // Closes the connections past their deadline: idle past the keep-alive time, a head or a body
    // too slow, a refused one whose client has not closed.
    void sweep(ParkingClock::time_point now)
    {
        std::vector<std::pair<Connection*, bool>> late; // and whether it is answered
        for (auto it = parked.begin(); it != parked.end();) {
            Connection* connection = it->second;
            bool over = false;
            bool answer = false;
            if (connection->refused) {
                over = now - connection->idleSince >= kRefusedLinger;
            } else if (connection->buffered.empty()) {
                over = now - connection->idleSince >= idle;
            } else if (connection->framer.state() == RequestFramer::State::Head) {
                over = answer = now - connection->requestStart >= std::chrono::seconds(kHeadSeconds);
            } else {
                const auto allowed = std::chrono::seconds(kHeadSeconds)
                    + std::chrono::seconds(connection->framer.bodyBytes() / kMinBodyBytesPerSecond);
                over = answer = now - connection->bodyStart >= allowed;
            }
            if (!over) {
                ++it;
                continue;
            }
            epoll_ctl(epoll, EPOLL_CTL_DEL, it->first, nullptr);
            it = parked.erase(it);
            late.emplace_back(connection, answer);
        }
        // Answered once the table is no longer walked: answering parks the connection again.
        for (auto [connection, answer] : late) {
            if (answer) {
                connection->framer.refuse(408, "The request did not come in time");
                refuseRequest(connection);
            } else {
                close(connection);
            }
        }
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
                if (found != parked.end())
                    readable(found);
            }
            const ParkingClock::time_point now = ParkingClock::now();
            if (now - lastSweep < std::chrono::milliseconds(500))
                continue;
            lastSweep = now;
            sweep(now);
        }
    }
};

namespace {

// What httplib's accept loop hands each accepted connection to: run at once on that thread, so the
// connection bound is decided where connections are accepted, whatever the workers are doing.
class AcceptingQueue : public httplib::TaskQueue
{
public:
    explicit AcceptingQueue(std::shared_ptr<ParkingHttpServer::Parking> parking, size_t workers)
        : m_parking(std::move(parking))
    {
        m_parking->start(workers);
    }
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override { m_parking->stop(); }

private:
    std::shared_ptr<ParkingHttpServer::Parking> m_parking;
};

} // namespace

ParkingHttpServer::ParkingHttpServer(size_t workers, size_t maxConnections, int idleSeconds)
    : m_workers(workers)
    , m_maxConnections(maxConnections)
    , m_peerShare(maxConnections)
    , m_parking(std::make_shared<Parking>(idleSeconds))
{
    m_parking->serve = [this](Connection* connection) { serve(connection); };
    m_parking->close = [this](Connection* connection) { close(connection); };
    m_parking->frame = [this](Connection* connection) { return frame(connection); };
    m_parking->refuseRequest = [this](Connection* connection) { refuseRequest(connection); };
    new_task_queue = [this] { return new AcceptingQueue(m_parking, m_workers); };
}

ParkingHttpServer::~ParkingHttpServer()
{
    m_parking->stop();
}

bool ParkingHttpServer::process_and_close_socket(socket_t sock)
{
    const std::string peer = peerKey(peerAddressOf(sock));
    bool taken = false;
    {
        std::lock_guard lock(m_parking->counts);
        const auto fromPeer = m_parking->perPeer.find(peer);
        taken = m_open.load() < m_maxConnections
            && (fromPeer == m_parking->perPeer.end() || fromPeer->second < m_peerShare);
        if (taken) {
            ++m_parking->perPeer[peer];
            ++m_open;
        }
    }
    if (!taken) {
        refuse(sock);
        return false;
    }
    auto* connection = new Connection;
    connection->socket = sock;
    connection->peer = peer;
    connection->counted = true;
    if (!m_parking->park(connection))
        close(connection);
    return true;
}

RequestFramer::State ParkingHttpServer::frame(Connection* connection)
{
    RequestFramer& framer = connection->framer;
    // HTTP/1.1 has a server pass over empty lines before a request (some clients end a body with one).
    if (framer.state() == RequestFramer::State::Head) {
        size_t blank = 0;
        while (connection->buffered.compare(blank, 2, "\r\n") == 0)
            blank += 2;
        connection->buffered.erase(0, blank);
    }
    RequestFramer::State state = framer.advance(connection->buffered);
    if (state != RequestFramer::State::HeadDone)
        return state;
    connection->bodyStart = ParkingClock::now();
    HeadDecision decision { payload_max_length_, 0, {} };
    if (m_headCheck)
        decision = m_headCheck(framer.head(), peerAddressOf(connection->socket));
    if (decision.status >= 400) {
        framer.refuse(decision.status, decision.message);
        return framer.state();
    }
    framer.acceptBody(std::min(decision.maxBodyBytes, payload_max_length_));
    state = framer.advance(connection->buffered);
    // A client that waits to be told to send its body is told here, where the body is read; httplib,
    // given the whole request, would tell it again after it has sent it.
    const std::optional<std::string> expect = framer.head().header("Expect");
    if (expect && state == RequestFramer::State::Body) {
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] const ssize_t sent
            = ::send(connection->socket, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    if (expect) {
        const size_t at = connection->buffered.find("\r\nExpect:");
        const size_t lower = at == std::string::npos ? connection->buffered.find("\r\nexpect:") : at;
        if (lower != std::string::npos && lower < framer.headEnd())
            connection->buffered[lower + 2] = 'X';
    }
    return state;
}

void ParkingHttpServer::serve(Connection* connection)
{
    for (;;) {
        if (svr_sock_ == INVALID_SOCKET) {
            close(connection);
            return;
        }
        const size_t end = connection->framer.end();
        const bool last = connection->served + 1 >= keep_alive_max_count_;
        bool closedByClient = false;
        bool answered = false;
        {
            ConnectionStream stream(*connection, end, millisecondsOf(write_timeout_sec_, write_timeout_usec_));
            answered = process_request(stream, last, closedByClient, nullptr);
        }
        ++connection->served;
        connection->buffered.erase(0, end);
        connection->framer.reset();
        if (!answered || closedByClient || last) {
            close(connection);
            return;
        }
        connection->requestStart = ParkingClock::now();
        RequestFramer::State state = frame(connection);
        // The next request, sent already or within a moment (a client that asks again as soon as it has
        // its answer), is served on; otherwise the connection goes back to be read.
        if (state != RequestFramer::State::Complete && state != RequestFramer::State::Refused
            && !connection->peerClosed && waitFor(connection->socket, POLLIN, kLingerMs)) {
            connection->peerClosed = !readAvailable(*connection);
            state = frame(connection);
        }
        if (state == RequestFramer::State::Complete)
            continue;
        if (state == RequestFramer::State::Refused) {
            refuseRequest(connection);
            return;
        }
        if (connection->peerClosed) {
            close(connection);
            return;
        }
        connection->buffered.shrink_to_fit();
        if (!m_parking->park(connection))
            close(connection);
        return;
    }
}

void ParkingHttpServer::refuseRequest(Connection* connection)
{
    const FramingRefusal& refusal = connection->framer.refusal();
    linger(connection, errorAnswer(refusal.status, refusal.message, false));
}

void ParkingHttpServer::linger(Connection* connection, const std::string& answer)
{
    [[maybe_unused]] const ssize_t sent
        = ::send(connection->socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(connection->socket, SHUT_WR);
    std::string().swap(connection->buffered);
    connection->refused = true;
    connection->idleSince = ParkingClock::now();
    {
        std::lock_guard lock(m_parking->counts);
        connection->lingering = m_parking->lingering < kMaxLingering;
        m_parking->lingering += connection->lingering ? 1 : 0;
    }
    if (!connection->lingering || !m_parking->park(connection))
        close(connection);
}

void ParkingHttpServer::close(Connection* connection)
{
    if (!connection->refused)
        ::shutdown(connection->socket, SHUT_RDWR);
    ::close(connection->socket);
    {
        std::lock_guard lock(m_parking->counts);
        if (connection->lingering)
            --m_parking->lingering;
        if (connection->counted) {
            const auto fromPeer = m_parking->perPeer.find(connection->peer);
            if (fromPeer != m_parking->perPeer.end() && --fromPeer->second == 0)
                m_parking->perPeer.erase(fromPeer);
            --m_open;
        }
    }
    delete connection;
}

void ParkingHttpServer::refuse(socket_t sock)
{
    auto* connection = new Connection;
    connection->socket = sock;
    linger(connection,
        errorAnswer(503, "The server has as many connections open as it takes; try again shortly", true));
}

} // namespace standin
