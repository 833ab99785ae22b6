#pragma once

#include "RequestFraming.h"

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace standin {

// httplib's server, with its connections read by one thread and its workers given whole requests
// only. httplib gives each connection a worker for as long as it stays open, reading its request as
// it comes: as many clients keeping a connection open, or sending slowly, as there are workers leave
// every later client waiting unanswered. Here one thread waits on every connection at once and reads
// what comes, framing each request (RequestFramer) within its bounds and deadlines: the head within
// kHeadSeconds, the body at kMinBodyBytesPerSecond at least, within the size its route takes whatever
// its framing. Only then does a worker run httplib's processing of it, from memory; requests sent
// after it on the connection (pipelined) are served in order by the same worker. A connection that
// is idle or slow thus costs a descriptor and no worker.
// Connections are counted where they are accepted: past `maxConnections` open at once, or past its
// peer's share of them, a new connection is answered 503 with the error body and closed. One left
// idle for the keep-alive time is closed.
class ParkingHttpServer : public httplib::Server
{
public:
    static constexpr int kHeadSeconds = 10;
    // A body gets kHeadSeconds to start and then as long again as its bytes take at this rate.
    static constexpr std::size_t kMinBodyBytesPerSecond = 1024;

    // What is decided on a request once its head is read, before its body is: the most its body may
    // take, or a refusal (a status of 400 or more, and its words).
    struct HeadDecision
    {
        std::size_t maxBodyBytes = 0;
        int status = 0;
        std::string message;
    };
    using HeadCheck = std::function<HeadDecision(const RequestHead& head, const std::string& peer)>;

    ParkingHttpServer(size_t workers, size_t maxConnections, int idleSeconds);
    ~ParkingHttpServer() override;

    // Without one, every body may take the payload limit (set_payload_max_length).
    void setHeadCheck(HeadCheck check) { m_headCheck = std::move(check); }
    // The connections one peer may have open at once (an IPv6 peer counted by its /64); all of them
    // unless set.
    void setPeerShare(size_t connections) { m_peerShare = connections; }

    // Connections open now: being read, served, or idle.
    size_t openConnections() const { return m_open.load(); }

    struct Connection;
    struct Parking;

private:
    bool process_and_close_socket(socket_t sock) override;
    // Frames what has been read of the request at the head of `connection`'s buffer, deciding on
    // its head; the framer's state.
    RequestFramer::State frame(Connection* connection);
    // Serves the whole requests `connection` has, in order, then hands it back to be read or closes it.
    void serve(Connection* connection);
    // Answers a request refused before any handler saw it, and drains the connection until it closes.
    void refuseRequest(Connection* connection);
    // Sends `answer`, shuts the connection for writing and keeps it, reading and dropping what comes,
    // until its client closes (so that what it sent meanwhile does not turn the close into a reset
    // that loses the answer) or a moment has passed.
    void linger(Connection* connection, const std::string& answer);
    void close(Connection* connection);
    // Answers a connection over the bound 503 and closes it.
    void refuse(socket_t sock);

    const size_t m_workers;
    const size_t m_maxConnections;
    size_t m_peerShare;
    std::atomic<size_t> m_open { 0 };
    HeadCheck m_headCheck;
    std::shared_ptr<Parking> m_parking;
};

// The key one peer's connections and attempts are counted under: its address, and an IPv6 address
// by its /64 (what one host is commonly given).
std::string peerKey(const std::string& address);
// A wider net for the same peer: an IPv4 address by its /24, an IPv6 one by its /48.
std::string peerPrefix(const std::string& address);

} // namespace standin
