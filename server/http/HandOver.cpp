/*
 * Stands between the connection's parser and the routes: handOver() builds the httplib request a
 * handler expects, and runHandler() runs the handler and gathers its answer with any stream it
 * opened.
 */
#include "http/HandOver.h"

#include "http/JsonReply.h"
#include "http/RequestParts.h"

namespace standin {

std::shared_ptr<httplib::Request> handOver(const RequestHead& head, const std::string& target, std::string body, const ConnectionEnds& ends)
{
    auto request = std::make_shared<httplib::Request>();
    request->method = head.method;
    request->target = target;
    request->version = "HTTP/1.1";
    const std::size_t query = request->target.find('?');
    // Split at the '?' before decoding, so that an escaped %3F stays part of the path.
    request->path = percentDecoded(std::string_view(request->target).substr(0, query), false);
    if (query != std::string::npos)
        readQuery(std::string_view(request->target).substr(query + 1), request->params);
    for (const auto& [name, value] : head.headers)
        request->headers.emplace(name, value);
    request->body = std::move(body);
    request->remote_addr = ends.remoteAddress;
    request->remote_port = ends.remotePort;
    request->local_addr = ends.localAddress;
    request->local_port = ends.localPort;
    // Comes last because it reads the headers and body filled in above.
    if (request->is_multipart_form_data() && !readMultipartForm(request->get_header_value("Content-Type"), request->body, request->files))
        return nullptr;
    return request;
}

Handled runHandler(const HttpServer::Handler& handler, const httplib::Request& request)
{
    Handled handled;
    handled.response = std::make_shared<httplib::Response>();
    handled.response->status = -1;
    {
        // In place before the handler runs and emptied after the catch, so a stream opened by a
        // handler that then threw is still found, and closed below because the answer is now a
        // 500.
        StreamedAnswer::Slot slot;
        try {
            if (handler)
                handler(request, *handled.response);
        } catch (...) {
            *handled.response = httplib::Response();
            sendError(*handled.response, 500, "Internal server error");
        }
        handled.streamed = slot.take();
    }
    // A status still at -1 counts as no success here, so its stream is closed as well.
    if (handled.streamed && (handled.response->status < 200 || handled.response->status > 299)) {
        handled.streamed->closed();
        handled.streamed.reset();
    }
    return handled;
}

} // namespace standin
