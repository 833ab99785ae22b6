#include "HttpServer.h"

#include "JsonReply.h"
#include "PeerKeys.h"
#include "RequestParts.h"
#include "RequestTiming.h"
#include "StreamedAnswer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace standin {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// What one read asks for, and the most a connection keeps read ahead of its parser (a pipelined
// request waits there while the one before it is served).
constexpr std::size_t kReadBytes = 64 * 1024;
constexpr std::size_t kFirstReadBytes = 2048;
constexpr std::size_t kBufferBytes = 2 * kReadBytes + kMaxHeadBytes;
// A chunked body's length is not known from its head: it takes its share of the budget this much at a time.
constexpr std::size_t kChunkedReserveStep = 1024 * 1024;
// Refused connections kept lingering at most; past it one is closed at once, so a flood of them
// cannot take the descriptors lingering keeps.
constexpr std::size_t kMaxLingering = 1024;
// The connections waiting to be accepted taken at once, when one is.
constexpr std::size_t kAcceptsATurn = 256;
constexpr std::size_t kAnswerEstimate = HttpServer::kAnswerEstimateBytes;
// Once this much of bodies and answers has been let go since the memory was last given back, and none
// is held any more, the allocator gives its free pages back to the system: a burst of large bodies
// leaves them free in the allocator's heaps otherwise, counted in the process's resident memory.
constexpr std::size_t kGiveBackAfterBytes = 32 * 1024 * 1024;

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// The answer's head, and whether its body goes after it.
std::string answerHead(int status, const httplib::Response& response, bool keepAlive, int idleSeconds,
    std::size_t requestsLeft, bool headOnly, bool& withBody, const std::string& timing = {})
{
    const std::string_view reason = http::obsolete_reason(http::int_to_status(unsigned(status)));
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason == "<unknown-status>" ? "Unknown" : reason) + "\r\n";
    bool hasRetryAfter = false;
    for (const auto& [name, value] : response.headers) {
        // A header the answer sets itself, or one whose text could end the head early.
        if (equalsNoCase(name, "Content-Length") || equalsNoCase(name, "Connection") || equalsNoCase(name, "Keep-Alive")
            || equalsNoCase(name, "Transfer-Encoding") || equalsNoCase(name, kDropConnectionHeader)
            || name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            continue;
        hasRetryAfter = hasRetryAfter || equalsNoCase(name, "Retry-After");
        text += name + ": " + value + "\r\n";
    }
    // Every busy or too-many answer says when to ask again.
    if ((status == 429 || status == 503) && !hasRetryAfter)
        text += "Retry-After: 1\r\n";
    const bool bodiless = status < 200 || status == 204 || status == 304;
    if (!bodiless)
        text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (keepAlive)
        text += "Connection: keep-alive\r\nKeep-Alive: timeout=" + std::to_string(idleSeconds)
            + ", max=" + std::to_string(requestsLeft) + "\r\n";
    else
        text += "Connection: close\r\n";
    if (!timing.empty())
        text += "Server-Timing: " + timing + "\r\n";
    text += "\r\n";
    withBody = !bodiless && !headOnly;
    return text;
}

std::string errorText(int status, const std::string& message)
{
    httplib::Response response;
    sendError(response, status, message);
    bool withBody = false;
    std::string text = answerHead(status, response, false, 0, 0, false, withBody);
    return withBody ? text + response.body : text;
}

// A bounded pool of workers: a task past the queue's bound is refused, never kept waiting.
class WorkerPool
{
public:
    WorkerPool(std::size_t workers, std::size_t queue)
        : m_bound(queue)
    {
        for (std::size_t i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~WorkerPool() { shutdown(); }

    bool tryPost(std::function<void()> task)
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped || m_tasks.size() >= m_bound)
            return false;
        m_tasks.push_back(std::move(task));
        m_ready.notify_one();
        return true;
    }

    std::size_t waiting()
    {
        std::lock_guard lock(m_mutex);
        return m_tasks.size();
    }

    void shutdown()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopped && m_threads.empty())
                return;
            m_stopped = true;
            m_ready.notify_all();
        }
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
        m_tasks.clear();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_stopped || !m_tasks.empty(); });
                if (m_stopped)
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    const std::size_t m_bound;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    bool m_stopped = false;
};

double millisecondsOf(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// Where one request's time went on the server, sent back in its answer's Server-Timing header when
// VELTMOOR_SERVER_TIMING is set in the server's environment (for the load benchmarks; off otherwise):
// its head read, the head check's wait for a worker and its run, its body read, its wait for its turn
// (its peer's handlers or the answers held, see takeTurn), the handler's wait for a worker, the waits
// for the database's connections (the head check's and the handler's together) and the handler's run.
// Then the moments on the machine's monotonic clock (in milliseconds, as a client on the same machine
// reads its steady clock) that the connection was accepted, the head's first byte was read, the handler
// ended and its answer was handed to the socket, so that a client can tell the time before the server
// read the request, and after it answered, from the time inside.
struct RequestTimes
{
    Clock::time_point accepted, headBegin, handled;
    Clock::duration head {}, checkQueue {}, check {}, body {}, turn {}, queue {}, handler {};
    ThreadWaits waits;

    std::string text() const
    {
        const auto at = [](Clock::time_point moment) { return millisecondsOf(moment.time_since_epoch()); };
        char line[512];
        std::snprintf(line, sizeof line,
            "head;dur=%.2f, check-queue;dur=%.2f, check;dur=%.2f, body;dur=%.2f, turn;dur=%.2f, queue;dur=%.2f, reader;dur=%.2f, "
            "writer;dur=%.2f, handler;dur=%.2f, accepted-at;dur=%.3f, read-at;dur=%.3f, handled-at;dur=%.3f, "
            "written-at;dur=%.3f",
            millisecondsOf(head), millisecondsOf(checkQueue), millisecondsOf(check), millisecondsOf(body),
            millisecondsOf(turn), millisecondsOf(queue), millisecondsOf(waits.reader), millisecondsOf(waits.writer), millisecondsOf(handler),
            at(accepted), at(headBegin), at(handled), at(Clock::now()));
        return line;
    }
};

// Runs `work` on the calling thread, its time and its waits for the database added to `times`.
template <typename Work> void timed(RequestTimes& times, Clock::duration RequestTimes::*span, Work&& work)
{
    const ThreadWaits before = threadWaits();
    const Clock::time_point begin = Clock::now();
    work();
    times.handled = Clock::now();
    times.*span += times.handled - begin;
    times.waits.reader += threadWaits().reader - before.reader;
    times.waits.writer += threadWaits().writer - before.writer;
}

} // namespace

