#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

// What may come before a request's body: its request line and header lines together, and how many
// header lines. The app sends a dozen headers in well under 2 KB.
inline constexpr std::size_t kMaxHeadBytes = 16 * 1024;
inline constexpr std::size_t kMaxHeaderLines = 64;
inline constexpr std::size_t kMaxRequestLineBytes = 8 * 1024;

// The head of one request, as the checks made before its body is read see it.
struct RequestHead
{
    std::string method;
    std::string path; // the target without its query, not decoded
    std::vector<std::pair<std::string, std::string>> headers; // names as sent
    std::string remoteAddress;
    int localPort = 0;
    bool hasBody = false; // a body follows the head

    // The first value of a header named `name` (any case), or nothing.
    std::optional<std::string> header(std::string_view name) const;
};

// What is decided on a request once its head is read, before its body is: the most its body may
// take and the words of the refusal past it, or a refusal (a status of 400 or more, and its words).
struct HeadDecision
{
    std::size_t maxBodyBytes = 0;
    int status = 0;
    std::string message;
    std::string overBoundMessage;
};

// A response header a handler sets to have its connection closed with no answer at all (a fault
// that drops the connection); it never goes out.
inline constexpr const char* kDropConnectionHeader = "X-Veltmoor-Drop-Connection";

// The HTTP/1.1 server: Boost.Beast's parser reads every request, once, on a few I/O threads that
// also write every answer; the head checks and the handlers run on a bounded pool of workers. A
// route sees what the parser read, given to it as httplib's request and answer types.
//
// Strict: a request whose framing another reader could take otherwise is answered 400 and its
// connection closed (a bare LF, a bare CR or NUL in its head, a folded header line, a
// Transfer-Encoding other than one "chunked", a Content-Length beside it, two Content-Lengths or
// one not all digits, no Host or two); a Content-Encoding other than identity 415 before a byte of
// the body is read. Trailers are read and dropped; HTTP/1.2 to 1.9 are served as 1.1.
//
// Every operation has a deadline of its own: the head kHeadSeconds from its first byte; a body
// kBodyStallSeconds after its last progress, and at most kHeadSeconds plus its declared bytes at
// kMinBodyBytesPerSecond from its head; an answer kAnswerSeconds plus its bytes at
// kMinAnswerBytesPerSecond, written asynchronously, so that a client that does not read costs a
// descriptor and its answer's bytes, never a worker. An idle kept-alive connection is closed after
// the idle time. What the connections hold is the admission's to bound (Admission): the bodies being
// read (Limits::bodyBudget, a peer's a quarter of it), each holding what has come of it; the answers
// made and not yet written, and those being made at the room they are made in (kMakingAnswers times
// their estimate) (Limits::answerShare a peer, Limits::answerBudget all); a peer's head
// checks and handlers at once (Limits::peerWorkers), of one kind of request three quarters of them. A
// request past them waits for its turn, unread by a worker, and a holding stalled past Limits::bodyStall
// or Limits::answerStall is taken back (its connection closed) when another needs its room.
class HttpServer
{
public:
    static constexpr int kHeadSeconds = 10;
    static constexpr int kBodyStallSeconds = 10;
    static constexpr std::size_t kMinBodyBytesPerSecond = 16 * 1024;
    static constexpr int kAnswerSeconds = 10;
    static constexpr std::size_t kMinAnswerBytesPerSecond = 64 * 1024;
    // A closing connection is read and dropped until its client closes, at most this long and this much.
    static constexpr int kLingerSeconds = 2;
    // What a request's answer is taken to hold until it is made: this much, or its peer's largest
    // answer since it last held none when that is larger.
    static constexpr std::size_t kAnswerEstimateBytes = 256 * 1024;
    // What a handler holds while it makes its answer, in answers (Admission::Limits::makingAnswers).
    static constexpr std::size_t kMakingAnswers = 2;
    static constexpr std::size_t kMaxLingerBytes = 2 * 1024 * 1024;

