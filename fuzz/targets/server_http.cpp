// Raw bytes on a connection to the HTTP layer, as a hostile client sends them: the first two bytes
// choose where the rest is split into the writes that carry it, the rest is what is sent (any number of
// requests, well formed or not). The layer is the real one, on a loopback socket, in front of a
// stub router that answers what it was given. Whatever comes, every answer is well formed HTTP/1.1,
// none is a failure of the server's, and once the connection has ended no body is held.
#include "FuzzSupport.h"

#include "http/HttpServer.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "tests/support/LoopbackSocket.h"

#include <memory>
#include <string>
#include <thread>

namespace {

struct Layer
{
    Layer()
    {
        standin::HttpServer::Limits limits;
        limits.workers = 2;
        limits.ioThreads = 1;
        limits.idleSeconds = 2;
        limits.maxBodyBytes = 256 * 1024;
        limits.bodyBudget = 1024 * 1024;
        server = std::make_unique<standin::HttpServer>(limits);
        server->setHandler([](const httplib::Request& request, httplib::Response& response) {
            std::string said = request.method + " " + request.path + " " + std::to_string(request.body.size());
            for (const auto& [name, value] : request.params)
                said += " " + name + "=" + value;
            for (const auto& [name, part] : request.files)
                said += " [" + name + ":" + part.filename + ":" + std::to_string(part.content.size()) + "]";
            response.status = request.path == "/busy" ? 503 : 200;
            response.set_content(said, "text/plain");
        });
        server->setHeadCheck([](const standin::RequestHead& head, const std::string&) {
            if (head.path.starts_with("/refuse"))
                return standin::HeadDecision { 0, 401, "refused", {} };
            return standin::HeadDecision { head.path.starts_with("/small") ? 16u : 64u * 1024, 0, {}, {} };
        });
        port = server->bind("127.0.0.1", 0);
        FUZZ_CHECK(port > 0);
        thread = std::thread([this] { server->run(); });
        while (!server->isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<standin::HttpServer> server;
    int port = 0;
    std::thread thread;
};

Layer& layer()
{
    static Layer* shared = new Layer; // lives as long as the process
    return *shared;
}

// Every answer in `received` parses as an HTTP/1.1 answer; none is a 500.
void checkAnswers(const std::string& received)
{
    namespace http = boost::beast::http;
    std::string_view rest(received);
    while (!rest.empty()) {
        http::response_parser<http::string_body> parser;
        parser.eager(true);
        boost::beast::error_code ec;
        const std::size_t used = parser.put(boost::asio::buffer(rest.data(), rest.size()), ec);
        FUZZ_CHECK(!ec);
        FUZZ_CHECK(parser.is_done());
        FUZZ_CHECK(parser.get().version() == 11);
        const unsigned status = parser.get().result_int();
        FUZZ_CHECK(status >= 100 && status < 600 && status != 500);
        if (status == 429 || status == 503)
            FUZZ_CHECK(parser.get().find("Retry-After") != parser.get().end());
        rest.remove_prefix(used);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    layer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    std::uint32_t split = data[0] | (std::uint32_t(data[1]) << 8);
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const int fd = loopback::connectTo(layer().port);
    FUZZ_CHECK(fd >= 0);
    std::string received;
    char buffer[65536];
    const auto readWhatCame = [&] {
        for (;;) {
            const ssize_t n = loopback::receiveSome(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0)
                return;
            received.append(buffer, size_t(n));
        }
    };
    // Writes of 1 to 64 bytes as the split's bits say, taking what comes meanwhile.
    for (std::size_t at = 0; at < bytes.size();) {
        split = split * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(1 + (split >> 16) % 64, bytes.size() - at);
        if (loopback::sendSome(fd, bytes.data() + at, piece) <= 0)
            break;
        at += piece;
        readWhatCame();
    }
    shutdown(fd, SHUT_WR);
    // Everything until the server closes: the layer ends a connection whose client has ended its side
    // once it has answered what was whole.
    for (;;) {
        FUZZ_CHECK(loopback::readable(fd, 20000));
        const ssize_t n = loopback::receiveSome(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, size_t(n));
    }
    close(fd);
    checkAnswers(received);
    FUZZ_CHECK(layer().server->bodyBytesHeld() == 0);
    return 0;
}
