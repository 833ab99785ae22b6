#pragma once
// Raw sockets to a server on this machine, for the clients of the tests, the fuzz targets and the
// benchmarks that speak bytes rather than requests. Every call goes on when a signal interrupts it:
// libFuzzer's timer interrupts the process every few seconds, and a poll, connect, send or recv cut
// short by it is no answer of the server's (a wait read as "nothing came" failed the fuzz check).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace loopback {

// Waits up to `timeoutMs` for `events` on `fd`: what poll answers (0 when the time ran out), the wait
// going on with what is left of it after a signal.
inline int waitFor(int fd, short events, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd one { fd, events, 0 };
        // Rounded up: a wait cut short a moment before its end must not end early.
        const int left = timeoutMs <= 0
            ? timeoutMs
            : int(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
        const int ready = poll(&one, 1, left);
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}
inline bool readable(int fd, int timeoutMs) { return waitFor(fd, POLLIN, timeoutMs) > 0; }

inline ssize_t sendSome(int fd, const char* data, size_t size, int flags = 0)
{
    for (;;) {
        const ssize_t n = ::send(fd, data, size, flags | MSG_NOSIGNAL);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

inline ssize_t receiveSome(int fd, char* buffer, size_t size, int flags = 0)
{
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, size, flags);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// All of `bytes`, or false once the connection has failed or been closed.
inline bool sendAll(int fd, const std::string& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = sendSome(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

struct Options
{
    const char* host = "127.0.0.1";
    const char* source = nullptr; // any 127.x.y.z is this machine: the server sees as many peers
    int receiveBuffer = 0; // bytes; 0 keeps the system's
    bool nonBlocking = false; // once connected
};

// A connected socket to `port`, or -1. A connect cut short by a signal goes on by itself: it is
// waited for, and its outcome read.
inline int connectTo(int port, const Options& options = {})
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (options.receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &options.receiveBuffer, sizeof options.receiveBuffer);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (options.source) {
        sockaddr_in local {};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, options.source, &local.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, options.host, &address.sin_addr);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!connected && (errno == EINTR || errno == EINPROGRESS) && waitFor(fd, POLLOUT, 60000) > 0) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    if (!connected) {
        close(fd);
        return -1;
    }
    if (options.nonBlocking)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

} // namespace loopback
