// Where each request on a connection ends, found from bytes as they come: a read may end anywhere, in
// a line end, a chunk's size or the blank line, and what follows a request is the next one's.
#include "RequestFraming.h"

#include <gtest/gtest.h>

#include <string>

using standin::RequestFramer;

namespace {

// Feeds `bytes` to a framer `step` bytes at a time, as reads of that size would bring them, accepting
// any head with `maxBody`; the state once the framer stops asking for more, and where it ended.
std::pair<RequestFramer::State, size_t> frame(const std::string& bytes, size_t step, size_t maxBody = 1 << 20)
{
    RequestFramer framer;
    std::string buffer;
    for (size_t at = 0; at < bytes.size();) {
        buffer += bytes.substr(at, step);
        at += step;
        RequestFramer::State state = framer.advance(buffer);
        if (state == RequestFramer::State::HeadDone) {
            framer.acceptBody(maxBody);
            state = framer.advance(buffer);
        }
        if (state == RequestFramer::State::Complete)
            return { state, framer.end() };
        if (state == RequestFramer::State::Refused)
            return { state, size_t(framer.refusal().status) };
    }
    return { framer.state(), 0 };
}

} // namespace

TEST(RequestFraming, EachRequestEndsWhereItsFramingSaysHoweverTheReadsSplitIt)
{
    const std::string next = "GET /next HTTP/1.1\r\nHost: x\r\n\r\n";
    const struct
    {
        const char* what;
        std::string request;
    } cases[] = {
        { "no body", "GET /locked HTTP/1.1\r\nHost: x\r\n\r\n" },
        { "a Content-Length body", "POST /a HTTP/1.1\r\nHost: x\r\nContent-Length: 12\r\n\r\n{\"a\": 1}\r\n\r\n" },
        { "a GET with a body", "GET /tags HTTP/1.1\r\ncontent-length: 2\r\n\r\n{}" },
        { "chunked, with an extension and a trailer",
            "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\nA\r\n0123456789\r\n0\r\n"
            "X-Trailer: 1\r\n\r\n" },
        { "chunked, whose content looks like line ends",
            "POST /a HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n4\r\n\r\n\r\n\r\n0\r\n\r\n" },
    };
    for (const auto& c : cases) {
        for (const size_t step : { size_t(1), size_t(3), size_t(7), size_t(4096) }) {
            SCOPED_TRACE(std::string(c.what) + ", reads of " + std::to_string(step));
            const auto [state, end] = frame(c.request + next, step);
            EXPECT_EQ(state, RequestFramer::State::Complete);
            EXPECT_EQ(end, c.request.size());
        }
    }
}

TEST(RequestFraming, BodiesPastTheirBoundAndMalformedChunksAreRefused)
{
    const struct
    {
        const char* what;
        std::string request;
        size_t maxBody;
        int status;
    } cases[] = {
        { "a declared body over the bound", "POST /a HTTP/1.1\r\nContent-Length: 11\r\n\r\n", 10, 413 },
        { "chunks adding up past the bound", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nabcdef\r\n6\r\n", 10,
            413 },
        { "a chunk size past any number", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffffffff\r\n",
            10, 413 },
        { "a chunk size that is no number", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 10, 400 },
        { "a chunk longer than its size", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", 10, 400 },
        { "a Content-Length past any number", "POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 10,
            413 },
        { "a negative Content-Length", "POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 10, 400 },
        { "a request line that is not HTTP/1.1's", "GET /\r\n\r\n", 10, 400 },
        { "a space before a header's colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 10, 400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [state, status] = frame(c.request, 1, c.maxBody);
        EXPECT_EQ(state, RequestFramer::State::Refused);
        EXPECT_EQ(int(status), c.status);
    }
}