std::optional<std::string> RequestHead::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsNoCase(key, name))
            return value;
    }
    return std::nullopt;
}

class Session;

struct HttpServer::State
{
    explicit State(Limits limits)
        : limits(limits)
        , pool(limits.workers, limits.queue)
        , acceptor(net::make_strand(io))
        , trimmer([this] { giveMemoryBack(); })
    {
    }
    ~State()
    {
        // The requests still waiting for their peer's answers go while the I/O context their sockets
        // belong to is still there.
        dropWaitingForAnswers();
        {
            std::lock_guard lock(counts);
            ending = true;
        }
        trimWanted.notify_all();
        trimmer.join();
    }

    Limits limits;
    std::function<void(const httplib::Request&, httplib::Response&)> handler;
    std::function<HeadDecision(const RequestHead&, const std::string&)> headCheck;
    std::function<void()> onGivingBack; // set before serving starts

    std::mutex counts;
    std::unordered_map<std::string, std::size_t> perPeer;
    std::size_t open = 0;
    std::size_t lingering = 0;
    std::atomic<std::size_t> bodyBytes { 0 };
    std::unordered_map<std::string, std::size_t> bodyPerPeer;
    // What one peer's requests given their turn hold: their answers' bytes (an estimate until made),
    // the largest answer made for the peer since it last held none, and the handlers not yet ended.
    struct PeerAnswers
    {
        std::size_t bytes = 0;
        std::size_t largest = 0;
        std::size_t handlers = 0;
    };
    std::unordered_map<std::string, PeerAnswers> answerPerPeer; // under counts
    std::size_t answerBytes = 0; // under counts: answerPerPeer's bytes together
    std::size_t handlers = 0; // under counts: answerPerPeer's handlers together
    std::size_t letGoSinceTrim = 0; // under counts
    std::size_t trimsOwed = 0; // under counts
    std::size_t trims = 0; // under counts
    bool ending = false; // under counts
    std::condition_variable trimWanted;
    // Held here, strongly: a request waiting for its turn has no operation under way that would hold
    // its connection, which would otherwise close unanswered.
    std::deque<std::shared_ptr<Session>> waitingForAnswers; // under counts
    std::mutex sessionsMutex;
    std::set<std::weak_ptr<Session>, std::owner_less<std::weak_ptr<Session>>> sessions;
    std::atomic<bool> stopping { false };
    const bool sendsTiming = std::getenv("VELTMOOR_SERVER_TIMING") != nullptr;

    WorkerPool pool;
    net::io_context io;
    tcp::acceptor acceptor;
    std::vector<std::thread> ioThreads;
    std::thread trimmer;

    // Under counts: once a burst has been let go and nothing is held (no body, no answer, no connection
    // lingering with what its client still sends), the trimming thread gives the
    // memory back (it takes a while, and holds the allocator's heaps as it goes: never on an I/O thread).
    void letGo(std::size_t bytes)
    {
        letGoSinceTrim += bytes;
        if (bodyBytes == 0 && answerBytes == 0 && lingering == 0 && letGoSinceTrim >= kGiveBackAfterBytes
            && trimsOwed == 0) {
            letGoSinceTrim = 0;
            trimsOwed = 1;
            trimWanted.notify_all();
        }
    }
    void giveMemoryBack()
    {
        std::unique_lock lock(counts);
        for (;;) {
            trimWanted.wait(lock, [this] { return ending || trimsOwed > 0; });
            if (ending)
                return;
            lock.unlock();
            if (onGivingBack)
                onGivingBack();
            malloc_trim(0);
            lock.lock();
            trimsOwed = 0;
            ++trims;
        }
    }

    // One peer holds at most a quarter of the bodies' budget, so that one peer's bodies stopped short
    // leave room for everyone else's.
    bool reserveBody(const std::string& peer, std::size_t bytes)
    {
        std::lock_guard lock(counts);
        std::size_t& fromPeer = bodyPerPeer[peer];
        if (bodyBytes + bytes > limits.bodyBudget || fromPeer + bytes > limits.bodyBudget / 4) {
            if (fromPeer == 0)
                bodyPerPeer.erase(peer);
            return false;
        }
        fromPeer += bytes;
        bodyBytes += bytes;
        return true;
    }
    void releaseBody(const std::string& peer, std::size_t bytes)
    {
        if (bytes == 0)
            return;
        std::lock_guard lock(counts);
        bodyBytes -= bytes;
        const auto fromPeer = bodyPerPeer.find(peer);
        if (fromPeer != bodyPerPeer.end() && (fromPeer->second -= bytes) == 0)
            bodyPerPeer.erase(fromPeer);
        letGo(bytes);
    }

