#pragma once

#include "http/HttpServer.h"

#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace standin {

// A request refused on its framing or its head: its status (0: none) and the words of its answer.
struct Refusal
{
    int status = 0;
    std::string text;
    explicit operator bool() const { return status != 0; }
};

// The authority of a target in absolute form ("http://host:port/path"), or nothing for one in origin form.
std::optional<std::string_view> absoluteTargetAuthority(std::string_view target);

// Whether `value` is a Host header's value: a host (a name of URI characters, an IPv4 address, or an
// IPv6 one in brackets) and an optional port.
bool isHostValue(std::string_view value);

// A request line of "HTTP/1.2" to "HTTP/1.9" is read as HTTP/1.1, which a 1.x server serves it as
// (Beast's parser takes 1.0 and 1.1 only, so its version is changed in `bytes`, the request's first
// bytes, before the parser reads them).
void versionAsOneOne(char* bytes, std::size_t size);

// The refusal of what the parser stopped at: `unread` the bytes it has not taken, `headBegun` whether
// it took any of the head's, `overBound` the words of a body past its bound.
Refusal framingRefusal(const boost::beast::error_code& ec, std::string_view unread, bool headBegun, const std::string& overBound);

// The checks of a head the parser has read, before anything of its body is: the framing another reader
// could take otherwise, the Host, the version, the lengths of the line and of the head. Fills `head`
// (its method, path and headers) and `target` (in origin form).
Refusal readHead(const boost::beast::http::request_header<>& message, RequestHead& head, std::string& target);

// A header line folded over two (obsolete, and read another way by another reader), in the head's bytes.
bool isFolded(std::string_view headBytes);

// Whether its client waits for an interim answer before it sends the body.
bool expectsContinue(const RequestHead& head);

} // namespace standin
