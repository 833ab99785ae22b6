#include "http/Session.h"

#include "http/AnswerMessage.h"
#include "http/HeadRules.h"
#include "http/JsonReply.h"
#include "http/RequestParts.h"
#include "http/ServerState.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/write.hpp>

#include <limits>
#include <vector>

namespace standin {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// The longest a body of `bytes` may take: its head's time and its bytes at the least rate taken.
std::chrono::steady_clock::duration bodyTime(std::size_t bytes)
{
    return std::chrono::seconds(HttpServer::kHeadSeconds)
        + std::chrono::milliseconds(std::uint64_t(bytes) * 1000 / HttpServer::kMinBodyBytesPerSecond);
}

} // namespace

Session::Session(HttpServer::State& state, tcp::socket socket, std::optional<Admission::ConnectionId> id)
    : m_state(state)
    , m_stream(std::move(socket))
    , m_timer(m_stream.get_executor())
    , m_buffer(kBufferBytes)
    , m_id(id)
{
    beast::error_code ec;
    const tcp::endpoint remote = m_stream.socket().remote_endpoint(ec);
    const tcp::endpoint local = m_stream.socket().local_endpoint(ec);
    m_ends = { remote.address().to_string(), remote.port(), local.address().to_string(), local.port() };
    m_stream.socket().set_option(tcp::no_delay(true), ec);
}

Session::~Session()
{
    if (m_streamed)
        m_streamed->closed();
    leaveAdmission();
    m_state.bufferBytes -= m_bufferNoted;
    m_state.bodyMemoryBytes -= m_bodyMemoryNoted;
    if (m_lingering)
        --m_state.lingering;
    // Its buffers go too: once enough has gone, the memory is given back.
    m_state.trimmer->letGo(m_buffer.capacity() + m_answerBytes + m_bodyHeld);
}

void Session::start()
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

void Session::refuseAtAccept()
{
    net::dispatch(m_stream.get_executor(), [self = shared_from_this()] {
        self->refuse(503, "The server has as many connections open as it takes; try again shortly");
    });
}

void Session::shutDown()
{
    net::post(m_stream.get_executor(), [self = shared_from_this()] {
        self->m_closed = true;
        beast::error_code ec;
        self->m_stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        self->m_stream.socket().close(ec);
        self->leaveAdmission();
    });
}

std::function<void()> Session::evictor(const std::weak_ptr<Session>& weak)
{
    return [weak] {
        if (auto self = weak.lock())
            self->shutDown();
    };
}

// The read buffer's room as it is now, in the server's count.
void Session::noteBuffer()
{
    const std::int64_t now = std::int64_t(m_buffer.capacity());
    m_state.bufferBytes += now - m_bufferNoted;
    m_bufferNoted = now;
}

// Its admission ends (as often as asked: once it has, the admission knows it no more).
void Session::leaveAdmission()
{
    if (m_id)
        m_state.admission.close(*m_id);
}

void Session::nextRequest()
{
    if (m_closed)
        return;
    releaseBody();
    if (m_buffer.size() == 0)
        m_buffer.shrink_to_fit();
    noteBuffer();
    m_parser.emplace();
    m_parser->header_limit(std::uint32_t(kMaxHeadBytes));
    // The body's bound is its route's, known once the head is checked.
    m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
    m_parser->eager(false);
    m_headStarted = false;
    m_continueSent = false;
    m_head = RequestHead();
    m_headBytes.clear();
    m_target.clear();
    m_chunks = ChunkFraming();
    m_times = RequestTimes();
    m_times.accepted = m_accepted;
    readHead();
}

