#include "http/ParserFeed.h"
#include "http/HeadRules.h"
#include "http/WorkerPool.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

#include <atomic>
#include <string>
#include <thread>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;

struct Read
{
    standin::Refusal refusal;
    standin::RequestHead head;
    std::string target;
};

Read readHead(const std::string& text)
{
    standin::RequestParser parser;
    parser.header_limit(std::uint32_t(standin::kMaxHeadBytes));
    parser.eager(false);
    beast::error_code ec;
    parser.put(boost::asio::buffer(text), ec);
    EXPECT_TRUE(parser.is_header_done()) << text << ": " << ec.message();
    Read read;
    read.refusal = standin::readHead(parser.get(), read.head, read.target);
    return read;
}

// A head another reader could take otherwise is refused with its status; one that may be served is
// read into its method, its path (not decoded) and its target in origin form, the Host an absolute
// target names standing for the header's.
TEST(HeadRules, AHeadIsReadOrRefusedAsAnotherReaderWouldNeverTakeItOtherwise)
{
    const std::string many = [] {
        std::string lines;
        for (int i = 0; i < 65; ++i)
            lines += "X-" + std::to_string(i) + ": v\r\n";
        return lines;
    }();
    const struct
    {
        const char* what;
        std::string head;
        int status;
        std::string target, path, host;
    } cases[] = {
        { "origin form", "GET /api/a%20b?x=1 HTTP/1.1\r\nHost: h:8080\r\n\r\n", 0, "/api/a%20b?x=1", "/api/a%20b", "h:8080" },
        { "absolute form", "GET http://other:1/p?q HTTP/1.1\r\nHost: h\r\n\r\n", 0, "/p?q", "/p", "other:1" },
        { "absolute form, no path", "GET HTTPS://other HTTP/1.1\r\nHost: h\r\n\r\n", 0, "/", "/", "other" },
        { "an IPv6 host", "GET / HTTP/1.1\r\nHost: [::1]:80\r\n\r\n", 0, "/", "/", "[::1]:80" },
        { "chunked, any case", "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: Chunked\r\n\r\n", 0, "/", "/", "h" },
        { "identity coding", "POST / HTTP/1.1\r\nHost: h\r\nContent-Encoding: identity\r\nContent-Length: 0\r\n\r\n", 0, "/", "/", "h" },
        { "no Host", "GET / HTTP/1.1\r\n\r\n", 400, "", "", "" },
        { "two Hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400, "", "", "" },
        { "a Host with a space", "GET / HTTP/1.1\r\nHost: a b\r\n\r\n", 400, "", "", "" },
        { "a port past 65535", "GET / HTTP/1.1\r\nHost: 1.2.3.4:99999\r\n\r\n", 400, "", "", "" },
        { "an empty port", "GET / HTTP/1.1\r\nHost: a:\r\n\r\n", 400, "", "", "" },
        { "another transfer coding", "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 400, "", "", "" },
        { "a compressed body", "POST / HTTP/1.1\r\nHost: h\r\nContent-Encoding: gzip\r\nContent-Length: 1\r\n\r\n", 415, "", "", "" },
        { "too many header lines", "GET / HTTP/1.1\r\nHost: h\r\n" + many + "\r\n", 431, "", "", "" },
        { "a request line past its bound", "GET /" + std::string(8200, 'a') + " HTTP/1.1\r\nHost: h\r\n\r\n", 414, "", "", "" },
    };
    for (const auto& c : cases) {
        const Read read = readHead(c.head);
        EXPECT_EQ(read.refusal.status, c.status) << c.what << ": " << read.refusal.text;
        if (c.status != 0)
            continue;
        EXPECT_EQ(read.target, c.target) << c.what;
        EXPECT_EQ(read.head.path, c.path) << c.what;
        EXPECT_EQ(read.head.header("host").value_or("(none)"), c.host) << c.what;
    }
}

// The parser's errors become the refusal a client is told: the request line past its bound 414, the
// head 431, the body 413 in its route's words, anything else 400.
TEST(HeadRules, AParsersErrorIsAnsweredWithItsStatus)
{
    const std::string longLine(standin::kMaxRequestLineBytes + 1, 'a');
    EXPECT_EQ(standin::framingRefusal(http::error::header_limit, longLine, false, "").status, 414);
    EXPECT_EQ(standin::framingRefusal(http::error::header_limit, longLine, true, "").status, 431);
    EXPECT_EQ(standin::framingRefusal(http::error::header_limit, "GET / HTTP/1.1\r\n" + longLine, false, "").status, 431);
    const standin::Refusal body = standin::framingRefusal(http::error::body_limit, "", false, "Over 1 KB");
    EXPECT_EQ(body.status, 413);
    EXPECT_EQ(body.text, "Over 1 KB");
    EXPECT_EQ(standin::framingRefusal(http::error::bad_method, "", false, "").status, 400);
}

// HTTP/1.2 to 1.9 are read as 1.1; other versions and other lines are left as they came.
TEST(HeadRules, MinorVersionsPastOneAreReadAsOneOne)
{
    const struct
    {
        std::string line, read;
    } cases[] = {
        { "GET / HTTP/1.2\r\n", "GET / HTTP/1.1\r\n" },
        { "GET / HTTP/1.9\r\nHost: h\r\n", "GET / HTTP/1.1\r\nHost: h\r\n" },
        { "GET / HTTP/1.0\r\n", "GET / HTTP/1.0\r\n" },
        { "GET / HTTP/2.0\r\n", "GET / HTTP/2.0\r\n" },
        { "GET / HTTP/1.2", "GET / HTTP/1.2" }, // its line not yet whole
        { "\r\n", "\r\n" },
    };
    for (const auto& c : cases) {
        std::string bytes = c.line;
        standin::versionAsOneOne(bytes.data(), bytes.size());
        EXPECT_EQ(bytes, c.read) << c.line;
    }
    EXPECT_TRUE(standin::isFolded("GET / HTTP/1.1\r\nA: b\r\n c\r\n"));
    EXPECT_TRUE(standin::isFolded("GET / HTTP/1.1\r\nA: b\r\n\tc\r\n"));
    EXPECT_FALSE(standin::isFolded("GET / HTTP/1.1\r\nA: b c\r\n"));
}

// A task past the queue's bound is refused at once, never kept waiting; after the shutdown none is taken.
TEST(WorkerPool, ATaskPastTheBoundIsRefusedAtOnce)
{
    std::atomic<bool> release { false };
    std::atomic<int> started { 0 }, ran { 0 };
    standin::WorkerPool pool(1, 2);
    ASSERT_TRUE(pool.tryPost([&] {
        ++started;
        while (!release)
            std::this_thread::yield();
        ++ran;
    }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return started.load() == 1; }));
    EXPECT_TRUE(pool.tryPost([&] { ++ran; }));
    EXPECT_TRUE(pool.tryPost([&] { ++ran; }));
    EXPECT_FALSE(pool.tryPost([&] { ++ran; }));
    EXPECT_EQ(pool.waiting(), 2u);
    release = true;
    ASSERT_TRUE(testsupport::waitUntil([&] { return ran.load() == 3; }));
    pool.shutdown();
    EXPECT_FALSE(pool.tryPost([&] { ++ran; }));
}

} // namespace
