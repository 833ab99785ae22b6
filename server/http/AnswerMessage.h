#pragma once

#include <httplib.h>

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstddef>
#include <string>

namespace standin {

// The answer as Beast writes it: its status, the handler's headers but those the transport sets
// itself (or whose text could end the head early), its length, and whether the connection stays open.
boost::beast::http::response<boost::beast::http::string_body> answerMessage(int status, httplib::Response& response,
    bool keepAlive, int idleSeconds, std::size_t requestsLeft, bool headOnly, const std::string& timing = {});

// The error answer of `status` with `text`, after which the connection closes.
boost::beast::http::response<boost::beast::http::string_body> errorMessage(int status, const std::string& text);

// The head of a streamed answer: its status and headers, with no length (its body lasts until the
// connection closes).
std::string streamHead(int status, httplib::Response& response);

} // namespace standin
