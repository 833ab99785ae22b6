#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <memory>

namespace standin {

// httplib's server, with connections kept open between requests parked instead of held: httplib gives
// each connection a worker for as long as it stays open, so that as many clients keeping a connection
// open as there are workers leave every later client waiting in the queue, unanswered, however idle
// they are. Here a worker serves a connection's request (and those already sent after it) and then
// hands the connection to one thread that waits on every idle connection at once; the connection
// goes back to the queue when its next request comes. An idle connection thus costs a descriptor and
// no worker. One left idle for the keep-alive time is closed; past `maxConnections` open at once a new
// connection is answered 503 with the error body and closed.
class ParkingHttpServer : public httplib::Server
{
public:
    ParkingHttpServer(size_t workers, size_t maxConnections, int idleSeconds);
    ~ParkingHttpServer() override;

    // Connections open now: served, queued or parked.
    size_t openConnections() const { return m_open.load(); }

    struct Connection;
    struct Parking;

private:
    bool process_and_close_socket(socket_t sock) override;
    // Serves the requests that came on `connection`, then parks it or closes it.
    void serve(Connection* connection);
    void close(Connection* connection);
    void refuse(socket_t sock);

    const size_t m_workers;
    const size_t m_maxConnections;
    std::atomic<size_t> m_open { 0 };
    std::shared_ptr<Parking> m_parking;
};

} // namespace standin
