#pragma once

#include "http/HttpServer.h"
#include "http/StreamedAnswer.h"

#include <httplib.h>

#include <memory>
#include <string>

namespace standin {

// The two ends of a connection, as a route is told them.
struct ConnectionEnds
{
    std::string remoteAddress;
    int remotePort = 0;
    std::string localAddress;
    int localPort = 0;
};

// The request a route is handed, from what the parser read: its method, its target in origin form
// decoded into its path and query items, the head's fields (a chunked body's trailers are dropped)
// and the body; nothing when it says it is a multipart form and is not one.
std::shared_ptr<httplib::Request> handOver(const RequestHead& head, const std::string& target, std::string body, const ConnectionEnds& ends);

// What a handler answered: its answer (a status of -1 when it set none), and the stream it made of
// it, if any (only for a 2xx answer: another closes it).
struct Handled
{
    std::shared_ptr<httplib::Response> response;
    std::shared_ptr<StreamedAnswer> streamed;
};

// Runs the handler on the request, on the calling worker: a handler that throws answers 500.
Handled runHandler(const HttpServer::Handler& handler, const httplib::Request& request);

} // namespace standin
