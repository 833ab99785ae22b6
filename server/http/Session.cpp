#include "http/Session.h"

#include "http/AnswerMessage.h"
#include "http/HeadRules.h"
#include "http/JsonReply.h"
#include "http/ServerState.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

namespace standin {

namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;

Session::Session(HttpServer::State& state, tcp::socket socket, std::optional<Admission::ConnectionId> id)
    : Connection(state, std::move(socket))
    , m_id(id)
    , m_body(state.admission, id, state.bodyMemoryBytes, *state.trimmer)
{
}

Session::~Session()
{
    leaveAdmission();
    m_letGoAtEnd = m_answerBytes + m_body.held();
}

void Session::start()
{
    m_state.enlist(me());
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
    renewParser(m_parser);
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
    m_bodyDeadline.begin(length ? std::optional<std::uint64_t>(*length) : std::nullopt);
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
            m_bodyDeadline.lastProgress = Clock::now();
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
    const Clock::time_point deadline = m_bodyDeadline.next(m_parser->get().body().size());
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
        m_times.body = Clock::now() - m_bodyDeadline.start;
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
    if (!request)
        return writeError(400, "The request body is not a multipart form");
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
        m_buffer.size() > 0, writtenUnread());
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
        writeError(503, "The server is busy; try again shortly");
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

// An error answer, after which the connection stays open.
void Session::writeError(int status, const std::string& text)
{
    httplib::Response response;
    sendError(response, status, text);
    write(status, response);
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
    writeAnswer(errorMessage(status, message), Clock::now() + std::chrono::seconds(HttpServer::kAnswerSeconds), [] {},
        [this](beast::error_code ec) {
            if (ec)
                close();
            else
                finish();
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