void Session::readHead()
{
    const auto unread = [this] { return std::string_view(static_cast<const char*>(m_buffer.data().data()), m_buffer.size()); };
    // A server passes over empty lines before a request (some clients end a body with one).
    while (m_headBytes.empty() && m_buffer.size() >= 2 && unread().substr(0, 2) == "\r\n")
        m_buffer.consume(2);
    // A CR alone there may be the first half of one, its LF still on the way: it waits for it. How
    // the bytes fall into reads never changes what a request is.
    const bool halfAnEmptyLine = m_headBytes.empty() && unread() == "\r";
    if (m_buffer.size() > 0 && !halfAnEmptyLine) {
        if (!m_headStarted) {
            m_headStarted = true;
            m_times.headBegin = Clock::now();
            m_headDeadline = m_times.headBegin + std::chrono::seconds(HttpServer::kHeadSeconds);
        }
        if (m_headBytes.empty())
            versionAsOneOne(static_cast<char*>(m_buffer.data().data()), m_buffer.size());
        beast::error_code ec;
        const std::size_t used = m_parser->put(m_buffer.data(), ec);
        if (ec && ec != http::error::need_more)
            return refuse(framingRefusal(ec, unread(), !m_headBytes.empty(), m_overBoundMessage));
        // The parser takes the request line and whole header lines as they come: what it took is
        // kept for the look at the head's lines below.
        m_headBytes.append(static_cast<const char*>(m_buffer.data().data()), used);
        m_buffer.consume(used);
        if (m_headBytes.size() + m_buffer.size() > kMaxHeadBytes && !m_parser->is_header_done())
            return refuse(framingRefusal(http::error::header_limit, unread(), !m_headBytes.empty(), m_overBoundMessage));
        if (m_parser->is_header_done()) {
            if (isFolded(m_headBytes))
                return refuse(400, "A header line is folded over two lines");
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
template <typename Then> void Session::read(Clock::time_point deadline, Then then)
{
    const std::size_t room = m_buffer.max_size() - m_buffer.size();
    if (room == 0) {
        // Only a line the parser cannot take in part fills the buffer: the head's, or a chunk's size line.
        if (m_parser && m_parser->is_header_done())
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
    // must not each hold a full read's room. A body is read a full read at a time (2 KB reads of
    // thousands of bodies at once kept the I/O threads from everyone else), its room let go after each.
    const bool body = m_parser && m_parser->is_header_done();
    const std::size_t want = m_buffer.size() == 0 && !body ? kFirstReadBytes : kReadBytes;
    const auto space = m_buffer.prepare(std::min(room, want));
    noteBuffer();
    m_stream.async_read_some(space, [self = shared_from_this(), then](beast::error_code ec, std::size_t bytes) {
        ++self->m_readGeneration;
        self->m_timer.cancel();
        if (self->m_closed)
            return;
        self->m_buffer.commit(bytes);
        if (self->m_timedOut)
            then(true);
        else if (ec)
            self->close();
        else
            then(false);
    });
}

// Writes `bytes` (which last until it is done) within `time`, then `then()`; a failed write closes.
template <typename Then> void Session::writeBytes(const std::string& bytes, Clock::duration time, Then then)
{
    m_stream.expires_after(time);
    net::async_write(m_stream, net::buffer(bytes), [self = shared_from_this(), then](beast::error_code ec, std::size_t) {
        if (self->m_closed)
            return;
        if (ec)
            self->close();
        else
            then();
    });
}

// The checks of a head the parser has read, before anything of its body is.
void Session::onHead()
{
    m_version = m_parser->get().version();
    if (const Refusal refusal = standin::readHead(m_parser->get(), m_head, m_target))
        return refuse(refusal);
    m_head.remoteAddress = m_ends.remoteAddress;
    m_head.localPort = m_ends.localPort;
    m_keepAlive = m_parser->keep_alive();
    m_head.hasBody = m_parser->chunked() || (m_parser->content_length() && *m_parser->content_length() > 0);
    if (!m_head.hasBody)
        return dispatch();
    // The checks of a body's head may ask the database: a worker makes them, one of its peer's share
    // (a reserved path's on a worker of its own).
    // Held strongly while it waits: no operation is under way that would keep the connection.
    if (m_state.reserved(m_head.path) || !m_id
        || m_state.admission.askCheck(
            *m_id, [self = shared_from_this()] { net::post(self->m_stream.get_executor(), [self] { self->checkHead(); }); },
            m_head.method + " " + m_head.path))
        checkHead();
    else
        m_checkAsked = Clock::now();
}

void Session::checkHead()
{
    if (m_closed)
        return endCheck();
    const Clock::time_point posting = Clock::now();
    if (m_checkAsked != Clock::time_point())
        m_times.checkQueue = posting - m_checkAsked;
    const bool posted = m_state.poolFor(m_head.path).tryPost([self = shared_from_this(), posting] {
        self->m_times.checkQueue += Clock::now() - posting;
        HeadDecision decision { self->m_state.limits.maxBodyBytes, 0, {}, {} };
        if (self->m_state.headCheck)
            timed(self->m_times, &RequestTimes::check,
                [&] { decision = self->m_state.headCheck(self->m_head, self->m_ends.remoteAddress); });
        self->endCheck();
        net::post(self->m_stream.get_executor(), [self, decision] { self->onHeadDecision(decision); });
    });
    if (!posted) {
        endCheck();
        refuse(503, "The server is busy; try again shortly");
    }
}

void Session::endCheck()
{
    if (m_id && !m_state.reserved(m_head.path))
        m_state.admission.checkEnded(*m_id);
}

void Session::onHeadDecision(const HeadDecision& decision)
{
    if (m_closed)
        return;
    if (decision.status >= 400)
        return refuse(decision.status, decision.message);
    const std::size_t bound = std::min(decision.maxBodyBytes, m_state.limits.maxBodyBytes);
    m_overBoundMessage = decision.overBoundMessage.empty() ? "The request body is over " + std::to_string(bound / 1024) + " KB"
                                                           : decision.overBoundMessage;
    const auto length = m_parser->content_length();
    if (length && *length > bound)
        return refuse(413, m_overBoundMessage);
    // What the body may take is known now; it holds only what has come of it.
    m_parser->body_limit(std::uint64_t(bound));
    m_parser->eager(true);
    m_bodyStart = Clock::now();
    // The whole body's deadline: its head's time and its bytes at the least rate taken, from its
    // start, never moved by a trickle. A chunked body's length is known as it comes.
    m_bodyDeadline = length ? m_bodyStart + bodyTime(std::size_t(*length)) : Clock::time_point::max();
    m_lastProgress = m_bodyStart;
    // One interim answer, to a 1.1 client that waits for it, once its head is taken.
    if (expectsContinue(m_head) && m_version >= 11 && !m_continueSent) {
        m_continueSent = true;
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        writeBytes(kContinue, std::chrono::seconds(HttpServer::kAnswerSeconds), [this] { readBody(); });
        return;
    }
    readBody();
}

// The body's memory is taken as it grows; false when it may not (the connection is then refused).
bool Session::holdBody()
{
    const ReceivedBody& body = m_parser->get().body();
    noteBodyMemory(body.heldInMemory());
    const std::size_t capacity = body.held();
    if (capacity <= m_bodyHeld)
        return true;
    if (!m_id || !m_state.admission.takeBody(*m_id, capacity - m_bodyHeld))
        return false;
    m_bodyHeld = capacity;
    return true;
}

void Session::noteBodyMemory(std::size_t bytes)
{
    m_state.bodyMemoryBytes += std::int64_t(bytes) - m_bodyMemoryNoted;
    m_bodyMemoryNoted = std::int64_t(bytes);
}

void Session::releaseBody()
{
    noteBodyMemory(0);
    if (m_bodyHeld == 0)
        return;
    if (m_id)
        m_state.admission.releaseBody(*m_id);
    m_state.trimmer->letGo(m_bodyHeld);
    m_bodyHeld = 0;
}

void Session::readBody()
{
    if (m_buffer.size() > 0) {
        const BodyFed fed = feedBody(*m_parser, m_chunks, m_buffer, m_overBoundMessage);
        if (fed.refusal)
            return refuse(fed.refusal);
        if (fed.progressed) {
            m_lastProgress = Clock::now();
            if (m_id)
                m_state.admission.bodyProgress(*m_id);
        }
        if (!holdBody())
            return refuse(503, "The server holds as many request bodies as it takes; try again shortly");
        if (m_buffer.size() == 0)
            m_buffer.shrink_to_fit();
        noteBuffer();
        // What came for a body's file is written before more is read (or the body is taken whole).
        if (m_parser->get().body().hasPending()) {
            m_parser->get().body().writePending([self = shared_from_this()] {
                net::post(self->m_stream.get_executor(), [self] {
                    if (self->m_closed || !self->m_parser)
                        return;
                    self->noteBodyMemory(self->m_parser->get().body().heldInMemory());
                    if (self->m_parser->get().body().failed())
                        return self->refuse(503, "The server cannot hold the request body now; try again shortly");
                    self->bodyWritten();
                });
            });
            return;
        }
    }
    bodyWritten();
}

// What has come of the body is held: it is whole, or more is read.
void Session::bodyWritten()
{
    if (m_parser->is_done())
        return dispatch();
    const Clock::time_point stalled = m_lastProgress + std::chrono::seconds(HttpServer::kBodyStallSeconds);
    const Clock::time_point whole = m_parser->content_length()
        ? m_bodyDeadline
        : m_bodyStart + bodyTime(m_parser->get().body().size() + kChunkedAllowance);
    const Clock::time_point deadline = std::min(stalled, whole);
    if (deadline <= Clock::now())
        return refuse(408, "The request body did not come in time");
    read(deadline, [this](bool timedOut) {
        if (timedOut)
            refuse(408, "The request body did not come in time");
        else
            readBody();
    });
}

// The request whole: a worker answers it once its turn has come, and the answer is written from here.
void Session::dispatch()
{
    if (m_head.hasBody)
        m_times.body = Clock::now() - m_bodyStart;
    // Nothing more is read until the answer is written: the buffer keeps the pipelined bytes it
    // holds, not a read's room besides (500 clients that never read their answers, each with a few
    // requests sent behind the first, held 64 KB each).
    if (m_buffer.capacity() > m_buffer.size() + kFirstReadBytes)
        m_buffer.shrink_to_fit();
    noteBuffer();
    auto message = m_parser->release();
    std::optional<std::string> body = message.body().take();
    if (!body)
        return refuse(500, "The request body could not be read back");
    auto request = handOver(m_head, m_target, std::move(*body), m_ends);
    if (request->is_multipart_form_data()
        && !readMultipartForm(request->get_header_value("Content-Type"), request->body, request->files)) {
        httplib::Response refused;
        sendError(refused, 400, "The request body is not a multipart form");
        return write(400, refused);
    }
    m_waiting = request;
    m_turnAsked = Clock::now();
    // A reserved path's request takes no turn: it is never kept behind the others'.
    if (m_state.reserved(m_head.path) || !m_id)
        return serve(false);
    const std::size_t turn = m_state.admission.askTurn(*m_id, m_head.method + " " + m_head.path,
        [self = shared_from_this()](std::size_t) {
            // Held strongly while it waits: no operation is under way that would keep the connection.
            net::post(self->m_stream.get_executor(), [self] {
                // A turn that comes once the server is stopping is not served: another connection's
                // close, as the stop goes through them, can give it before this one's own close.
                if (self->m_closed || self->m_state.stopping) {
                    if (self->m_id)
                        self->m_state.admission.handlerEnded(*self->m_id, 0);
                    return self->close();
                }
                self->serve(true);
            });
        },
        m_buffer.size() > 0);
    if (turn > 0)
        serve(true);
}

// A worker answers the request, its turn taken when `counted`.
void Session::serve(bool counted)
{
    auto request = std::move(m_waiting);
    const Clock::time_point posting = Clock::now();
    m_times.turn = posting - m_turnAsked;
    const bool posted = m_state.poolFor(m_head.path).tryPost([self = shared_from_this(), request, posting, counted]() mutable {
        self->m_times.queue = Clock::now() - posting;
        Handled handled;
        timed(self->m_times, &RequestTimes::handler, [&] { handled = runHandler(self->m_state.handler, *request); });
        // The request (its body) goes before its share of the budget does, as the answer is written.
        request.reset();
        // Its place among its peer's handlers goes now, and its answer counts what it holds: the
        // connection's next turn is not given while this one's answer is taken to be smaller than it is.
        if (counted && self->m_id)
            self->m_state.admission.handlerEnded(*self->m_id, handled.response->body.size());
        net::post(self->m_stream.get_executor(), [self, handled] {
            if (self->m_closed) {
                if (handled.streamed)
                    handled.streamed->closed();
                return;
            }
            if (handled.response->has_header(kDropConnectionHeader))
                return self->close();
            if (handled.streamed)
                return self->stream(handled.response->status, *handled.response, handled.streamed);
            // A handler that sets no status answers 200, as the request and answer types have it.
            self->write(handled.response->status < 0 ? 200 : handled.response->status, *handled.response);
        });
    });
    if (!posted) {
        if (counted && m_id)
            m_state.admission.handlerEnded(*m_id, 0);
        httplib::Response busy;
        sendError(busy, 503, "The server is busy; try again shortly");
        write(503, busy);
    }
}

// Writes the answer, its head by Beast's serializer, a piece at a time: each piece written is its
// progress, by which a client that stopped reading is told from one that reads.
void Session::write(int status, httplib::Response& response)
{
    releaseBody();
    ++m_served;
    const bool keepAlive = m_keepAlive && m_served < m_state.limits.keepAliveRequests && !m_state.stopping;
    m_answer = std::make_unique<Answer>();
    m_answer->message = answerMessage(status, response, keepAlive, m_state.limits.idleSeconds,
        m_state.limits.keepAliveRequests - m_served, m_head.method == "HEAD", m_state.sendsTiming ? m_times.text() : std::string());
    m_answerBytes = m_answer->message.body().size();
    m_answer->serializer.emplace(m_answer->message);
    m_answer->serializer->limit(kWritePieceBytes);
    m_answer->keepAlive = keepAlive;
    m_answerDeadline = Clock::now() + std::chrono::seconds(HttpServer::kAnswerSeconds)
        + std::chrono::seconds(m_answerBytes / HttpServer::kMinAnswerBytesPerSecond);
    // Its client's reading counts from here: the time it waited for this thread was the server's.
    if (m_id)
        m_state.admission.answerWriting(*m_id);
    writePiece();
}

void Session::writePiece()
{
    m_stream.expires_at(m_answerDeadline);
    http::async_write_some(m_stream, *m_answer->serializer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (self->m_closed)
            return;
        if (!ec && !self->m_answer->serializer->is_done()) {
            if (self->m_id)
                self->m_state.admission.answerProgress(*self->m_id);
            return self->writePiece();
        }
        const bool keepAlive = self->m_answer->keepAlive;
        self->m_answer.reset();
        if (self->m_id)
            self->m_state.admission.answerWritten(*self->m_id);
        self->m_state.trimmer->letGo(self->m_answerBytes);
        self->m_answerBytes = 0;
        if (ec)
            self->close();
        else if (keepAlive)
            self->nextRequest();
        else
            self->linger();
    });
}

// Writes a streamed answer's head, and then what its stream is sent as it comes, until either side
// ends it. The connection reads no further request: what its client sends is dropped, and its
// closing ends the stream. No idle deadline holds; each write has the answers' deadline.
void Session::stream(int status, httplib::Response& response, std::shared_ptr<StreamedAnswer> streamed)
{
    releaseBody();
    m_parser.reset();
    m_streamed = std::move(streamed);
    m_streamBytes = streamHead(status, response);
    m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
    m_streamWriting = true;
    if (m_id)
        m_state.admission.answerWriting(*m_id);
    net::async_write(m_stream, net::buffer(m_streamBytes), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->m_streamWriting = false;
        // The connection holds no answer from now on, only its place.
        if (self->m_id)
            self->m_state.admission.answerWritten(*self->m_id);
        if (self->m_closed)
            return;
        if (ec)
            return self->close();
        self->m_stream.expires_never();
        std::weak_ptr<Session> weak = self;
        self->m_streamed->attach([weak] {
            if (const auto session = weak.lock())
                net::post(session->m_stream.get_executor(), [session] { session->flushStream(); });
        });
        // Its client sends nothing more: what comes is dropped, and its end closes the connection.
        self->dropWhatComes(std::numeric_limits<std::size_t>::max());
        self->flushStream();
    });
}

void Session::flushStream()
{
    if (m_closed || m_streamWriting || !m_streamed)
        return;
    bool endAsked = false;
    m_streamBytes.clear();
    if (!m_streamed->take(m_streamBytes, endAsked))
        return close();
    if (m_streamBytes.empty()) {
        if (endAsked)
            linger();
        return;
    }
    m_streamWriting = true;
    m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds)
        + std::chrono::seconds(m_streamBytes.size() / HttpServer::kMinAnswerBytesPerSecond));
    net::async_write(m_stream, net::buffer(m_streamBytes), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->m_streamWriting = false;
        if (self->m_closed)
            return;
        if (ec)
            return self->close();
        self->m_stream.expires_never();
        self->flushStream();
    });
}