    // A request's turn: a place among its peer's handlers (at most limits.peerWorkers at once), and
    // room among the answers not yet written, its peer's and everyone's. It takes its estimate (the
    // larger of kAnswerEstimate and its peer's largest answer since it last held none) while it is
    // served, and its answer's size once made. A request without its turn waits, unread by a worker,
    // until its peer's handlers or the answers held have gone, so that one peer's requests never take
    // every worker and clients that do not read cannot make the server keep answers without bound. A
    // peer that holds no answer always has room: the answers others do not read never keep it waiting.
    // The answers of handlers under way may pass the bounds by what they make beyond their estimates
    // (a peer's first answers, at most limits.peerWorkers of them).
    // The bytes taken, or 0 when the turn is not there.
    std::size_t takeTurn(const std::string& peer)
    {
        std::lock_guard lock(counts);
        return takeTurnLocked(peer);
    }
    std::size_t takeTurnLocked(const std::string& peer)
    {
        const auto found = answerPerPeer.find(peer);
        const PeerAnswers held = found == answerPerPeer.end() ? PeerAnswers() : found->second;
        const std::size_t estimate = std::max(kAnswerEstimate, held.largest);
        if (held.handlers >= limits.peerWorkers)
            return 0;
        if (held.bytes > 0
            && (held.bytes + estimate > limits.answerShare || answerBytes + estimate > limits.answerBudget))
            return 0;
        PeerAnswers& fromPeer = found == answerPerPeer.end() ? answerPerPeer[peer] : found->second;
        fromPeer.bytes += estimate;
        ++fromPeer.handlers;
        answerBytes += estimate;
        ++handlers;
        return estimate;
    }
    // A handler has ended, its answer's body `made` bytes where its turn took `taken`.
    void handlerEnded(const std::string& peer, std::size_t taken, std::size_t made);
    void resizeAnswer(const std::string& peer, std::size_t from, std::size_t to)
    {
        std::lock_guard lock(counts);
        PeerAnswers& fromPeer = answerPerPeer[peer];
        fromPeer.bytes += to - from;
        fromPeer.largest = std::max(fromPeer.largest, to);
        answerBytes += to - from;
    }
    void releaseAnswer(const std::string& peer, std::size_t bytes);
    // Under counts: those waiting whose turn has come, in the order they came.
    void takeWaitingTurns(std::vector<std::shared_ptr<Session>>& resumed);
    void waitForAnswerTurn(const std::shared_ptr<Session>& session);
    void dropWaitingForAnswers()
    {
        std::deque<std::shared_ptr<Session>> dropped;
        {
            std::lock_guard lock(counts);
            dropped.swap(waitingForAnswers);
        }
        // A session's end takes the counts' lock: it goes outside it.
    }

    void accept();
    void take(tcp::socket socket);
};

// One connection: its requests read, one at a time, by the parser on the I/O threads; each handed
// whole to a worker and its answer written before the next is read (pipelined ones wait in the buffer).
class Session : public std::enable_shared_from_this<Session>
{
public:
    Session(HttpServer::State& state, tcp::socket socket, std::string peer, bool counted)
        : m_state(state)
        , m_stream(std::move(socket))
        , m_timer(m_stream.get_executor())
        , m_buffer(kBufferBytes)
        , m_peer(std::move(peer))
        , m_counted(counted)
    {
        beast::error_code ec;
        const tcp::endpoint remote = m_stream.socket().remote_endpoint(ec);
        const tcp::endpoint local = m_stream.socket().local_endpoint(ec);
        m_remoteAddress = remote.address().to_string();
        m_remotePort = remote.port();
        m_localAddress = local.address().to_string();
        m_localPort = local.port();
        m_stream.socket().set_option(tcp::no_delay(true), ec);
    }

    ~Session()
    {
        if (m_streamed)
            m_streamed->closed();
        releaseBody();
        m_state.releaseAnswer(m_peer, m_answerHeld);
        std::lock_guard lock(m_state.counts);
        if (m_lingering)
            --m_state.lingering;
        if (m_counted) {
            const auto fromPeer = m_state.perPeer.find(m_peer);
            if (fromPeer != m_state.perPeer.end() && --fromPeer->second == 0)
                m_state.perPeer.erase(fromPeer);
            --m_state.open;
        }
        // Its buffers go too: once enough has gone, the memory is given back.
        m_state.letGo(m_buffer.capacity() + m_answer.capacity() + m_answerBody.capacity());
    }

    void start()
    {
        {
            std::lock_guard lock(m_state.sessionsMutex);
            // Closed sessions leave their entries behind: dropped once they are as many as the open ones.
            if (m_state.sessions.size() > 2 * m_state.limits.maxConnections / 8 + 64)
                std::erase_if(m_state.sessions, [](const auto& weak) { return weak.expired(); });
            m_state.sessions.insert(weak_from_this());
        }
        net::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->nextRequest(); });
    }

    // The connection was over a bound as it was accepted: answered 503 and closed.
    void refuseAtAccept()
    {
        net::dispatch(m_stream.get_executor(), [self = shared_from_this()] {
            self->refuse(503, "The server has as many connections open as it takes; try again shortly");
        });
    }

    const std::string& peer() const { return m_peer; }
    // The bytes of the turn given to the request that waited for it (under the counts' lock, before it resumes).
    std::size_t granted = 0;

    void shutDown()
    {
        net::post(m_stream.get_executor(), [self = shared_from_this()] {
            self->m_closed = true;
            beast::error_code ec;
            self->m_stream.socket().shutdown(tcp::socket::shutdown_both, ec);
            self->m_stream.socket().close(ec);
        });
    }