    struct Limits
    {
        std::size_t workers = 128;
        // Requests waiting for a worker at most; past it a request is answered 503 at once.
        std::size_t queue = 4096;
        std::size_t maxConnections = 10000;
        std::size_t peerShare = 10000; // one peer's connections (an IPv6 peer by its /64)
        int idleSeconds = 5;
        std::size_t keepAliveRequests = 1000;
        std::size_t maxBodyBytes = 32 * 1024 * 1024;
        std::size_t bodyBudget = 256 * 1024 * 1024; // one peer's bodies a quarter of it
        // The answers one peer's requests may hold at once until they are written, and all peers' together:
        // with what making them leaves in the heaps, 64 MB of answers held by a hundred peers that never
        // read took the server 109 MB past its idle memory, and one peer's 32 MB 88 to 104 MB.
        std::size_t answerShare = 16 * 1024 * 1024;
        std::size_t answerBudget = 32 * 1024 * 1024;
        // One peer's requests served at once (running or waiting for a worker), so that one peer's
        // requests never take every worker while another's wait.
        std::size_t peerWorkers = 32;
        std::size_t ioThreads = 4;
        // A body that has sent nothing this long, or an answer whose client has read nothing of it,
        // may be taken back (its connection closed) when its bound is reached and another needs room.
        std::chrono::milliseconds bodyStall { 1000 };
        std::chrono::milliseconds answerStall { 200 };
        // Requests whose path starts with this (the administration's) are served by workers of their
        // own and take no turn, so that they are never kept behind the others'.
        std::string reservedPrefix;
        std::size_t reservedWorkers = 2;
    };

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using HeadCheck = std::function<HeadDecision(const RequestHead& head, const std::string& peer)>;

    explicit HttpServer(Limits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Without one, every body may take Limits::maxBodyBytes.
    void setHeadCheck(HeadCheck check) { m_headCheck = std::move(check); }
    // Run, off the I/O threads, each time the memory of a burst is given back (before it is): what else
    // holds memory a burst left behind gives it back too.
    void setOnGivingBack(std::function<void()> work) { m_onGivingBack = std::move(work); }

    // Listens on `host`:`port` (a free port for 0); the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); blocking.
    bool run();
    // From any thread: ends serving and every connection.
    void stop();
    bool isRunning() const { return m_running.load(); }

    // Connections open now (refused ones lingering aside), and body bytes held by requests being read.
    std::size_t openConnections() const;
    std::size_t bodyBytesHeld() const;
    // Requests and head checks waiting for a worker.
    std::size_t waitingTasks() const;
    // What the server holds at one moment, for the fixture that waits for an attack's connections
    // to have gone: connections open and lingering, body bytes held, answer bytes waiting to be
    // written, tasks waiting for a worker.
    struct Load
    {
        std::size_t open = 0;
        std::size_t lingering = 0;
        std::size_t bodyBytes = 0;
        std::size_t answerBytes = 0;
        std::size_t waiting = 0;
        // Head checks and requests read whole, waiting for their turn (their peer's workers or the answers held to go).
        std::size_t answerWaits = 0;
        std::size_t handlers = 0; // requests given their turn whose handlers have not yet ended
        std::size_t checks = 0; // head checks given a worker
        std::size_t evicted = 0; // connections closed to make room for others, since the start
        std::size_t trimsOwed = 0; // memory freed by a burst of bodies and answers, not yet given back to the system
        std::size_t trims = 0; // how often it has been given back
        // Of bodyBytes, those in memory (a body past its first 64 KB is kept in a temporary file until whole).
        std::size_t bodyMemoryBytes = 0;
        // The room of the connections' read buffers.
        std::size_t bufferBytes = 0;
    };
    Load load() const;

    struct State;

private:
    Handler m_handler;
    HeadCheck m_headCheck;
    std::function<void()> m_onGivingBack;
    std::shared_ptr<State> m_state;
    std::atomic<bool> m_running { false };
};

// The body of an answer that goes on after its handler has returned (a stream of events), written on
// the connection's I/O thread with no worker held, in the order sent. Its connection takes no further
// request and no idle deadline: it lasts until its client or the server closes it, end() is called,
// or its client reads so slowly that what waits to be written passes kMaxQueuedBytes.
class AnswerStream
{
public:
    static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;

    virtual ~AnswerStream() = default;
    // Queues bytes to go after the answer's head; false once the stream has closed. Never blocks.
    virtual bool send(std::string bytes) = 0;
    // Closes the stream once what is queued has gone.
    virtual void end() = 0;
    // Runs once when the stream has closed, on the thread that closed it (at once, on the caller's, when
    // it already has). It must not wait for the stream's sender.
    virtual void whenClosed(std::function<void()> work) = 0;
};

// For a handler the server runs: makes its answer a stream. The answer's status and headers, when the
// status is 2xx, go out with no length and are followed by what the stream is sent; any other status is
// answered as usual and the stream closed. Nothing outside such a handler.
std::shared_ptr<AnswerStream> streamTheAnswer();

} // namespace standin
