/*
 * Decides which request heads are taken and with what status the others are refused.
 * versionAsOneOne() works on raw bytes, framingRefusal() turns a parser error into an answer, and
 * readHead() checks a parsed head while copying its fields into a RequestHead. The remaining
 * functions answer single questions about a target, a host value or a head. They share no state,
 * and a refusal is returned as a value rather than thrown.
 */
#include "http/HeadRules.h"

#include "http/RequestParts.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <cctype>

namespace standin {

namespace beast = boost::beast;
namespace http = beast::http;

std::optional<std::string_view> absoluteTargetAuthority(std::string_view target)
{
    for (const std::string_view scheme : { std::string_view("http://"), std::string_view("https://") }) {
        if (target.size() >= scheme.size() && beast::iequals(target.substr(0, scheme.size()), scheme)) {
            const std::string_view rest = target.substr(scheme.size());
            return rest.substr(0, rest.find_first_of("/?#"));
        }
    }
    return std::nullopt;
}

// Takes a name or IPv4 address, or an IPv6 address in brackets, each with an optional port:
// "[::1]:8080" splits into "::1" and "8080". A colon with no port after it is refused.
bool isHostValue(std::string_view value)
{
    if (value.empty())
        return false;
    std::string_view host = value;
    std::string_view port;
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return false;
        const std::string_view literal = host.substr(1, close - 1);
        if (literal.empty() || literal.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return false;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return false;
        port = after.empty() ? after : after.substr(1);
        if (!after.empty() && port.empty())
            return false;
        // The literal has been checked, so the name loop below is left nothing to look at.
        host = {};
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        // Split at the last colon; one left in the host, as in "a:b:80", is refused by the loop
        // below. An IPv6 address without brackets fails the same way.
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (port.empty() || host.empty())
            return false;
    }
    // The length and digits are tested before std::stoul, which therefore cannot throw; 65536 is
    // refused by the last test.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos
        || (!port.empty() && std::stoul(std::string(port)) > 65535))
        return false;
    // A registered name: unreserved characters, %XX escapes and sub-delimiters (no space, "/" or "@").
    for (std::size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos)
            continue;
        if (c == '%' && i + 2 < host.size() + 0 && std::isxdigit(static_cast<unsigned char>(host[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(host[i + 2]))) {
            // Skips the two hex digits; the loop's own step passes the '%'.
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

void versionAsOneOne(char* bytes, std::size_t size)
{
    const std::string_view text(bytes, std::min<std::size_t>(size, kMaxRequestLineBytes + 2));
    const std::size_t lineEnd = text.find("\r\n");
    if (lineEnd == std::string_view::npos || lineEnd < 8)
        return;
    char* version = bytes + lineEnd - 8;
    if (std::string_view(version, 7) == "HTTP/1." && version[7] >= '2' && version[7] <= '9')
        version[7] = '1';
}

Refusal framingRefusal(const beast::error_code& ec, std::string_view unread, bool headBegun, const std::string& overBound)
{
    if (ec == http::error::header_limit) {
        const std::string_view text = unread.substr(0, kMaxRequestLineBytes + 2);
        // The request line is to blame only if no head had begun, no line end is in sight and more
        // than its bound has come; otherwise the header fields outgrew the limit and the answer is
        // 431.
        if (!headBegun && text.find("\r\n") == std::string_view::npos && unread.size() > kMaxRequestLineBytes)
            return { 414, "The request line is over " + std::to_string(kMaxRequestLineBytes / 1024) + " KB" };
        return { 431, "The request head is over " + std::to_string(kMaxHeadBytes / 1024) + " KB" };
    }
    if (ec == http::error::body_limit)
        return { 413, overBound.empty() ? "The request body is over its bound" : overBound };
    return { 400, "The request is malformed: " + ec.message() };
}

// Returns a default Refusal when the head is taken. Fields are appended to `head` as they are
// read, so pass a fresh one, and do not use it after a refusal: it may be partly filled.
Refusal readHead(const http::request_header<>& message, RequestHead& head, std::string& target)
{
    if (message.version() < 10 || message.version() > 11)
        return { 505, "HTTP/1.x only" };
    std::string_view sent = message.target();
    // The 10 is the rest of the line: two spaces and the eight characters of "HTTP/1.1". "GET /
    // HTTP/1.1" is 3 + 1 + 10 = 14 bytes.
    if (sent.size() + message.method_string().size() + 10 > kMaxRequestLineBytes)
        return { 414, "The request line is over " + std::to_string(kMaxRequestLineBytes / 1024) + " KB" };
    std::size_t lines = 0, hosts = 0, lengths = 0, codings = 0;
    bool chunkedOnly = true;
    bool contentEncoded = false;
    std::string_view host;
    for (const auto& field : message) {
        ++lines;
        const std::string_view name = field.name_string();
        const std::string_view value = trimmed(field.value());
        if (beast::iequals(name, "Host")) {
            ++hosts;
            host = value;
        } else if (beast::iequals(name, "Content-Length")) {
            ++lengths;
            // Digits only, so "+5" and the list "5, 5" are refused.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
                return { 400, "Content-Length must be one number" };
        } else if (beast::iequals(name, "Transfer-Encoding")) {
            ++codings;
            // A list such as "gzip, chunked" is one value that is not "chunked", and is refused
            // below.
            chunkedOnly = chunkedOnly && beast::iequals(value, "chunked");
        } else if (beast::iequals(name, "Content-Encoding") && !beast::iequals(value, "identity")) {
            contentEncoded = true;
        }
        head.headers.emplace_back(std::string(name), std::string(field.value()));
    }
    if (lines > kMaxHeaderLines)
        return { 431, "The request has more than " + std::to_string(kMaxHeaderLines) + " header lines" };
    // Tested before the absolute target is looked at, so such a request still needs its one Host
    // line.
    if (hosts != 1)
        return { 400, hosts == 0 ? "The request names no Host" : "The request names more than one Host" };
    // A target in absolute form names its host itself, which stands for the Host header's.
    if (const auto authority = absoluteTargetAuthority(sent)) {
        host = *authority;
        sent = sent.substr(sent.find(*authority) + authority->size());
        target = sent.empty() || sent.front() != '/' ? "/" + std::string(sent) : std::string(sent);
        // The copied Host field is changed too, so a route that reads it sees the same host as the
        // one checked here.
        for (auto& [name, value] : head.headers) {
            if (beast::iequals(name, "Host"))
                value = std::string(host);
        }
    } else {
        target = std::string(sent);
    }
    if (!isHostValue(host))
        return { 400, "The request's Host is not a host name or address" };
    if (lengths > 1)
        return { 400, "The request has more than one Content-Length" };
    if (codings > 0 && (codings > 1 || !chunkedOnly))
        return { 400, "The only transfer coding taken is chunked" };
    // Each of the two says where the body ends; taking both could leave the next request on the
    // connection read from the wrong byte.
    if (codings > 0 && lengths > 0)
        return { 400, "Content-Length beside Transfer-Encoding" };
    if (contentEncoded)
        return { 415, "A compressed body (Content-Encoding) is not taken" };
    head.method = std::string(message.method_string());
    // Without the query and still percent-encoded, unlike the decoded path that handOver() makes.
    head.path = target.substr(0, target.find('?'));
    return {};
}

// A line that begins with a space or tab continues the field before it. Give it the head alone: a
// body that starts with a space would match after the blank line.
bool isFolded(std::string_view headBytes)
{
    return headBytes.find("\r\n ") != std::string_view::npos || headBytes.find("\r\n\t") != std::string_view::npos;
}

bool expectsContinue(const RequestHead& head)
{
    for (const auto& [name, value] : head.headers) {
        // readHead() stores values as they were sent, so the spaces around them are trimmed here.
        if (beast::iequals(name, "Expect") && beast::iequals(trimmed(value), "100-continue"))
            return true;
    }
    return false;
}

} // namespace standin