private:
    using Parser = http::request_parser<http::string_body>;

    void nextRequest()
    {
        if (m_closed)
            return;
        releaseBody();
        if (m_buffer.size() == 0)
            m_buffer.shrink_to_fit();
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(kMaxHeadBytes));
        // The body's bound is its route's, known once the head is checked.
        m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        m_parser->eager(false);
        m_headStarted = false;
        m_continueSent = false;
        m_head = RequestHead();
        m_headBytes.clear();
        m_times = RequestTimes();
        m_times.accepted = m_accepted;
        readHead();
    }

    // A request line of "HTTP/1.2" to "HTTP/1.9" is read as HTTP/1.1, which a 1.x server serves it as.
    void versionAsOneOne()
    {
        auto data = m_buffer.data();
        char* bytes = static_cast<char*>(data.data());
        const std::string_view text(bytes, std::min<std::size_t>(data.size(), kMaxRequestLineBytes + 2));
        const std::size_t lineEnd = text.find("\r\n");
        if (lineEnd == std::string_view::npos || lineEnd < 8)
            return;
        char* version = bytes + lineEnd - 8;
        if (std::string_view(version, 7) == "HTTP/1." && version[7] >= '2' && version[7] <= '9')
            version[7] = '1';
    }

    void readHead()
    {
        // A server passes over empty lines before a request (some clients end a body with one).
        while (m_headBytes.empty() && m_buffer.size() >= 2 && std::string_view(static_cast<const char*>(m_buffer.data().data()), 2) == "\r\n")
            m_buffer.consume(2);
        // A CR alone there may be the first half of one, its LF still on the way: it waits for it. How
        // the bytes fall into reads never changes what a request is.
        const bool halfAnEmptyLine
            = m_headBytes.empty() && m_buffer.size() == 1 && *static_cast<const char*>(m_buffer.data().data()) == '\r';
        if (m_buffer.size() > 0 && !halfAnEmptyLine) {
            if (!m_headStarted) {
                m_headStarted = true;
                m_times.headBegin = Clock::now();
                m_headDeadline = m_times.headBegin + std::chrono::seconds(HttpServer::kHeadSeconds);
            }
            if (m_headBytes.empty())
                versionAsOneOne();
            beast::error_code ec;
            const std::size_t used = m_parser->put(m_buffer.data(), ec);
            if (ec && ec != http::error::need_more) {
                refuseFraming(ec);
                return;
            }
            // The parser takes the request line and whole header lines as they come: what it took is
            // kept for the look at the head's lines below.
            m_headBytes.append(static_cast<const char*>(m_buffer.data().data()), used);
            m_buffer.consume(used);
            if (m_headBytes.size() + m_buffer.size() > kMaxHeadBytes && !m_parser->is_header_done()) {
                refuseFraming(http::error::header_limit);
                return;
            }
            if (m_parser->is_header_done()) {
                // A header line folded over two (obsolete, and read another way by another reader).
                if (m_headBytes.find("\r\n ") != std::string::npos || m_headBytes.find("\r\n\t") != std::string::npos) {
                    refuse(400, "A header line is folded over two lines");
                    return;
                }
                std::string().swap(m_headBytes);
                m_times.head = Clock::now() - m_times.headBegin;
                onHead();
                return;
            }
        }
        const Clock::time_point deadline
            = m_headStarted ? m_headDeadline : Clock::now() + std::chrono::seconds(m_state.limits.idleSeconds);
        read(deadline, [this](bool timedOut) {
            if (timedOut && m_headStarted)
                refuse(408, "The request did not come in time");
            else if (timedOut)
                close();
            else
                readHead();
        });
    }

    // Reads what comes into the buffer by `deadline`, then `then(timedOut)`; a closed or failed
    // connection is closed.
    template <typename Then> void read(Clock::time_point deadline, Then then)
    {
        const std::size_t room = m_buffer.max_size() - m_buffer.size();
        if (room == 0) {
            // Only a line the parser cannot take in part fills the buffer: the head's, or a chunk's size line.
            if (m_parser->is_header_done())
                refuse(400, "A chunk's size line is over " + std::to_string(kBufferBytes / 1024) + " KB");
            else
                refuse(431, "The request head is over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
            return;
        }
        // The deadline is a timer of the connection's own: its running out cancels the read and leaves
        // the connection open for the answer that says so.
        m_stream.expires_never();
        const std::uint64_t generation = ++m_readGeneration;
        m_timedOut = false;
        m_timer.expires_at(deadline);
        m_timer.async_wait([self = shared_from_this(), generation](beast::error_code ec) {
            if (ec || generation != self->m_readGeneration || self->m_closed)
                return;
            self->m_timedOut = true;
            beast::error_code ignored;
            self->m_stream.socket().cancel(ignored);
        });
        // A connection waiting for its next request reads a little at a time: ten thousand idle ones
        // must not each hold a full read's room.
        const std::size_t want = m_buffer.size() == 0 ? kFirstReadBytes : kReadBytes;
        m_stream.async_read_some(m_buffer.prepare(std::min(room, want)),
            [self = shared_from_this(), then](beast::error_code ec, std::size_t bytes) {
                ++self->m_readGeneration;
                self->m_timer.cancel();
                if (self->m_closed)
                    return;
                self->m_buffer.commit(bytes);
                if (self->m_timedOut) {
                    then(true);
                    return;
                }
                if (ec) {
                    self->close();
                    return;
                }
                self->m_lastProgress = Clock::now();
                then(false);
            });
    }

    void refuseFraming(const beast::error_code& ec)
    {
        if (ec == http::error::header_limit) {
            const std::string_view text(static_cast<const char*>(m_buffer.data().data()),
                std::min<std::size_t>(m_buffer.size(), kMaxRequestLineBytes + 2));
            if (m_headBytes.empty() && text.find("\r\n") == std::string_view::npos && m_buffer.size() > kMaxRequestLineBytes)
                refuse(414, "The request line is over " + std::to_string(kMaxRequestLineBytes / 1024) + " KB");
            else
                refuse(431, "The request head is over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
            return;
        }
        if (ec == http::error::body_limit) {
            refuse(413, m_overBoundMessage.empty() ? "The request body is over its bound" : m_overBoundMessage);
            return;
        }
        refuse(400, "The request is malformed: " + ec.message());
    }

    // The checks of a head the parser has read, before anything of its body is.
    void onHead()
    {
        const auto& message = m_parser->get();
        m_version = message.version();
        if (m_version < 10 || m_version > 11) {
            refuse(505, "HTTP/1.x only");
            return;
        }
        const std::string_view target = message.target();
        if (target.size() + message.method_string().size() + 10 > kMaxRequestLineBytes) {
            refuse(414, "The request line is over " + std::to_string(kMaxRequestLineBytes / 1024) + " KB");
            return;
        }
        std::size_t lines = 0, hosts = 0, lengths = 0, codings = 0;
        bool chunkedOnly = true;
        for (const auto& field : message) {
            ++lines;
            const std::string_view name = field.name_string();
            const std::string_view value = trimmed(field.value());
            if (equalsNoCase(name, "Host"))
                ++hosts;
            else if (equalsNoCase(name, "Content-Length")) {
                ++lengths;
                if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
                    refuse(400, "Content-Length must be one number");
                    return;
                }
            } else if (equalsNoCase(name, "Transfer-Encoding")) {
                ++codings;
                chunkedOnly = chunkedOnly && equalsNoCase(value, "chunked");
            } else if (equalsNoCase(name, "Content-Encoding") && !equalsNoCase(value, "identity")) {
                m_contentEncoded = true;
            }
            m_head.headers.emplace_back(std::string(name), std::string(field.value()));
        }
        if (lines > kMaxHeaderLines) {
            refuse(431, "The request has more than " + std::to_string(kMaxHeaderLines) + " header lines");
            return;
        }
        if (hosts != 1) {
            refuse(400, hosts == 0 ? "The request names no Host" : "The request names more than one Host");
            return;
        }
        if (lengths > 1) {
            refuse(400, "The request has more than one Content-Length");
            return;
        }
        if (codings > 0 && (codings > 1 || !chunkedOnly)) {
            refuse(400, "The only transfer coding taken is chunked");
            return;
        }
        if (codings > 0 && lengths > 0) {
            refuse(400, "Content-Length beside Transfer-Encoding");
            return;
        }
        if (m_contentEncoded) {
            refuse(415, "A compressed body (Content-Encoding) is not taken");
            return;
        }
        m_head.method = std::string(message.method_string());
        m_head.path = std::string(target.substr(0, target.find('?')));
        m_keepAlive = m_parser->keep_alive();
        const bool hasBody = m_parser->chunked() || (m_parser->content_length() && *m_parser->content_length() > 0);
        if (!hasBody) {
            dispatch();
            return;
        }
        // The checks of a body's head may ask the database: a worker makes them.
        const Clock::time_point posting = Clock::now();
        const bool posted = m_state.pool.tryPost([self = shared_from_this(), posting] {
            self->m_times.checkQueue = Clock::now() - posting;
            HeadDecision decision { self->m_state.limits.maxBodyBytes, 0, {}, {} };
            if (self->m_state.headCheck)
                timed(self->m_times, &RequestTimes::check,
                    [&] { decision = self->m_state.headCheck(self->m_head, self->m_remoteAddress); });
            net::post(self->m_stream.get_executor(), [self, decision] { self->onHeadDecision(decision); });
        });
        if (!posted)
            refuse(503, "The server is busy; try again shortly");
    }

    void onHeadDecision(const HeadDecision& decision)
    {
        if (m_closed)
            return;
        if (decision.status >= 400) {
            refuse(decision.status, decision.message);
            return;
        }
        const std::size_t bound = std::min(decision.maxBodyBytes, m_state.limits.maxBodyBytes);
        m_overBoundMessage = decision.overBoundMessage.empty()
            ? "The request body is over " + std::to_string(bound / 1024) + " KB"
            : decision.overBoundMessage;
        const auto length = m_parser->content_length();
        if (length && *length > bound) {
            refuse(413, m_overBoundMessage);
            return;
        }
        if (!reserveBody(length ? std::size_t(*length) : std::min(bound, kChunkedReserveStep))) {
            refuse(503, "The server holds as many request bodies as it takes; try again shortly");
            return;
        }
        m_parser->body_limit(std::uint64_t(bound));
        m_parser->eager(true);
        m_bodyStart = m_lastProgress = Clock::now();
        // One interim answer, to a 1.1 client that waits for it, once its head is taken.
        bool expects = false;
        for (const auto& [name, value] : m_head.headers)
            expects = expects || (equalsNoCase(name, "Expect") && equalsNoCase(trimmed(value), "100-continue"));
        if (expects && m_version >= 11 && !m_continueSent) {
            m_continueSent = true;
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
            net::async_write(m_stream, net::buffer(kContinue), [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (self->m_closed)
                    return;
                if (ec) {
                    self->close();
                    return;
                }
                self->readBody();
            });
            return;
        }
        readBody();
    }

    bool reserveBody(std::size_t bytes)
    {
        if (!m_state.reserveBody(m_peer, bytes))
            return false;
        m_reserved += bytes;
        return true;
    }
    void releaseBody()
    {
        m_state.releaseBody(m_peer, m_reserved);
        m_reserved = 0;
    }

    void readBody()
    {
        if (m_buffer.size() > 0) {
            beast::error_code ec;
            const std::size_t used = m_parser->put(m_buffer.data(), ec);
            m_buffer.consume(used);
            if (ec && ec != http::error::need_more) {
                refuseFraming(ec);
                return;
            }
            // A chunked body takes more of the budget as it grows.
            const std::size_t held = m_parser->get().body().size();
            while (held > m_reserved) {
                if (!reserveBody(kChunkedReserveStep)) {
                    refuse(503, "The server holds as many request bodies as it takes; try again shortly");
                    return;
                }
            }
            if (m_parser->is_done()) {
                dispatch();
                return;
            }
        }
        const Clock::time_point stalled = m_lastProgress + std::chrono::seconds(HttpServer::kBodyStallSeconds);
        const Clock::time_point slowest = m_bodyStart + std::chrono::seconds(HttpServer::kHeadSeconds)
            + std::chrono::seconds(m_parser->get().body().size() / HttpServer::kMinBodyBytesPerSecond);
        const Clock::time_point deadline = std::min(stalled, slowest);
        if (deadline <= Clock::now()) {
            refuse(408, "The request body did not come in time");
            return;
        }
        read(deadline, [this](bool timedOut) {
            if (timedOut)
                refuse(408, "The request body did not come in time");
            else
                readBody();
        });
    }

    // The request whole: a worker answers it, and the answer is written from here.
    void dispatch()
    {
        if (m_parser->chunked() || (m_parser->content_length() && *m_parser->content_length() > 0))
            m_times.body = Clock::now() - m_bodyStart;
        auto request = std::make_shared<httplib::Request>();
        http::request<http::string_body> message = m_parser->release();
        request->method = m_head.method;
        request->target = std::string(message.target());
        request->version = "HTTP/1.1";
        const std::size_t query = request->target.find('?');
        request->path = percentDecoded(std::string_view(request->target).substr(0, query), false);
        if (query != std::string::npos)
            readQuery(std::string_view(request->target).substr(query + 1), request->params);
        // The head's fields only: a chunked body's trailers are dropped.
        for (const auto& [name, value] : m_head.headers)
            request->headers.emplace(name, value);
        request->body = std::move(message.body());
        request->remote_addr = m_remoteAddress;
        request->remote_port = m_remotePort;
        request->local_addr = m_localAddress;
        request->local_port = m_localPort;
        if (request->is_multipart_form_data()
            && !readMultipartForm(request->get_header_value("Content-Type"), request->body, request->files)) {
            httplib::Response refused;
            sendError(refused, 400, "The request body is not a multipart form");
            write(400, refused);
            return;
        }
        m_waiting = request;
        m_turnAsked = Clock::now();
        const std::size_t turn = m_state.takeTurn(m_peer);
        if (turn == 0) {
            m_state.waitForAnswerTurn(shared_from_this());
            return;
        }
        serve(turn);
    }

public:
    // The request waiting for its turn has it (`turn` bytes taken): it is served now.
    void resume(std::size_t turn)
    {
        net::post(m_stream.get_executor(), [self = shared_from_this(), turn] {
            if (self->m_closed) {
                self->m_state.handlerEnded(self->m_peer, turn, 0);
                return;
            }
            self->serve(turn);
        });
    }

private:
    // A worker answers the request, its turn taken (`turn` bytes of the answers').
    void serve(std::size_t turn)
    {
        m_answerHeld = turn;
        auto request = std::move(m_waiting);
        const Clock::time_point posting = Clock::now();
        m_times.turn = posting - m_turnAsked;
        const bool posted = m_state.pool.tryPost([self = shared_from_this(), request, posting, turn]() mutable {
            self->m_times.queue = Clock::now() - posting;
            auto response = std::make_shared<httplib::Response>();
            response->status = -1;
            std::shared_ptr<StreamedAnswer> streamed;
            timed(self->m_times, &RequestTimes::handler, [&] {
                StreamedAnswer::Slot slot;
                try {
                    if (self->m_state.handler)
                        self->m_state.handler(*request, *response);
                } catch (...) {
                    *response = httplib::Response();
                    sendError(*response, 500, "Internal server error");
                }
                streamed = slot.take();
            });
            if (streamed && (response->status < 200 || response->status > 299)) {
                streamed->closed();
                streamed.reset();
            }
            // The request (its body) goes before its share of the budget does, as the answer is written.
            request.reset();
            // Its place among its peer's handlers goes now, and its answer counts what it holds: the
            // connection's next turn is not given while this one's answer is taken to be smaller than it is.
            self->m_answerHeld = response->body.size();
            self->m_state.handlerEnded(self->m_peer, turn, self->m_answerHeld);
            net::post(self->m_stream.get_executor(), [self, response, streamed] {
                if (self->m_closed) {
                    if (streamed)
                        streamed->closed();
                    return;
                }
                if (response->has_header(kDropConnectionHeader)) {
                    self->close();
                    return;
                }
                if (streamed) {
                    self->stream(response->status, *response, streamed);
                    return;
                }
                // A handler that sets no status answers 200, as the request and answer types have it.
                self->write(response->status < 0 ? 200 : response->status, *response);
            });
        });
        if (!posted) {
            m_state.handlerEnded(m_peer, turn, 0);
            m_answerHeld = 0;
            httplib::Response busy;
            sendError(busy, 503, "The server is busy; try again shortly");
            write(503, busy);
        }
    }

    // Writes the answer: its head made here, its body taken from `response` as the handler made it.
    void write(int status, httplib::Response& response)
    {
        releaseBody();
        ++m_served;
        const bool keepAlive = m_keepAlive && m_served < m_state.limits.keepAliveRequests && !m_state.stopping;
        bool withBody = false;
        m_answer = answerHead(status, response, keepAlive, m_state.limits.idleSeconds,
            m_state.limits.keepAliveRequests - m_served, m_head.method == "HEAD", withBody,
            m_state.sendsTiming ? m_times.text() : std::string());
        if (withBody)
            m_answerBody = std::move(response.body);
        const std::size_t size = m_answer.size() + m_answerBody.size();
        if (m_answerHeld > 0) {
            m_state.resizeAnswer(m_peer, m_answerHeld, size);
            m_answerHeld = size;
        }
        m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds)
            + std::chrono::seconds(size / HttpServer::kMinAnswerBytesPerSecond));
        const std::array<net::const_buffer, 2> buffers { net::buffer(m_answer), net::buffer(m_answerBody) };
        net::async_write(m_stream, buffers, [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
            if (self->m_closed)
                return;
            std::string().swap(self->m_answer);
            std::string().swap(self->m_answerBody);
            self->m_state.releaseAnswer(self->m_peer, self->m_answerHeld);
            self->m_answerHeld = 0;
            if (ec) {
                self->close();
                return;
            }
            if (keepAlive)
                self->nextRequest();
            else
                self->linger();
        });
    }

    // Writes a streamed answer's head, and then what its stream is sent as it comes, until either side
    // ends it. The connection reads no further request: what its client sends is dropped, and its
    // closing ends the stream. No idle deadline holds; each write has the answers' deadline.
    void stream(int status, httplib::Response& response, std::shared_ptr<StreamedAnswer> streamed)
    {
        releaseBody();
        m_parser.reset();
        m_streamed = std::move(streamed);
        bool withBody = false;
        m_answer = answerHead(status, response, false, 0, 0, true, withBody);
        if (const std::size_t length = m_answer.find("Content-Length: "); length != std::string::npos)
            m_answer.erase(length, m_answer.find("\r\n", length) + 2 - length);
        m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
        m_streamWriting = true;
        net::async_write(m_stream, net::buffer(m_answer), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->m_streamWriting = false;
            self->m_state.releaseAnswer(self->m_peer, self->m_answerHeld);
            self->m_answerHeld = 0;
            if (self->m_closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            self->m_stream.expires_never();
            std::weak_ptr<Session> weak = self;
            self->m_streamed->attach([weak] {
                if (const auto session = weak.lock())
                    net::post(session->m_stream.get_executor(), [session] { session->flushStream(); });
            });
            self->watchStreamClient();
            self->flushStream();
        });
    }

    void flushStream()
    {
        if (m_closed || m_streamWriting || !m_streamed)
            return;
        bool endAsked = false;
        m_answer.clear();
        if (!m_streamed->take(m_answer, endAsked)) {
            close();
            return;
        }
        if (m_answer.empty()) {
            if (endAsked)
                linger();
            return;
        }
        m_streamWriting = true;
        m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds)
            + std::chrono::seconds(m_answer.size() / HttpServer::kMinAnswerBytesPerSecond));
        net::async_write(m_stream, net::buffer(m_answer), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->m_streamWriting = false;
            if (self->m_closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            self->m_stream.expires_never();
            self->flushStream();
        });
    }

    // A stream's client sends nothing more: what comes is dropped, and its end closes the connection.
    void watchStreamClient()
    {
        m_stream.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            if (self->m_closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            thread_local std::vector<char> dropped(kReadBytes);
            beast::error_code readError;
            self->m_stream.socket().non_blocking(true, readError);
            for (;;) {
                self->m_stream.socket().read_some(net::buffer(dropped), readError);
                if (readError == net::error::would_block || readError == net::error::try_again)
                    break;
                if (readError) {
                    self->close();
                    return;
                }
            }
            self->watchStreamClient();
        });
    }

    // Answers `status` with the error body and closes the connection once the answer is written.
    void refuse(int status, const std::string& message)
    {
        if (m_closed)
            return;
        // The body read so far goes before its share of the budget does.
        m_parser.reset();
        releaseBody();
        m_answer = errorText(status, message);
        m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
        net::async_write(m_stream, net::buffer(m_answer), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (self->m_closed)
                return;
            if (ec)
                self->close();
            else
                self->linger();
        });
    }

    // Shuts the connection for writing and reads and drops what its client still sends until it
    // closes (or a while has passed): a close with bytes unread would reset the connection, and the
    // client lose the answer it was sent.
    void linger()
    {
        m_parser.reset();
        m_buffer.clear();
        m_buffer.shrink_to_fit();
        {
            std::lock_guard lock(m_state.counts);
            m_lingering = m_state.lingering < kMaxLingering;
            m_state.lingering += m_lingering ? 1 : 0;
        }
        beast::error_code ec;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (!m_lingering || ec) {
            close();
            return;
        }
        ++m_readGeneration;
        m_timer.expires_after(std::chrono::seconds(HttpServer::kLingerSeconds));
        m_timer.async_wait([self = shared_from_this()](beast::error_code timerError) {
            if (!timerError)
                self->close();
        });
        drain();
    }

    // Waits for what the client still sends and drops it. It is read into a buffer of the I/O thread's,
    // as it comes: a lingering connection (a thousand of them, refused as their bodies came) holds no
    // buffer of its own.
    void drain()
    {
        m_stream.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            if (self->m_closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            thread_local std::vector<char> dropped(kReadBytes);
            tcp::socket& socket = self->m_stream.socket();
            beast::error_code readError;
            socket.non_blocking(true, readError);
            for (;;) {
                self->m_drained += socket.read_some(net::buffer(dropped), readError);
                if (readError == net::error::would_block || readError == net::error::try_again)
                    break;
                if (readError || self->m_drained > HttpServer::kMaxLingerBytes) {
                    self->close();
                    return;
                }
            }
            self->drain();
        });
    }

    void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        m_parser.reset();
        releaseBody();
        m_timer.cancel();
        beast::error_code ec;
        m_stream.socket().close(ec);
        if (m_streamed)
            m_streamed->closed();
    }

    HttpServer::State& m_state;
    beast::tcp_stream m_stream;
    net::steady_timer m_timer;
    std::uint64_t m_readGeneration = 0;
    bool m_timedOut = false;
    beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    RequestHead m_head;
    std::string m_headBytes;
    std::string m_answer; // its head, or the whole of a refusal
    std::string m_answerBody;
    std::string m_overBoundMessage;
    std::string m_peer;
    std::string m_remoteAddress;
    std::string m_localAddress;
    int m_remotePort = 0;
    int m_localPort = 0;
    unsigned m_version = 11;
    bool m_counted = false;
    bool m_lingering = false;
    bool m_closed = false;
    bool m_keepAlive = true;
    bool m_headStarted = false;
    bool m_continueSent = false;
    bool m_contentEncoded = false;
    std::size_t m_served = 0;
    std::size_t m_reserved = 0;
    std::size_t m_answerHeld = 0; // of its peer's answers' share
    std::shared_ptr<httplib::Request> m_waiting;
    std::shared_ptr<StreamedAnswer> m_streamed; // the answer goes on as a stream
    bool m_streamWriting = false;
    std::size_t m_drained = 0;
    Clock::time_point m_headDeadline;
    Clock::time_point m_bodyStart;
    Clock::time_point m_turnAsked;
    const Clock::time_point m_accepted = Clock::now();
    RequestTimes m_times;
    Clock::time_point m_lastProgress;
};

