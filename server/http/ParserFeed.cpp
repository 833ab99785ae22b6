/*
 * Moves bytes from a connection's buffer into the request parser, head first and then body, and
 * turns what goes wrong into a refusal. For each request the parser is renewed, feedHead() is
 * called as bytes arrive until it reports the head done, and feedBody() then goes on with the same
 * buffer, which may already hold the body's first bytes. BodyDeadline works out separately how
 * long that body may take.
 */
#include "http/ParserFeed.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <limits>
#include <string_view>

namespace standin {

namespace beast = boost::beast;
namespace http = beast::http;

void renewParser(std::optional<RequestParser>& parser)
{
    parser.emplace();
    parser->header_limit(std::uint32_t(kMaxHeadBytes));
    parser->body_limit(std::numeric_limits<std::uint64_t>::max());
    // Not eager: put() stops at the head's end, so the body's bytes stay in the buffer until
    // feedBody() is called.
    parser->eager(false);
}

HeadFed feedHead(RequestParser& parser, beast::flat_buffer& buffer, std::string& headBytes)
{
    const auto unread = [&buffer] { return std::string_view(static_cast<const char*>(buffer.data().data()), buffer.size()); };
    // A server passes over empty lines before a request (some clients end a body with one).
    while (headBytes.empty() && unread().substr(0, 2) == "\r\n")
        buffer.consume(2);
    // A CR alone there may be the first half of one, its LF still on the way: it waits for it. How
    // the bytes fall into reads never changes what a request is.
    HeadFed fed;
    fed.begun = buffer.size() > 0 && !(headBytes.empty() && unread() == "\r");
    if (!fed.begun)
        return fed;
    if (headBytes.empty())
        versionAsOneOne(static_cast<char*>(buffer.data().data()), buffer.size());
    beast::error_code ec;
    const std::size_t used = parser.put(buffer.data(), ec);
    if (ec && ec != http::error::need_more) {
        fed.refusal = framingRefusal(ec, unread(), !headBytes.empty(), {});
        return fed;
    }
    // The parser takes the request line and whole header lines as they come.
    headBytes.append(static_cast<const char*>(buffer.data().data()), used);
    buffer.consume(used);
    // The unread rest counts too, since an unfinished line stays in the buffer and is not yet in
    // `headBytes`.
    if (headBytes.size() + buffer.size() > kMaxHeadBytes && !parser.is_header_done()) {
        fed.refusal = framingRefusal(http::error::header_limit, unread(), !headBytes.empty(), {});
    } else if (parser.is_header_done()) {
        if (isFolded(headBytes))
            fed.refusal = { 400, "A header line is folded over two lines" };
        fed.done = !fed.refusal;
        // The swap hands the string's memory back, where clear() could keep its capacity.
        std::string().swap(headBytes);
    }
    return fed;
}

BodyFed feedBody(RequestParser& parser, ChunkFraming& chunks, beast::flat_buffer& buffer, const std::string& overBound)
{
    const auto unread = [&buffer] { return std::string_view(static_cast<const char*>(buffer.data().data()), buffer.size()); };
    const std::string_view bytes = unread();
    std::size_t allowed = bytes.size();
    if (parser.chunked()) {
        // Only as many bytes as the scan allows reach the parser; at 0 it is not fed at all here.
        allowed = chunks.scan(bytes);
        if (chunks.refusal())
            return { { chunks.refusal(), chunks.refusalText() }, false };
    }
    beast::error_code ec;
    std::size_t used = 0;
    if (allowed > 0) {
        used = parser.put(boost::asio::buffer(bytes.data(), allowed), ec);
        if (ec && ec != http::error::need_more)
            return { framingRefusal(ec, unread(), false, overBound), false };
    }
    // The framing is told the same count as the buffer gives up, so both stand at the same byte
    // for the next scan.
    chunks.consumed(used);
    buffer.consume(used);
    if (parser.get().body().failed())
        return { { 503, "The server cannot hold the request body now; try again shortly" }, false };
    const bool lastChunk = parser.chunked() && chunks.lastChunkDue() && !parser.is_done();
    if (lastChunk) {
        // The trailers are dropped: the parser sees none.
        const std::string last = chunks.lastChunk(unread());
        buffer.consume(chunks.lastChunkBytes());
        parser.put(boost::asio::buffer(last), ec);
        if (ec && ec != http::error::need_more)
            return { framingRefusal(ec, unread(), false, overBound), false };
    }
    return { {}, used > 0 || lastChunk };
}

namespace {

// The byte count is widened to 64 bits before it is multiplied, and reckoning in milliseconds
// keeps the fraction of a second that a division into whole seconds would drop.
std::chrono::steady_clock::duration bodyTime(std::size_t bytes)
{
    return std::chrono::seconds(HttpServer::kHeadSeconds)
        + std::chrono::milliseconds(std::uint64_t(bytes) * 1000 / HttpServer::kMinBodyBytesPerSecond);
}

} // namespace

void BodyDeadline::begin(std::optional<std::uint64_t> declared)
{
    start = lastProgress = Clock::now();
    length = declared;
}

BodyDeadline::Clock::time_point BodyDeadline::next(std::size_t received) const
{
    const Clock::time_point stalled = lastProgress + std::chrono::seconds(HttpServer::kBodyStallSeconds);
    // With a declared length this moment is fixed. For a chunked body it moves on with the bytes
    // received, always reckoned for 1 MiB more than has come, and the stall deadline still holds
    // when it is the earlier one.
    const Clock::time_point whole = start + bodyTime(length ? std::size_t(*length) : received + kChunkedAllowance);
    return std::min(stalled, whole);
}

} // namespace standin