// Answers `status` with the error body and closes the connection once the answer is written.
void Session::refuse(int status, const std::string& message)
{
    if (m_closed)
        return;
    // The body read so far goes before its share of the budget does.
    m_parser.reset();
    releaseBody();
    m_refusal = std::make_unique<http::response<http::string_body>>(errorMessage(status, message));
    m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
    http::async_write(m_stream, *m_refusal, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (self->m_closed)
            return;
        self->m_refusal.reset();
        if (ec)
            self->close();
        else
            self->linger();
    });
}

// Shuts the connection for writing and reads and drops what its client still sends until it
// closes (or a while has passed): a close with bytes unread would reset the connection, and the
// client lose the answer it was sent.
void Session::linger()
{
    m_parser.reset();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    noteBuffer();
    std::size_t now = m_state.lingering.load();
    while (now < kMaxLingering && !m_state.lingering.compare_exchange_weak(now, now + 1)) {
    }
    m_lingering = now < kMaxLingering;
    beast::error_code ec;
    m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (!m_lingering || ec)
        return close();
    ++m_readGeneration;
    m_timer.expires_after(std::chrono::seconds(HttpServer::kLingerSeconds));
    m_timer.async_wait([self = shared_from_this()](beast::error_code timerError) {
        if (!timerError)
            self->close();
    });
    dropWhatComes(HttpServer::kMaxLingerBytes);
}

// What the client sends is read into a buffer of the I/O thread's, as it comes, and dropped: a lingering
// connection (a thousand of them, refused as their bodies came) holds no buffer of its own. Its end, a
// failure or more than `bound` bytes in all close the connection.
void Session::dropWhatComes(std::size_t bound)
{
    m_stream.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this(), bound](beast::error_code ec) {
        if (self->m_closed)
            return;
        if (ec)
            return self->close();
        thread_local std::vector<char> dropped(kReadBytes);
        tcp::socket& socket = self->m_stream.socket();
        beast::error_code readError;
        socket.non_blocking(true, readError);
        for (;;) {
            self->m_drained += socket.read_some(net::buffer(dropped), readError);
            if (readError == net::error::would_block || readError == net::error::try_again)
                break;
            if (readError || self->m_drained > bound)
                return self->close();
        }
        self->dropWhatComes(bound);
    });
}

void Session::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_parser.reset();
    releaseBody();
    m_timer.cancel();
    beast::error_code ec;
    m_stream.socket().close(ec);
    leaveAdmission();
    if (m_streamed)
        m_streamed->closed();
}

} // namespace standin