void HttpServer::State::takeWaitingTurns(std::vector<std::shared_ptr<Session>>& resumed)
{
    // A peer refused once is refused for the rest of the pass: the turns given meanwhile only take room.
    std::set<std::string_view> refused;
    for (auto it = waitingForAnswers.begin(); it != waitingForAnswers.end();) {
        const std::string& peer = (*it)->peer();
        std::size_t turn = 0;
        if (!refused.contains(peer) && (turn = takeTurnLocked(peer)) > 0) {
            (*it)->granted = turn;
            resumed.push_back(std::move(*it));
            it = waitingForAnswers.erase(it);
        } else {
            refused.insert(peer);
            ++it;
        }
    }
}

void HttpServer::State::handlerEnded(const std::string& peer, std::size_t taken, std::size_t made)
{
    std::vector<std::shared_ptr<Session>> resumed;
    {
        std::lock_guard lock(counts);
        const auto fromPeer = answerPerPeer.find(peer);
        if (fromPeer != answerPerPeer.end()) {
            fromPeer->second.bytes += made - taken;
            fromPeer->second.largest = std::max(fromPeer->second.largest, made);
            --fromPeer->second.handlers;
            if (fromPeer->second.bytes == 0 && fromPeer->second.handlers == 0)
                answerPerPeer.erase(fromPeer);
        }
        answerBytes += made - taken;
        --handlers;
        takeWaitingTurns(resumed);
    }
    for (const auto& session : resumed)
        session->resume(session->granted);
}

