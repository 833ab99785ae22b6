#pragma once

namespace httplib {
struct Request;
}

namespace standin {

// httplib does not hand its sockets to handlers or let a stopping server close idle keep-alive
// connections; these find the accepted sockets through the process's descriptors instead.
class Connections
{
public:
    // Shuts down the connection a request came on, so the client gets no answer at all. False
    // when the connection could not be found.
    static bool closeConnectionOf(const httplib::Request& request);
    // Shuts down every accepted connection of the server listening on `localPort`, so workers
    // waiting on idle keep-alive connections end at once. Gives how many were shut down.
    static int closeAllOnPort(int localPort);
};

} // namespace standin
