#pragma once

#include "http/Admission.h"
#include "http/Connection.h"
#include "http/ParserFeed.h"
#include "http/BodyHold.h"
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
// is HeadRules' and ParserFeed's, and the body is kept by the body store.
class Session : public Connection
{
public:

    Session(HttpServer::State& state, boost::asio::ip::tcp::socket socket, std::optional<Admission::ConnectionId> id);
    ~Session() override;

    void start();
    // The connection was over a bound as it was accepted: answered 503 and closed.
    void refuseAtAccept();

private:

    std::shared_ptr<Session> me() { return std::static_pointer_cast<Session>(shared_from_this()); }
    void closed() override;
    void bufferFull() override;
    void leaveAdmission();
    void nextRequest();
    void readHead();
    void onHead();
    void checkHead();
    void endCheck();
    void onHeadDecision(const HeadDecision& decision);
    void readBody();
    void bodyWritten();
    void dispatch();
    void serve(bool counted);
    void write(int status, httplib::Response& response);
    void writeError(int status, const std::string& text);
    void stream(int status, httplib::Response& response, std::shared_ptr<StreamedAnswer> streamed);
    void refuse(int status, const std::string& message);
    void refuse(const Refusal& refusal) { refuse(refusal.status, refusal.text); }
    // The connection closes in stages once its last answer is written.
    void finish();

    std::optional<RequestParser> m_parser;
    ChunkFraming m_chunks;
    RequestHead m_head;
    std::string m_headBytes;
    std::string m_target; // in origin form
    std::size_t m_answerBytes = 0;
    std::string m_overBoundMessage;
    const std::optional<Admission::ConnectionId> m_id; // none for a connection refused as it was accepted
    unsigned m_version = 11;
    bool m_keepAlive = true;
    bool m_headStarted = false;
    bool m_continueSent = false;
    std::size_t m_served = 0;
    BodyHold m_body;
    std::shared_ptr<httplib::Request> m_waiting;
    Clock::time_point m_headDeadline, m_turnAsked, m_checkAsked;
    BodyDeadline m_bodyDeadline;
    const Clock::time_point m_accepted = Clock::now();
    RequestTimes m_times;
};

} // namespace standin