void HttpServer::State::releaseAnswer(const std::string& peer, std::size_t bytes)
{
    if (bytes == 0)
        return;
    std::vector<std::shared_ptr<Session>> resumed;
    {
        std::lock_guard lock(counts);
        const auto fromPeer = answerPerPeer.find(peer);
        if (fromPeer != answerPerPeer.end() && (fromPeer->second.bytes -= bytes) == 0 && fromPeer->second.handlers == 0)
            answerPerPeer.erase(fromPeer);
        answerBytes -= bytes;
        letGo(bytes);
        // Those waiting who have room again go on, in the order they came.
        takeWaitingTurns(resumed);
    }
    for (const auto& session : resumed)
        session->resume(session->granted);
}

void HttpServer::State::waitForAnswerTurn(const std::shared_ptr<Session>& session)
{
    std::size_t turn = 0;
    {
        std::lock_guard lock(counts);
        // The peer's handlers or answers may have gone since the turn was refused.
        turn = takeTurnLocked(session->peer());
        if (turn == 0)
            waitingForAnswers.push_back(session);
    }
    if (turn > 0)
        session->resume(turn);
}

void HttpServer::State::take(tcp::socket socket)
{
    beast::error_code peerError;
    const std::string peer = peerKey(socket.remote_endpoint(peerError).address().to_string());
    bool taken = false;
    {
        std::lock_guard lock(counts);
        const auto fromPeer = perPeer.find(peer);
        taken = !peerError && open < limits.maxConnections
            && (fromPeer == perPeer.end() || fromPeer->second < limits.peerShare);
        if (taken) {
            ++perPeer[peer];
            ++open;
        }
    }
    auto session = std::make_shared<Session>(*this, std::move(socket), peer, taken);
    if (taken)
        session->start();
    else
        session->refuseAtAccept();
}

