#pragma once

#include "http/HandOver.h"
#include "http/HttpServer.h"
#include "http/StreamedAnswer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// One accepted connection's transport, on its I/O strand: reads into its buffer by a deadline of its
// own, writes with one, and closes in stages (lingering, reading and dropping what its client still
// sends, so that the answer it was sent is not reset away). What it reads and writes is the Session's.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    // What one read asks for, and the most a connection keeps read ahead of its parser (a pipelined
    // request waits there while the one before it is served).
    static constexpr std::size_t kReadBytes = 64 * 1024;
    static constexpr std::size_t kFirstReadBytes = 2048;
    static constexpr std::size_t kBufferBytes = 2 * kReadBytes + kMaxHeadBytes;
    // Refused connections kept lingering at most; past it one is closed at once, so a flood of them
    // cannot take the descriptors lingering keeps.
    static constexpr std::size_t kMaxLingering = 1024;
    // An answer is written this much at a time at most; each piece written is its connection's progress.
    static constexpr std::size_t kWritePieceBytes = 256 * 1024;
    using Message = boost::beast::http::response<boost::beast::http::string_body>;

    Connection(HttpServer::State& state, boost::asio::ip::tcp::socket socket);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closed from any thread (the server stopping, or its holdings taken back to make room).
    void shutDown();
    // What the admission calls to close a connection: a weak hold, so that it keeps nothing alive.
    static std::function<void()> evictor(const std::weak_ptr<Connection>& weak);

protected:
    using Clock = std::chrono::steady_clock;

    // Reads what comes into the buffer by `deadline` (a full read's room when `fullRead`, else a little:
    // ten thousand idle connections must not each hold a full read's), then `then(timedOut)`; a closed
    // or failed connection is closed, a full buffer is bufferFull()'s.
    void read(Clock::time_point deadline, bool fullRead, std::function<void(bool timedOut)> then);
    // Writes `bytes` (which last until it is done) within `time`, then `then()`; a failed write closes.
    void writeBytes(const std::string& bytes, Clock::duration time, std::function<void()> then);
    // Writes `message` by Beast's serializer by `deadline`, a piece at a time, `progress()` after each
    // piece but the last (by which a client that stopped reading is told from one that reads), then
    // `written(error)`, unless the connection has closed meanwhile.
    void writeAnswer(Message message, Clock::time_point deadline, std::function<void()> progress,
        std::function<void(boost::beast::error_code)> written);
    // Writes a streamed answer's `head`, `headWritten()` once it has gone (or failed), and then what
    // `streamed` is sent as it comes, until either side ends it: what its client sends is dropped, and
    // its closing ends the stream. No idle deadline holds; each write has the answers' deadline.
    void streamAnswer(std::string head, std::shared_ptr<StreamedAnswer> streamed, std::function<void()> headWritten);
    // Shuts the connection for writing and drops what its client still sends until it closes, a while
    // has passed, or kMaxLingerBytes have come.
    void linger();
    // What the client sends is dropped as it comes; its end, a failure or more than `bound` bytes close.
    void dropWhatComes(std::size_t bound);
    // Closes at once (once); closed() says what else goes with it.
    void close();
    // The read buffer's room as it is now, in the server's count.
    void noteBuffer();
    // Whether bytes written to the socket are still in the system's queue, not yet taken by the
    // client (its answer written whole to the system but not read: a client that sends its next
    // request before reading the last answer pipelines without reading).
    bool writtenUnread();
    std::string_view unread() const { return { static_cast<const char*>(m_buffer.data().data()), m_buffer.size() }; }

    // What goes with the connection as it closes (before its socket does).
    virtual void closed() = 0;
    // The buffer is full and the parser can take none of it (a line it cannot take in part).
    virtual void bufferFull() = 0;

    HttpServer::State& m_state;
    boost::beast::tcp_stream m_stream;
    boost::asio::steady_timer m_timer;
    boost::beast::flat_buffer m_buffer;
    bool m_closed = false;
    const ConnectionEnds m_ends;
    // What else goes with the connection, let go (for the memory's giving back) as it goes.
    std::size_t m_letGoAtEnd = 0;

private:
    // An answer being written: its message, and the serializer that writes it.
    struct Answer
    {
        Message message;
        std::optional<boost::beast::http::serializer<false, boost::beast::http::string_body>> serializer;
        std::function<void()> progress;
        std::function<void(boost::beast::error_code)> written;
    };
    void writePiece();
    void flushStream();

    std::unique_ptr<Answer> m_answer;
    Clock::time_point m_answerDeadline;
    std::shared_ptr<StreamedAnswer> m_streamed; // the answer goes on as a stream
    std::string m_streamBytes; // its bytes being written
    bool m_streamWriting = false;
    std::uint64_t m_readGeneration = 0;
    bool m_timedOut = false;
    bool m_lingering = false;
    std::size_t m_drained = 0;
    std::int64_t m_bufferNoted = 0;
};

} // namespace standin
