#include "http/ParserFeed.h"

#include <gtest/gtest.h>

#include <boost/asio/buffer.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace beast = boost::beast;

// A request's chunked body fed to its parser through the framing, `piece` bytes arriving at a time
// as reads bring them: its body, or the refusal.
struct Fed
{
    std::string body;
    int status = 0;
    std::string text;
    bool done = false;
};

Fed feed(const std::string& chunks, std::size_t piece)
{
    const std::string head = "POST /x HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n";
    standin::RequestParser parser;
    parser.body_limit(1024 * 1024);
    beast::error_code ec;
    parser.put(boost::asio::buffer(head), ec);
    EXPECT_TRUE(parser.is_header_done());
    parser.eager(true);
    standin::ChunkFraming framing;
    beast::flat_buffer buffer;
    Fed fed;
    for (std::size_t at = 0; at < chunks.size() && !parser.is_done(); at += piece) {
        const std::string_view read = std::string_view(chunks).substr(at, piece);
        auto space = buffer.prepare(read.size());
        std::memcpy(space.data(), read.data(), read.size());
        buffer.commit(read.size());
        const standin::BodyFed result = standin::feedBody(parser, framing, buffer, "over");
        if (result.refusal) {
            fed.status = result.refusal.status;
            fed.text = result.refusal.text;
            return fed;
        }
    }
    fed.done = parser.is_done();
    if (fed.done)
        fed.body = parser.get().body().take().value_or("(unreadable)");
    return fed;
}

// Every chunked body is read as one reader would read it, however its bytes fall into reads: its
// trailers dropped, a bare LF, an oversized size and a malformed trailer refused at once.
TEST(ChunkFraming, ChunkedBodiesAreReadTheSameHoweverTheyFallIntoReads)
{
    const std::string trailers(17 * 1024, 'x');
    const struct
    {
        const char* what;
        std::string chunks;
        std::string body; // when read whole
        int status; // when refused
    } cases[] = {
        { "two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", 0 },
        { "hex sizes and an extension", "A;name=v\r\n0123456789\r\n0\r\n\r\n", "0123456789", 0 },
        { "trailers dropped", "3\r\nabc\r\n0\r\nContent-Length: 99\r\nX-T: y\r\n\r\n", "abc", 0 },
        { "no chunk but the last", "0\r\n\r\n", "", 0 },
        { "a size line ending in a bare LF", "5\nhello\r\n0\r\n\r\n", "", 400 },
        { "seventeen digits of size", "00000000000000005\r\nhello\r\n0\r\n\r\n", "", 400 },
        { "data not followed by CRLF", "5\r\nhelloX\r\n0\r\n\r\n", "", 400 },
        { "a trailer ending in a bare LF", "0\r\nX-T: y\n\r\n", "", 400 },
        { "a trailer with no name", "0\r\n: y\r\n\r\n", "", 400 },
        { "trailers past the head's bound", "0\r\nX-T: " + trailers + "\r\n\r\n", "", 431 },
    };
    for (const auto& c : cases) {
        const std::vector<std::size_t> pieces = c.chunks.size() < 1000 ? std::vector<std::size_t> { 1, 2, 3, 7, c.chunks.size() }
                                                                       : std::vector<std::size_t> { 4096, c.chunks.size() };
        for (const std::size_t piece : pieces) {
            const Fed fed = feed(c.chunks, piece);
            EXPECT_EQ(fed.status, c.status) << c.what << ", " << piece << " bytes a read: " << fed.text;
            if (c.status == 0) {
                EXPECT_TRUE(fed.done) << c.what << ", " << piece << " bytes a read";
                EXPECT_EQ(fed.body, c.body) << c.what << ", " << piece << " bytes a read";
            }
        }
    }
}

// The parser takes the CRLF after a chunk's data with the next size line: neither is given it while
// that line has not come whole.
TEST(ChunkFraming, TheCrlfAfterAChunkWaitsForTheNextSizeLine)
{
    standin::ChunkFraming framing;
    EXPECT_EQ(framing.scan("5\r\nhello\r\n6"), std::string("5\r\nhello").size());
    EXPECT_EQ(framing.refusal(), 0);
    EXPECT_FALSE(framing.lastChunkDue());
}

} // namespace