void HttpServer::State::accept()
{
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (stopping)
            return;
        if (!ec) {
            take(std::move(socket));
            // Those that have come meanwhile are taken now too (the acceptor does not block): one a turn of
            // the I/O loop would leave a new client waiting behind all the loop has to do for the others,
            // and a flood of connections would make every client wait that long.
            for (std::size_t more = 0; more < kAcceptsATurn && !stopping; ++more) {
                beast::error_code next;
                tcp::socket waiting = acceptor.accept(net::make_strand(io), next);
                if (next)
                    break;
                take(std::move(waiting));
            }
        } else if (ec == net::error::no_descriptors || ec == net::error::no_buffer_space) {
            // Out of descriptors: the next accept waits a moment rather than spinning on the same error.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        accept();
    });
}

HttpServer::HttpServer(Limits limits)
    : m_state(std::make_shared<State>(limits))
{
}

HttpServer::~HttpServer()
{
    stop();
    m_state->pool.shutdown();
    for (std::thread& thread : m_state->ioThreads) {
        if (thread.joinable())
            thread.join();
    }
}

int HttpServer::bind(const std::string& host, int port)
{
    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec)
        return -1;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = m_state->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (ec)
        return -1;
    acceptor.set_option(net::socket_base::reuse_address(true), ec);
    acceptor.bind(endpoint, ec);
    if (ec)
        return -1;
    acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        return -1;
    // What accept() takes beside the connection it waited for must never block the I/O thread.
    acceptor.non_blocking(true, ec);
    if (ec)
        return -1;
    return acceptor.local_endpoint().port();
}

