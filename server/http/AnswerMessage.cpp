/*
 * Turns a handler's httplib response into a Beast message, or just its head as text. Both
 * errorMessage and streamHead go through answerMessage, so the header filtering and connection
 * fields are decided in one place. A body that is sent is moved out of the caller's response,
 * which must not be read for it afterwards.
 */
#include "http/AnswerMessage.h"

#include "http/HttpServer.h"
#include "http/JsonReply.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/write.hpp>

#include <sstream>

namespace standin {

namespace beast = boost::beast;
namespace http = beast::http;

http::response<http::string_body> answerMessage(int status, httplib::Response& response, bool keepAlive, int idleSeconds,
    std::size_t requestsLeft, bool headOnly, const std::string& timing)
{
    http::response<http::string_body> message;
    message.version(11);
    message.result(unsigned(status));
    if (http::obsolete_reason(message.result()) == "<unknown-status>")
        message.reason("Unknown");
    bool hasRetryAfter = false;
    for (const auto& [name, value] : response.headers) {
        // The explicit length 3 keeps the NUL in the searched set; as a plain C string it would
        // end before it.
        if (beast::iequals(name, "Content-Length") || beast::iequals(name, "Connection") || beast::iequals(name, "Keep-Alive")
            || beast::iequals(name, "Transfer-Encoding") || beast::iequals(name, kDropConnectionHeader) || name.empty()
            || name.find_first_of("\r\n: \t") != std::string::npos || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            continue;
        hasRetryAfter = hasRetryAfter || beast::iequals(name, "Retry-After");
        // insert, unlike set, keeps repeated names, so two Set-Cookie headers both go out.
        message.insert(name, value);
    }
    // Every busy or too-many answer says when to ask again.
    if ((status == 429 || status == 503) && !hasRetryAfter)
        message.set(http::field::retry_after, "1");
    const bool bodiless = status < 200 || status == 204 || status == 304;
    if (!bodiless) {
        // Set before the move empties the body; a head-only answer to a 500-byte body still says
        // 500.
        message.content_length(response.body.size());
        if (!headOnly)
            message.body() = std::move(response.body);
    }
    if (keepAlive) {
        message.set(http::field::connection, "keep-alive");
        message.set(http::field::keep_alive, "timeout=" + std::to_string(idleSeconds) + ", max=" + std::to_string(requestsLeft));
    } else {
        message.set(http::field::connection, "close");
    }
    if (!timing.empty())
        message.set("Server-Timing", timing);
    return message;
}

http::response<http::string_body> errorMessage(int status, const std::string& text)
{
    httplib::Response response;
    sendError(response, status, text);
    return answerMessage(status, response, false, 0, 0, false);
}

std::string streamHead(int status, httplib::Response& response)
{
    // Head-only leaves the body in response; the length set from it is then erased, as it would
    // not match the stream.
    http::response<http::string_body> message = answerMessage(status, response, false, 0, 0, true);
    message.erase(http::field::content_length);
    std::ostringstream head;
    head << message.base();
    return head.str();
}

} // namespace standin
