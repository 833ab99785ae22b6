#pragma once

#include "http/Admission.h"
#include "http/BodyFeed.h"
#include "http/HandOver.h"
#include "http/HttpServer.h"
#include "http/RequestTimes.h"
#include "http/StreamedAnswer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>
#include <optional>
#include <string>

namespace standin {

// One connection: its requests read, one at a time, by the parser on the I/O threads; each handed
// whole to a worker and its answer written before the next is read (pipelined ones wait in the buffer).
// What it may hold and when its turns come are the admission's to say; what a head or a body may be
// is HeadRules' and BodyFeed's, and the body is kept by the body store.
class Session : public std::enable_shared_from_this<Session>
{
public:
    // What one read asks for, and the most a connection keeps read ahead of its parser (a pipelined
    // request waits there while the one before it is served).
    static constexpr std::size_t kReadBytes = 64 * 1024;
    static constexpr std::size_t kFirstReadBytes = 2048;
    static constexpr std::size_t kBufferBytes = 2 * kReadBytes + kMaxHeadBytes;
    // A chunked body's length is not known from its head: its deadline is its bytes so far and this much more.
    static constexpr std::size_t kChunkedAllowance = 1024 * 1024;
    // An answer is written this much at a time at most; each piece written is its connection's progress.
    static constexpr std::size_t kWritePieceBytes = 256 * 1024;
    // Refused connections kept lingering at most; past it one is closed at once, so a flood of them
    // cannot take the descriptors lingering keeps.
    static constexpr std::size_t kMaxLingering = 1024;

    Session(HttpServer::State& state, boost::asio::ip::tcp::socket socket, std::optional<Admission::ConnectionId> id);
    ~Session();

    void start();
    // The connection was over a bound as it was accepted: answered 503 and closed.
    void refuseAtAccept();
    // Closed from any thread (the server stopping, or its holdings taken back to make room).
    void shutDown();
    // What the admission calls to close this connection: a weak hold, so that it keeps nothing alive.
    static std::function<void()> evictor(const std::weak_ptr<Session>& weak);

private:
    using Clock = std::chrono::steady_clock;
    // An answer being written: its message, and the serializer that writes it.
    struct Answer
    {
        boost::beast::http::response<boost::beast::http::string_body> message;
        std::optional<boost::beast::http::serializer<false, boost::beast::http::string_body>> serializer;
        bool keepAlive = false;
    };

    void noteBuffer();
    void leaveAdmission();
    void nextRequest();
    void readHead();
    template <typename Then> void read(Clock::time_point deadline, Then then);
    void onHead();
    void checkHead();
    void endCheck();
    void onHeadDecision(const HeadDecision& decision);
    bool holdBody();
    void noteBodyMemory(std::size_t bytes);
    void releaseBody();
    void readBody();
    void bodyWritten();
    void dispatch();
    void serve(bool counted);
    void write(int status, httplib::Response& response);
    void writePiece();
    void stream(int status, httplib::Response& response, std::shared_ptr<StreamedAnswer> streamed);
    void flushStream();
    template <typename Then> void writeBytes(const std::string& bytes, Clock::duration time, Then then);
    void refuse(int status, const std::string& message);
    void refuse(const Refusal& refusal) { refuse(refusal.status, refusal.text); }
    void linger();
    void dropWhatComes(std::size_t bound);
    void close();

    HttpServer::State& m_state;
    boost::beast::tcp_stream m_stream;
    boost::asio::steady_timer m_timer;
    std::uint64_t m_readGeneration = 0;
    bool m_timedOut = false;
    boost::beast::flat_buffer m_buffer;
    std::optional<RequestParser> m_parser;
    ChunkFraming m_chunks;
    RequestHead m_head;
    std::string m_headBytes;
    std::string m_target; // in origin form
    std::unique_ptr<Answer> m_answer;
    std::unique_ptr<boost::beast::http::response<boost::beast::http::string_body>> m_refusal;
    std::size_t m_answerBytes = 0;
    std::string m_overBoundMessage;
    const std::optional<Admission::ConnectionId> m_id; // none for a connection refused as it was accepted
    ConnectionEnds m_ends;
    unsigned m_version = 11;
    bool m_lingering = false;
    bool m_closed = false;
    bool m_keepAlive = true;
    bool m_headStarted = false;
    bool m_continueSent = false;
    std::size_t m_served = 0;
    std::size_t m_bodyHeld = 0;
    std::int64_t m_bufferNoted = 0;
    std::int64_t m_bodyMemoryNoted = 0;
    std::shared_ptr<httplib::Request> m_waiting;
    std::shared_ptr<StreamedAnswer> m_streamed; // the answer goes on as a stream
    std::string m_streamBytes; // its bytes being written
    bool m_streamWriting = false;
    std::size_t m_drained = 0;
    Clock::time_point m_headDeadline, m_bodyStart, m_bodyDeadline, m_answerDeadline, m_turnAsked, m_checkAsked;
    const Clock::time_point m_accepted = Clock::now();
    RequestTimes m_times;
    Clock::time_point m_lastProgress;
};

} // namespace standin
