#include "Connections.h"

#include <httplib.h>

#include <netdb.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <functional>

namespace standin {

namespace {

std::string numericHost(const sockaddr_storage& address, socklen_t length)
{
    char host[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, nullptr, 0, NI_NUMERICHOST)
        != 0)
        return {};
    return host;
}

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// Calls `visit` with every connected socket whose local port is `localPort` (the listening
// socket has no peer and is left out), with the peer's address and port.
void forEachConnection(int localPort, const std::function<bool(int fd, const std::string& peer, int peerPort)>& visit)
{
    std::error_code ec;
    // Stepped with error codes: other threads open and close descriptors meanwhile.
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        int fd = -1;
        auto [ptr, err] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (err != std::errc() || ptr != name.data() + name.size())
            continue;
        sockaddr_storage local {}, peer {};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 || portOf(local) != localPort)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            continue;
        if (!visit(fd, numericHost(peer, peerLength), portOf(peer)))
            return;
    }
}

void shutDown(int fd)
{
    // The shutdown tells the client at once that no answer comes; the zero linger makes
    // httplib's later close drop anything it still tries to write.
    linger reset { 1, 0 };
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    shutdown(fd, SHUT_RDWR);
}

} // namespace

bool Connections::closeConnectionOf(const httplib::Request& request)
{
    // The connection is the one whose local port and peer are the request's. It stays open while
    // its handler runs, so the match cannot be a reused descriptor.
    bool found = false;
    forEachConnection(request.local_port, [&](int fd, const std::string& peer, int peerPort) {
        if (peerPort != request.remote_port || peer != request.remote_addr)
            return true;
        shutDown(fd);
        found = true;
        return false;
    });
    return found;
}

int Connections::closeAllOnPort(int localPort)
{
    int count = 0;
    forEachConnection(localPort, [&](int fd, const std::string&, int) {
        shutdown(fd, SHUT_RDWR);
        ++count;
        return true;
    });
    return count;
}

} // namespace standin
