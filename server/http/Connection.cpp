/*
 * Carries one client's socket through reads with a deadline, answers written in pieces or
 * streamed, and an orderly close. Pending socket operations hold a shared pointer to the
 * connection, which lives until their handlers have run. Closing cancels these operations but
 * their handlers still come, so they look at m_closed before going on. A streamed answer
 * alternates between flushStream() and its write, and ends in linger(), which sends the end of the
 * answer and drops what the client still sends.
 */
#include "http/Connection.h"

#include "http/ServerState.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/write.hpp>

#include <limits>
#include <vector>

#if defined(__linux__)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

namespace standin {

namespace {

ConnectionEnds endsOf(const boost::asio::ip::tcp::socket& socket)
{
    // With an error code, a client already gone gives an empty endpoint instead of an exception.
    boost::system::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    const auto local = socket.local_endpoint(ec);
    return { remote.address().to_string(), remote.port(), local.address().to_string(), local.port() };
}

} // namespace

bool Connection::writtenUnread()
{
#if defined(__linux__) && defined(SIOCOUTQ)
    // What the system holds of what was written and its client has not acknowledged: a client's next
    // request carries the acknowledgement of what it read before sending it.
    int queued = 0;
    auto& socket = m_stream.socket();
    return socket.is_open() && ::ioctl(socket.native_handle(), SIOCOUTQ, &queued) == 0 && queued > 0;
#else
    return false;
#endif
}

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

Connection::Connection(HttpServer::State& state, tcp::socket socket)
    : m_state(state)
    , m_stream(std::move(socket))
    , m_timer(m_stream.get_executor())
    , m_buffer(kBufferBytes)
    , m_ends(endsOf(m_stream.socket()))
{
    beast::error_code ec;
    m_stream.socket().set_option(tcp::no_delay(true), ec);
}

// Gives back what the connection added to the server's shared counts. close() may already have
// told the streamed answer, so its closed() must bear a second call.
Connection::~Connection()
{
    if (m_streamed)
        m_streamed->closed();
    m_state.bufferBytes -= m_bufferNoted;
    if (m_lingering)
        --m_state.lingering;
    // Its buffers go too: once enough has gone, the memory is given back.
    m_state.trimmer->letGo(m_buffer.capacity() + m_letGoAtEnd);
}

void Connection::shutDown()
{
    // Posted to the connection's executor, so that a caller on another thread does not touch the
    // socket itself.
    net::post(m_stream.get_executor(), [self = shared_from_this()] {
        beast::error_code ec;
        self->m_stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        self->close();
    });
}

std::function<void()> Connection::evictor(const std::weak_ptr<Connection>& weak)
{
    // Weak, so that whoever keeps the evictor does not keep the connection alive.
    return [weak] {
        if (auto self = weak.lock())
            self->shutDown();
    };
}

void Connection::noteBuffer()
{
    const std::int64_t now = std::int64_t(m_buffer.capacity());
    m_state.bufferBytes += now - m_bufferNoted;
    m_bufferNoted = now;
}

// Calls `then` with false once bytes have come and with true when the deadline ran out. On a read
// error the connection closes and `then` is not called.
void Connection::read(Clock::time_point deadline, bool fullRead, std::function<void(bool)> then)
{
    const std::size_t room = m_buffer.max_size() - m_buffer.size();
    if (room == 0)
        return bufferFull();
    // The deadline is a timer of the connection's own: its running out cancels the read and leaves
    // the connection open for the answer that says so.
    m_stream.expires_never();
    // A timer that has just run out can no longer be cancelled and its handler comes without an
    // error. The number tells it that its read is over; otherwise it would cancel the next one.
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
    // A body is read a full read at a time (2 KB reads of thousands of bodies at once kept the I/O
    // threads from everyone else), its room let go after each.
    const std::size_t want = m_buffer.size() == 0 && !fullRead ? kFirstReadBytes : kReadBytes;
    // Never more than the room left: prepare() throws when asked to pass the buffer's maximum.
    const auto space = m_buffer.prepare(std::min(room, want));
    noteBuffer();
    m_stream.async_read_some(space, [self = shared_from_this(), then = std::move(then)](beast::error_code ec, std::size_t bytes) {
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

// `bytes` is not copied: the caller must keep it unchanged until `then` runs.
void Connection::writeBytes(const std::string& bytes, Clock::duration time, std::function<void()> then)
{
    m_stream.expires_after(time);
    net::async_write(m_stream, net::buffer(bytes), [self = shared_from_this(), then = std::move(then)](beast::error_code ec, std::size_t) {
        if (self->m_closed)
            return;
        if (ec)
            self->close();
        else
            then();
    });
}

void Connection::writeAnswer(Message message, Clock::time_point deadline, std::function<void()> progress,
    std::function<void(beast::error_code)> written)
{
    // The serializer refers to the message, so the message is moved to its lasting place first.
    // Both must live until the last piece is written.
    m_answer = std::make_unique<Answer>();
    m_answer->message = std::move(message);
    m_answer->serializer.emplace(m_answer->message);
    m_answer->serializer->limit(kWritePieceBytes);
    m_answer->progress = std::move(progress);
    m_answer->written = std::move(written);
    m_answerDeadline = deadline;
    writePiece();
}

void Connection::writePiece()
{
    // The same deadline is set for each piece, so it bounds the whole answer and not one write.
    m_stream.expires_at(m_answerDeadline);
    http::async_write_some(m_stream, *m_answer->serializer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (self->m_closed)
            return;
        if (!ec && !self->m_answer->serializer->is_done()) {
            self->m_answer->progress();
            return self->writePiece();
        }
        // Moved out first, as the reset destroys the answer that holds it, and the callback may
        // begin another. It gets the error too: the connection is not closed here.
        const auto written = std::move(self->m_answer->written);
        self->m_answer.reset();
        written(ec);
    });
}

void Connection::streamAnswer(std::string head, std::shared_ptr<StreamedAnswer> streamed, std::function<void()> headWritten)
{
    m_streamed = std::move(streamed);
    m_streamBytes = std::move(head);
    m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
    // Keeps flushStream() from clearing m_streamBytes while the head is being sent from it.
    m_streamWriting = true;
    net::async_write(m_stream, net::buffer(m_streamBytes), [self = shared_from_this(), headWritten](beast::error_code ec, std::size_t) {
        self->m_streamWriting = false;
        // Runs even when the write failed or the connection has closed, so its caller always hears
        // that the head is done with.
        headWritten();
        if (self->m_closed)
            return;
        if (ec)
            return self->close();
        self->m_stream.expires_never();
        std::weak_ptr<Connection> weak = self;
        // The connection owns the streamed answer; a shared pointer back would keep both alive for
        // ever. The post brings the call to the connection's executor.
        self->m_streamed->attach([weak] {
            if (const auto connection = weak.lock())
                net::post(connection->m_stream.get_executor(), [connection] { connection->flushStream(); });
        });
        // Keeps reading while the answer streams, so that a client's leaving is noticed even when
        // there is nothing to write.
        self->dropWhatComes(std::numeric_limits<std::size_t>::max());
        // Sends what was gathered before the callback was attached.
        self->flushStream();
    });
}

// One write runs at a time. A call during it returns at once, and the write's end calls again for
// what came meanwhile.
void Connection::flushStream()
{
    if (m_closed || m_streamWriting || !m_streamed)
        return;
    bool endAsked = false;
    m_streamBytes.clear();
    if (!m_streamed->take(m_streamBytes, endAsked))
        return close();
    if (m_streamBytes.empty()) {
        // The end is acted on only once no bytes are left, so the last of them are written first.
        if (endAsked)
            linger();
        return;
    }
    m_streamWriting = true;
    // A larger piece gets more time, by the slowest rate a client may read at.
    writeBytes(m_streamBytes,
        std::chrono::seconds(HttpServer::kAnswerSeconds) + std::chrono::seconds(m_streamBytes.size() / HttpServer::kMinAnswerBytesPerSecond),
        [this] {
            m_streamWriting = false;
            m_stream.expires_never();
            flushStream();
        });
}

// A close with bytes unread would reset the connection, and the client lose the answer it was sent.
void Connection::linger()
{
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    noteBuffer();
    // Takes a place only while one is free: a plain increment tested afterwards could pass the
    // limit. A failed exchange reloads `now`, and a won one leaves it below the limit, which the
    // line after the loop tests.
    std::size_t now = m_state.lingering.load();
    while (now < kMaxLingering && !m_state.lingering.compare_exchange_weak(now, now + 1)) {
    }
    m_lingering = now < kMaxLingering;
    beast::error_code ec;
    // Ends only the sending side: the client sees the answer's end while its own bytes can still
    // be read.
    m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (!m_lingering || ec)
        return close();
    // Makes a read's timer handler still on its way a stale one.
    ++m_readGeneration;
    m_timer.expires_after(std::chrono::seconds(HttpServer::kLingerSeconds));
    m_timer.async_wait([self = shared_from_this()](beast::error_code timerError) {
        if (!timerError)
            self->close();
    });
    dropWhatComes(HttpServer::kMaxLingerBytes);
}

// Read into a buffer of the I/O thread's, as it comes: a lingering connection (a thousand of them,
// refused as their bodies came) holds no buffer of its own.
void Connection::dropWhatComes(std::size_t bound)
{
    m_stream.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this(), bound](beast::error_code ec) {
        if (self->m_closed)
            return;
        if (ec)
            return self->close();
        // Shared by the connections of a thread, which is harmless because its contents are never
        // looked at.
        thread_local std::vector<char> dropped(kReadBytes);
        tcp::socket& socket = self->m_stream.socket();
        beast::error_code readError;
        // Without this, the read after the last waiting byte would block the I/O thread.
        socket.non_blocking(true, readError);
        for (;;) {
            self->m_drained += socket.read_some(net::buffer(dropped), readError);
            if (readError == net::error::would_block || readError == net::error::try_again)
                break;
            // A client closing its side comes as an error as well. m_drained adds up over the
            // calls, so `bound` covers the total.
            if (readError || self->m_drained > bound)
                return self->close();
        }
        self->dropWhatComes(bound);
    });
}

void Connection::close()
{
    if (m_closed)
        return;
    // Set before closed() is called, so a call that leads back here returns at once.
    m_closed = true;
    // What it held goes before its client can see it close.
    closed();
    m_timer.cancel();
    beast::error_code ec;
    m_stream.socket().close(ec);
    if (m_streamed)
        m_streamed->closed();
}

} // namespace standin
