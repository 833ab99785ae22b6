/*
 * Moves received bytes from the connection's buffer into the parser, a chunked body only as far as
 * its framing scan allows. One call scans, feeds the parser, takes the same count from the scan
 * and the buffer, and, once the trailers are read, gives the parser a last chunk rebuilt without
 * them.
 */
#include "http/BodyFeed.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

#include <string_view>

namespace standin {

namespace beast = boost::beast;
namespace http = beast::http;

BodyFed feedBody(RequestParser& parser, ChunkFraming& chunks, beast::flat_buffer& buffer, const std::string& overBound)
{
    // Asked anew after each consume, which moves the front of the buffer.
    const auto unread = [&buffer] { return std::string_view(static_cast<const char*>(buffer.data().data()), buffer.size()); };
    const std::string_view bytes = unread();
    std::size_t allowed = bytes.size();
    if (parser.chunked()) {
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
    // The scan's positions count from the buffer's front, so both must move by the same number.
    chunks.consumed(used);
    buffer.consume(used);
    if (parser.get().body().failed())
        return { { 503, "The server cannot hold the request body now; try again shortly" }, false };
    const bool lastChunk = parser.chunked() && chunks.lastChunkDue() && !parser.is_done();
    if (lastChunk) {
        // The trailers are dropped: the parser sees none.
        const std::string last = chunks.lastChunk(unread());
        // `last` is a copy, so the buffer's bytes, trailers included, can go before the parser
        // reads it.
        buffer.consume(chunks.lastChunkBytes());
        parser.put(boost::asio::buffer(last), ec);
        if (ec && ec != http::error::need_more)
            return { framingRefusal(ec, unread(), false, overBound), false };
    }
    return { {}, used > 0 || lastChunk };
}

} // namespace standin
