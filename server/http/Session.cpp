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
    : Connection(state, std::move(socket))
    , m_id(id)
    , m_body(state.admission, id, state.bodyMemoryBytes, *state.trimmer)
{
    beast::error_code ec;
    const tcp::endpoint remote = m_stream.socket().remote_endpoint(ec);
    const tcp::endpoint local = m_stream.socket().local_endpoint(ec);
    m_ends = { remote.address().to_string(), remote.port(), local.address().to_string(), local.port() };
    m_stream.socket().set_option(tcp::no_delay(true), ec);
}

Session::~Session()
{
    leaveAdmission();
    m_letGoAtEnd = m_answerBytes + m_body.held();
}

void Session::start()
{
    {
        std::lock_guard lock(m_state.sessionsMutex);
        // Closed sessions leave their entries behind: dropped once they are as many as the open ones.
        if (m_state.sessions.size() > 2 * m_state.limits.maxConnections / 8 + 64)
            std::erase_if(m_state.sessions, [](const auto& weak) { return weak.expired(); });
        m_state.sessions.insert(std::weak_ptr<Session>(me()));
    }
    net::dispatch(m_stream.get_executor(), [self = me()] { self->nextRequest(); });
}

void Session::refuseAtAccept()
{
    net::dispatch(m_stream.get_executor(), [self = me()] {
        self->refuse(503, "The server has as many connections open as it takes; try again shortly");
    });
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
    m_body.release();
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
    const HeadFed fed = feedHead(*m_parser, m_buffer, m_headBytes);
    if (fed.begun && !m_headStarted) {
        m_headStarted = true;
        m_times.headBegin = Clock::now();
        m_headDeadline = m_times.headBegin + std::chrono::seconds(HttpServer::kHeadSeconds);
    }
    if (fed.refusal)
        return refuse(fed.refusal);
    if (fed.done) {
        m_times.head = Clock::now() - m_times.headBegin;
        return onHead();
    }
    const Clock::time_point deadline
        = m_headStarted ? m_headDeadline : Clock::now() + std::chrono::seconds(m_state.limits.idleSeconds);
    read(deadline, false, [this](bool timedOut) {
        if (timedOut && m_headStarted)
            refuse(408, "The request did not come in time");
        else if (timedOut)
            close();
        else
            readHead();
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
            *m_id, [self = me()] { net::post(self->m_stream.get_executor(), [self] { self->checkHead(); }); },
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
    const bool posted = m_state.poolFor(m_head.path).tryPost([self = me(), posting] {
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
        if (!m_body.take(m_parser->get().body()))
            return refuse(503, "The server holds as many request bodies as it takes; try again shortly");
        if (m_buffer.size() == 0)
            m_buffer.shrink_to_fit();
        noteBuffer();
        // What came for a body's file is written before more is read (or the body is taken whole).
        if (m_parser->get().body().hasPending()) {
            m_parser->get().body().writePending([self = me()] {
                net::post(self->m_stream.get_executor(), [self] {
                    if (self->m_closed || !self->m_parser)
                        return;
                    self->m_body.noteMemory(self->m_parser->get().body().heldInMemory());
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
    read(deadline, true, [this](bool timedOut) {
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
        [self = me()](std::size_t) {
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
    const bool posted = m_state.poolFor(m_head.path).tryPost([self = me(), request, posting, counted]() mutable {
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
    m_body.release();
    ++m_served;
    const bool keepAlive = m_keepAlive && m_served < m_state.limits.keepAliveRequests && !m_state.stopping;
    Message message = answerMessage(status, response, keepAlive, m_state.limits.idleSeconds, m_state.limits.keepAliveRequests - m_served,
        m_head.method == "HEAD", m_state.sendsTiming ? m_times.text() : std::string());
    m_answerBytes = message.body().size();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(HttpServer::kAnswerSeconds)
        + std::chrono::seconds(m_answerBytes / HttpServer::kMinAnswerBytesPerSecond);
    // Its client's reading counts from here: the time it waited for this thread was the server's.
    if (m_id)
        m_state.admission.answerWriting(*m_id);
    writeAnswer(std::move(message), deadline,
        [this] {
            if (m_id)
                m_state.admission.answerProgress(*m_id);
        },
        [this, keepAlive](beast::error_code ec) {
            if (m_id)
                m_state.admission.answerWritten(*m_id);
            m_state.trimmer->letGo(m_answerBytes);
            m_answerBytes = 0;
            if (ec)
                close();
            else if (keepAlive)
                nextRequest();
            else
                finish();
        });
}

// A streamed answer: its head, then what its stream is sent. The connection reads no further request.
void Session::stream(int status, httplib::Response& response, std::shared_ptr<StreamedAnswer> streamed)
{
    m_body.release();
    m_parser.reset();
    if (m_id)
        m_state.admission.answerWriting(*m_id);
    streamAnswer(streamHead(status, response), std::move(streamed), [self = me()] {
        // The connection holds no answer from now on, only its place.
        if (self->m_id)
            self->m_state.admission.answerWritten(*self->m_id);
    });
}

// Answers `status` with the error body and closes the connection once the answer is written.
void Session::refuse(int status, const std::string& message)
{
    if (m_closed)
        return;
    // The body read so far goes before its share of the budget does.
    m_parser.reset();
    m_body.release();
    m_refusal = std::make_unique<http::response<http::string_body>>(errorMessage(status, message));
    m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
    http::async_write(m_stream, *m_refusal, [self = me()](beast::error_code ec, std::size_t) {
        if (self->m_closed)
            return;
        self->m_refusal.reset();
        if (ec)
            self->close();
        else
            self->finish();
    });
}

void Session::finish()
{
    m_parser.reset();
    linger();
}

// A line the parser cannot take in part fills the buffer: the head's, or a chunk's size line.
void Session::bufferFull()
{
    if (m_parser && m_parser->is_header_done())
        refuse(400, "A chunk's size line is over " + std::to_string(kBufferBytes / 1024) + " KB");
    else
        refuse(431, "The request head is over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
}

void Session::closed()
{
    m_parser.reset();
    m_body.release();
    leaveAdmission();
}

} // namespace standin
