#include "http/HttpServer.h"

#include "http/ServerState.h"
#include "http/Session.h"
#include "http/PeerKeys.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core/string.hpp>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace standin {

namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// How often the turns waiting for room look again whether a stalled holding can be taken back.
constexpr auto kRecheckEvery = std::chrono::milliseconds(20);
// The connections waiting to be accepted taken at once, when one is.
constexpr std::size_t kAcceptsATurn = 256;

} // namespace

std::optional<std::string> RequestHead::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (beast::iequals(key, name))
            return value;
    }
    return std::nullopt;
}

HttpServer::State::State(Limits limits)
    : limits(limits)
    , admission(admissionLimits(limits))
    , sendsTiming(std::getenv("VELTMOOR_SERVER_TIMING") != nullptr)
    , pool(limits.workers, limits.queue)
    , reservedPool(limits.reservedPrefix.empty() ? 0 : limits.reservedWorkers, limits.queue)
    , acceptor(net::make_strand(io))
    , recheckTimer(io)
{
    // Nothing is held once no body or answer is, and no connection lingers with what its client still sends.
    trimmer = std::make_unique<MemoryTrimmer>([this] {
        if (lingering.load() != 0)
            return false;
        const Admission::Counts held = admission.counts();
        return held.held(Admission::Hold::body) == 0 && held.held(Admission::Hold::answer) == 0;
    });
    if (const char* path = std::getenv("VELTMOOR_MEMORY_TRACE")) {
        tracer = std::make_unique<MemoryTracer>(path, [this] {
            const Admission::Counts held = admission.counts();
            return MemoryTracer::Held { held.held(Admission::Hold::body), std::size_t(std::max<std::int64_t>(0, bodyMemoryBytes.load())),
                held.held(Admission::Hold::answer), std::size_t(std::max<std::int64_t>(0, bufferBytes.load())), held.connections,
                held.handlers };
        });
    }
}

HttpServer::State::~State()
{
    // The requests still waiting for their turn go while the I/O context their sockets belong to is
    // still there.
    admission.dropWaits();
    trimmer->stop();
    tracer.reset();
}

Admission::Limits HttpServer::State::admissionLimits(const Limits& limits)
{
    Admission::Limits admitted;
    admitted.maxConnections = limits.maxConnections;
    admitted.peerConnections = limits.peerShare;
    admitted.peerWorkers = limits.peerWorkers;
    admitted.workers = limits.workers;
    admitted.answerEstimate = HttpServer::kAnswerEstimateBytes;
    admitted.makingAnswers = HttpServer::kMakingAnswers;
    // Bodies that have stalled hold at most a sixteenth of the budget, a peer's a thirty-second, and
    // a peer whose stalled body was taken back holds a sixteenth for a while: bodies trickled from a
    // few addresses are taken back long before they could fill it.
    admitted[Admission::Hold::body] = { limits.bodyBudget, limits.bodyBudget / 4, limits.bodyStall,
        limits.bodyBudget / 16, limits.bodyBudget / 32, limits.bodyBudget / 16, std::chrono::seconds(10) };
    admitted[Admission::Hold::answer] = { limits.answerBudget, limits.answerShare, limits.answerStall };
    // A quarter of a peer's share and of the budget stays for the answers of connections that read or
    // ask one request at a time: the crowd that pipelines and never reads holds the rest at most.
    admitted.pipelinedAnswerShare = limits.answerShare - limits.answerShare / 4;
    admitted.pipelinedAnswerBudget = limits.answerBudget - limits.answerBudget / 4;
    return admitted;
}

void HttpServer::State::recheckLater()
{
    recheckTimer.expires_after(kRecheckEvery);
    recheckTimer.async_wait([this](beast::error_code ec) {
        if (ec || stopping)
            return;
        admission.recheck();
        recheckLater();
    });
}

void HttpServer::State::enlist(const std::shared_ptr<Session>& session)
{
    std::lock_guard lock(sessionsMutex);
    // Closed sessions leave their entries behind: dropped once they are as many as the open ones.
    if (sessions.size() > 2 * limits.maxConnections / 8 + 64)
        std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
    sessions.insert(session);
}

void HttpServer::State::take(tcp::socket socket)
{
    beast::error_code peerError;
    const std::string peer = peerKey(socket.remote_endpoint(peerError).address().to_string());
    // The connection's admission closes it by a weak hold, made before the session is: filled in once it is.
    auto holder = std::make_shared<std::weak_ptr<Connection>>();
    std::optional<Admission::ConnectionId> id;
    if (!peerError)
        id = admission.open(peer, [holder] { Connection::evictor(*holder)(); });
    auto session = std::make_shared<Session>(*this, std::move(socket), id);
    *holder = session;
    if (id)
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
    m_state->reservedPool.shutdown();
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
    state.trimmer->setOnGivingBack(m_onGivingBack);
    auto guard = net::make_work_guard(state.io);
    state.accept();
    state.recheckLater();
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
        state.recheckTimer.cancel();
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
    // Those waiting for their turn are closed now too, not when their turn would come.
    state.admission.dropWaits();
    // Handlers under way finish on the workers; what they answer is dropped with the I/O loop.
    state.pool.shutdown();
    state.reservedPool.shutdown();
    // The connections close on their own threads; a moment at most is given them.
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until && m_running) {
        if (state.admission.counts().connections == 0 && state.lingering.load() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.io.stop();
}

std::size_t HttpServer::openConnections() const
{
    return m_state->admission.counts().connections;
}

std::size_t HttpServer::waitingTasks() const
{
    return m_state->pool.waiting() + m_state->reservedPool.waiting();
}

HttpServer::Load HttpServer::load() const
{
    Load load;
    const Admission::Counts held = m_state->admission.counts();
    load.open = held.connections;
    load.answerWaits = held.waiting;
    load.answerBytes = held.held(Admission::Hold::answer);
    load.bodyBytes = held.held(Admission::Hold::body);
    load.handlers = held.handlers;
    load.checks = held.checks;
    load.evicted = held.evicted;
    load.lingering = m_state->lingering.load();
    load.trimsOwed = m_state->trimmer->owed();
    load.trims = m_state->trimmer->trims();
    load.bodyMemoryBytes = std::size_t(std::max<std::int64_t>(0, m_state->bodyMemoryBytes.load()));
    load.bufferBytes = std::size_t(std::max<std::int64_t>(0, m_state->bufferBytes.load()));
    load.waiting = m_state->pool.waiting() + m_state->reservedPool.waiting();
    return load;
}

std::size_t HttpServer::bodyBytesHeld() const
{
    return m_state->admission.counts().held(Admission::Hold::body);
}

} // namespace standin