bool HttpServer::run()
{
    State& state = *m_state;
    if (!state.acceptor.is_open())
        return false;
    state.handler = m_handler;
    state.headCheck = m_headCheck;
    {
        // The trimming thread reads it under the counts' lock.
        std::lock_guard lock(state.counts);
        state.onGivingBack = m_onGivingBack;
    }
    auto guard = net::make_work_guard(state.io);
    state.accept();
    for (std::size_t i = 1; i < state.limits.ioThreads; ++i)
        state.ioThreads.emplace_back([&state] { state.io.run(); });
    m_running = true;
    state.io.run();
    m_running = false;
    for (std::thread& thread : state.ioThreads)
        thread.join();
    state.ioThreads.clear();
    return true;
}

void HttpServer::stop()
{
    State& state = *m_state;
    if (state.stopping.exchange(true))
        return;
    net::post(state.acceptor.get_executor(), [&state] {
        beast::error_code ec;
        state.acceptor.close(ec);
    });
    std::vector<std::shared_ptr<Session>> open;
    {
        std::lock_guard lock(state.sessionsMutex);
        for (const auto& weak : state.sessions) {
            if (auto session = weak.lock())
                open.push_back(std::move(session));
        }
        state.sessions.clear();
    }
    for (const auto& session : open)
        session->shutDown();
    open.clear();
    // Those waiting for their peer's answers are closed now too, not when their turn would come.
    state.dropWaitingForAnswers();
    // Handlers under way finish on the workers; what they answer is dropped with the I/O loop.
    state.pool.shutdown();
    // The connections close on their own threads; a moment at most is given them.
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until && m_running) {
        {
            std::lock_guard lock(state.counts);
            if (state.open == 0 && state.lingering == 0)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.io.stop();
}

std::size_t HttpServer::openConnections() const
{
    std::lock_guard lock(m_state->counts);
    return m_state->open;
}

std::size_t HttpServer::waitingTasks() const
{
    return m_state->pool.waiting();
}

HttpServer::Load HttpServer::load() const
{
    Load load;
    {
        std::lock_guard lock(m_state->counts);
        load.open = m_state->open;
        load.lingering = m_state->lingering;
        load.answerWaits = m_state->waitingForAnswers.size();
        load.answerBytes = m_state->answerBytes;
        load.handlers = m_state->handlers;
        load.trimsOwed = m_state->trimsOwed;
        load.trims = m_state->trims;
    }
    load.bodyBytes = m_state->bodyBytes.load();
    load.waiting = m_state->pool.waiting();
    return load;
}

std::size_t HttpServer::bodyBytesHeld() const
{
    return m_state->bodyBytes.load();
}

} // namespace standin
