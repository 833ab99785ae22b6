// The HTTP layer on its own, with a few workers and handlers of the test's: what holds a worker (a
// handler, a head's check) and what must not (a client that does not read its answer), how requests
// split across reads are framed, and the busy answer of a full queue.
#include "http/HttpServer.h"
#include "RawConnection.h"
#include "http/RequestParts.h"

#include "support/Slowdown.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using rawhttp::kGuardSeconds;
using Client = rawhttp::RawConnection;

// Each client's answer, read on a thread of its own: which of them the server answers first is its to choose.
std::vector<rawhttp::Answer> readEach(const std::vector<std::unique_ptr<Client>>& clients)
{
    std::vector<rawhttp::Answer> answers(clients.size());
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < clients.size(); ++i)
        readers.emplace_back([&, i] { answers[i] = clients[i]->read(); });
    for (std::thread& reader : readers)
        reader.join();
    return answers;
}

// A gate a handler or a head check waits at until the test opens it.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool open = false;

    void pass()
    {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    bool waitForWaiting(int count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(kGuardSeconds), [&] { return waiting >= count; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    // Closed again, for the next to wait at it.
    void reset()
    {
        std::lock_guard lock(mutex);
        open = false;
        waiting = 0;
    }
};

// An HttpServer of `workers` workers on a thread of its own: "/hold" waits at the gate, "/big"
// (and "/hold/big", once past the gate) answers 4 MB, "/echo" answers its body and its method; anything else "ok". "/upload" takes a body of
// kUploadBytes, any other route one of 1 MB.
class LayerServer : public ::testing::Test
{
protected:
    static constexpr std::size_t kUploadBytes = 12 * 1024 * 1024;

    void start(standin::HttpServer::Limits limits)
    {
        server = std::make_unique<standin::HttpServer>(limits);
        server->setHandler([this](const httplib::Request& request, httplib::Response& response) {
            // "/hold" and every path under it: one kind of request takes at most three quarters of the
            // workers, so a test that holds them all holds them with requests of several kinds.
            if (request.path.starts_with("/hold"))
                gate.pass();
            if (request.path == "/stream" || request.path == "/stream-refused") {
                const std::shared_ptr<standin::AnswerStream> stream = standin::streamTheAnswer();
                stream->whenClosed([this] { ++streamsClosed; });
                stream->send("hello\n");
                response.status = request.path == "/stream" ? 200 : 404;
                response.set_header("Content-Type", "text/event-stream");
                std::lock_guard lock(streamsMutex);
                streams.push_back(stream);
                return;
            }
            if (request.path == "/big" || request.path == "/hold/big")
                response.set_content(std::string(4 * 1024 * 1024, 'b'), "text/plain");
            else if (request.path == "/echo")
                response.set_content(request.method + ":" + request.body, "text/plain");
            else
                response.set_content("ok", "text/plain");
        });
        server->setHeadCheck([this](const standin::RequestHead& head, const std::string&) {
            if (head.path == "/checked")
                headGate.pass();
            return standin::HeadDecision { head.path == "/upload" ? kUploadBytes : 1024 * 1024, 0, {}, {} };
        });
        port = server->bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->run(); });
        ASSERT_TRUE(testsupport::waitUntil([this] { return server->isRunning(); }, kGuardSeconds * 1000));
    }
    void TearDown() override
    {
        gate.release();
        headGate.release();
        if (server)
            server->stop();
        if (thread.joinable())
            thread.join();
    }

    static standin::HttpServer::Limits limits(size_t workers, size_t queue = 64)
    {
        standin::HttpServer::Limits limits;
        limits.workers = workers;
        limits.queue = queue;
        limits.idleSeconds = 60;
        return limits;
    }

    // Once a request of "/big" (an answer `big` bytes long) was sent: waits until the server either holds
    // its answer (counted in `held`) or has it wait for room (counted in `waiting`); false if neither came.
    bool answerHeldOrWaiting(std::size_t big, std::size_t& held, std::size_t& waiting)
    {
        const bool came = testsupport::waitUntil(
            [&] {
                const standin::HttpServer::Load load = server->load();
                return load.answerWaits > waiting || (load.handlers == 0 && load.answerBytes >= (held + 1) * big);
            },
            kGuardSeconds * 1000);
        if (!came)
            return false;
        if (server->load().answerWaits > waiting)
            ++waiting;
        else
            ++held;
        return true;
    }
    Gate gate;
    Gate headGate;
    std::mutex streamsMutex;
    std::vector<std::shared_ptr<standin::AnswerStream>> streams;
    std::atomic<int> streamsClosed { 0 };
    std::unique_ptr<standin::HttpServer> server;
    int port = 0;
    std::thread thread;
};

// Clients that never read their answer cost their connection and its answer's bytes, never a worker:
// with more of them than workers, a normal client is still answered.
TEST_F(LayerServer, ClientsThatNeverReadHoldNoWorker)
{
    start(limits(2));
    std::vector<std::unique_ptr<Client>> neverReading;
    for (int i = 0; i < 6; ++i) {
        neverReading.push_back(std::make_unique<Client>(port, "127.0.0.1", 4096));
        ASSERT_TRUE(neverReading.back()->send("GET /big HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    for (int i = 0; i < 3; ++i) {
        Client normal(port);
        normal.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(normal.read().statusAndBody(), "200 ok") << "request " << i;
    }
}

// A streamed answer holds its connection and no worker, and no idle deadline cuts it: with more streams
// open than workers, a normal client is answered, and what a stream is sent after several idle deadlines
// reaches its client. A stream whose handler answers a refusal is closed at once; one whose client goes is
// closed as it goes.
TEST_F(LayerServer, StreamsHoldNoWorkerAndOutliveTheIdleDeadline)
{
    standin::HttpServer::Limits few = limits(2);
    few.idleSeconds = 1;
    start(few);
    std::vector<std::unique_ptr<Client>> listening;
    for (int i = 0; i < 6; ++i) {
        listening.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(listening.back()->send("GET /stream HTTP/1.1\r\nHost: x\r\n\r\n"));
        std::string received;
        while (received.find("hello\n") == std::string::npos)
            ASSERT_TRUE(listening.back()->receiveSome(received)) << i;
        EXPECT_EQ(received.find("Content-Length"), std::string::npos) << received;
        EXPECT_NE(received.find("Content-Type: text/event-stream"), std::string::npos) << received;
    }
    Client normal(port);
    normal.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(normal.read().statusAndBody(), "200 ok");

    // Three idle deadlines pass; the kept connection's own closes meanwhile.
    EXPECT_TRUE(normal.closedByServer());
    const auto idleSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - idleSince < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        std::lock_guard lock(streamsMutex);
        ASSERT_EQ(streams.size(), 6u);
        for (const auto& stream : streams)
            EXPECT_TRUE(stream->send("later\n"));
    }
    for (auto& client : listening) {
        std::string received;
        while (received.find("later\n") == std::string::npos)
            ASSERT_TRUE(client->receiveSome(received));
    }
    EXPECT_EQ(streamsClosed.load(), 0);

    Client refused(port);
    refused.send("GET /stream-refused HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(refused.read().status, 404);
    EXPECT_TRUE(testsupport::waitUntil([this] { return streamsClosed.load() == 1; }, kGuardSeconds * 1000));
    listening.pop_back();
    EXPECT_TRUE(testsupport::waitUntil([this] { return streamsClosed.load() == 2; }, kGuardSeconds * 1000));
    std::lock_guard lock(streamsMutex);
    EXPECT_FALSE(streams.at(5)->send("gone\n"));
}

// A stream's client that does not read is closed once what waits for it passes the stream's bound: its
// bytes are never kept without end.
TEST_F(LayerServer, AStreamWhoseClientDoesNotReadIsClosed)
{
    start(limits(2));
    Client stalled(port, "127.0.0.1", 4096);
    ASSERT_TRUE(stalled.send("GET /stream HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(testsupport::waitUntil([this] {
        std::lock_guard lock(streamsMutex);
        return !streams.empty();
    }, kGuardSeconds * 1000));
    std::shared_ptr<standin::AnswerStream> stream;
    {
        std::lock_guard lock(streamsMutex);
        stream = streams.front();
    }
    // Past the bound of what waits to be written (the system's buffers may take some first), a send is refused.
    const std::string chunk(64 * 1024, 'x');
    bool refused = false;
    for (int i = 0; i < 4096 && !refused; ++i)
        refused = !stream->send(chunk);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(testsupport::waitUntil([this] { return streamsClosed.load() == 1; }, kGuardSeconds * 1000));
}

// A head's check (which may wait for the database) runs on a worker: while one waits, other
// connections are read and answered.
TEST_F(LayerServer, AHeadsCheckWaitingHoldsNoOtherConnection)
{
    start(limits(4));
    Client upload(port);
    upload.send("POST /checked HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nbody");
    ASSERT_TRUE(headGate.waitForWaiting(1));
    Client other(port);
    other.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(other.read().statusAndBody(), "200 ok");
    headGate.release();
    EXPECT_EQ(upload.read().statusAndBody(), "200 ok");
}

// With every worker busy and the queue full, a request is answered 503 at once, with when to ask again;
// the held requests are answered once the workers are free.
TEST_F(LayerServer, AFullQueueIsAnsweredBusyAtOnce)
{
    start(limits(1, 1));
    Client running(port);
    running.send("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(gate.waitForWaiting(1));
    Client queued(port);
    queued.send("GET /hold/queued HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->waitingTasks() == 1; }, kGuardSeconds * 1000));
    Client late(port);
    late.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    const rawhttp::Answer busy = late.read();
    EXPECT_EQ(busy.status, 503);
    EXPECT_NE(busy.headers.find("Retry-After: 1"), std::string::npos) << busy.headers;
    gate.release();
    EXPECT_EQ(running.read().statusAndBody(), "200 ok");
    EXPECT_EQ(queued.read().statusAndBody(), "200 ok");
}

// A peer past its share of the answers not yet written has its next request wait, unread by a worker,
// until they have gone, and then answered: the request is never dropped (its connection was once
// closed unanswered while it waited, as a sign-in flood from the normal client's own address showed).
// The share is one answer here, held by a handler still running. A request whose client has gone
// meanwhile is let go once its turn comes, and one still waiting as the server stops is let go then.
TEST_F(LayerServer, ARequestWaitingForItsPeersAnswersIsAnsweredOnceTheyHaveGone)
{
    standin::HttpServer::Limits oneAnswer = limits(4);
    // A byte: every request's estimate is at most the share, so the handler running holds all of it.
    oneAnswer.answerShare = 1;
    oneAnswer.answerStall = std::chrono::minutes(10);
    start(oneAnswer);
    const auto waitingForAnswers = [&](std::size_t count) {
        return testsupport::waitUntil([&] { return server->load().answerWaits == count; }, kGuardSeconds * 1000);
    };
    const std::string plain = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string held = "GET /hold HTTP/1.1\r\nHost: x\r\n\r\n";
    {
        SCOPED_TRACE("answered");
        Client running(port, "127.0.7.1");
        running.send(held);
        ASSERT_TRUE(gate.waitForWaiting(1));
        Client next(port, "127.0.7.1");
        next.send(plain);
        ASSERT_TRUE(waitingForAnswers(1));
        // Another peer's share is its own.
        Client other(port, "127.0.7.2");
        other.send(plain);
        EXPECT_EQ(other.read().statusAndBody(), "200 ok");
        gate.release();
        EXPECT_EQ(running.read().statusAndBody(), "200 ok");
        EXPECT_EQ(next.read().statusAndBody(), "200 ok");
    }
    {
        SCOPED_TRACE("its client gone");
        gate.reset();
        Client running(port, "127.0.7.3");
        running.send(held);
        ASSERT_TRUE(gate.waitForWaiting(1));
        {
            Client gone(port, "127.0.7.3");
            gone.send(plain);
            ASSERT_TRUE(waitingForAnswers(1));
        }
        gate.release();
        EXPECT_EQ(running.read().statusAndBody(), "200 ok");
    }
    // Nothing of them is held once they have gone.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            const standin::HttpServer::Load load = server->load();
            return load.open == 0 && load.answerWaits == 0 && load.answerBytes == 0;
        },
        kGuardSeconds * 1000));
    {
        SCOPED_TRACE("the server stopping");
        gate.reset();
        Client running(port, "127.0.7.4");
        running.send(held);
        ASSERT_TRUE(gate.waitForWaiting(1));
        Client waiting(port, "127.0.7.4");
        waiting.send(plain);
        ASSERT_TRUE(waitingForAnswers(1));
        // The stop waits for the handler at the gate; the waiting request is let go before it does.
        std::thread stopping([this] { server->stop(); });
        EXPECT_TRUE(waitingForAnswers(0));
        gate.release();
        stopping.join();
        thread.join();
        server.reset();
        // Let go, it is never served: closed, at most with the refusal a stopping server gives (on a busy
        // machine its connection can meet the refusal before the close).
        std::string rest;
        waiting.readUntilEnd(rest);
        EXPECT_TRUE(rest.empty() || rest.rfind("HTTP/1.1 503", 0) == 0) << rest;
    }
}

// As the server stops it closes its connections one after another: a peer's held request closed first
// gives its waiting request a turn before that one's own close comes. Such a turn is never served (one was
// once answered 200 on a busy machine). Many peers make the order one that shows it.
TEST_F(LayerServer, ATurnGivenAsTheServerStopsIsNeverServed)
{
    constexpr int kPeers = 24;
    standin::HttpServer::Limits oneAnswer = limits(kPeers * 2);
    // A byte: every request's estimate is at most the share, so the handler running holds all of it.
    oneAnswer.answerShare = 1;
    oneAnswer.answerStall = std::chrono::minutes(10);
    start(oneAnswer);
    const std::string plain = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string held = "GET /hold HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<std::unique_ptr<Client>> running;
    std::vector<std::unique_ptr<Client>> waiting;
    for (int i = 0; i < kPeers; ++i) {
        const std::string address = "127.0.8." + std::to_string(i + 1);
        running.push_back(std::make_unique<Client>(port, address.c_str()));
        running.back()->send(held);
        ASSERT_TRUE(gate.waitForWaiting(i + 1));
        waiting.push_back(std::make_unique<Client>(port, address.c_str()));
        waiting.back()->send(plain);
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return server->load().answerWaits == std::size_t(kPeers); }, kGuardSeconds * 1000));
    std::thread stopping([this] { server->stop(); });
    EXPECT_TRUE(testsupport::waitUntil([&] { return server->load().answerWaits == 0; }, kGuardSeconds * 1000));
    gate.release();
    stopping.join();
    thread.join();
    server.reset();
    for (int i = 0; i < kPeers; ++i) {
        std::string rest;
        waiting[std::size_t(i)]->readUntilEnd(rest);
        EXPECT_TRUE(rest.empty() || rest.rfind("HTTP/1.1 503", 0) == 0) << "peer " << i << ": " << rest;
    }
}

// One peer's requests are served by at most its share of the workers at once (here 2 of 6), however
// many it sends and though it reads none of their answers: another peer's request finds a worker at
// once, and the peer's others wait for their turn, unread by a worker, and are answered as its
// handlers end. (All six workers were once held by one peer's handlers, a plain GET waiting behind
// them: 128 page searches of a peer whose answers went unread.)
TEST_F(LayerServer, OnePeersRequestsTakeAtMostItsShareOfTheWorkers)
{
    standin::HttpServer::Limits shared = limits(6);
    shared.peerWorkers = 2;
    start(shared);
    std::vector<std::unique_ptr<Client>> flood;
    for (int i = 0; i < 6; ++i) {
        flood.push_back(std::make_unique<Client>(port, "127.0.8.1", 4096));
        ASSERT_TRUE(flood.back()->send("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    ASSERT_TRUE(gate.waitForWaiting(2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->load().answerWaits == 4; }, kGuardSeconds * 1000));
    EXPECT_EQ(server->load().handlers, 2u);
    Client other(port, "127.0.8.2");
    other.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(other.read().statusAndBody(), "200 ok");
    {
        std::lock_guard lock(gate.mutex);
        EXPECT_EQ(gate.waiting, 2);
    }
    gate.release();
    for (std::size_t i = 0; i < flood.size(); ++i)
        EXPECT_EQ(flood[i]->read().statusAndBody(), "200 ok") << "request " << i;
}

// The answers made and not yet written are bounded across all peers too (here three of 4 MB and the
// room the last is made in): once they fill the budget, a request of a peer that holds an answer already
// waits for its turn, while a peer that holds none is answered at once; once the clients read, every
// request is answered.
TEST_F(LayerServer, TheAnswersHeldAreBoundedAcrossPeers)
{
    constexpr std::size_t kBig = 4 * 1024 * 1024; // "/big"'s body
    standin::HttpServer::Limits bounded = limits(4);
    bounded.answerShare = 64 * 1024 * 1024; // one peer's share is no bound here
    bounded.answerBudget = 4 * kBig + 1024 * 1024;
    // Their clients read later: no answer here is taken back for having stalled.
    bounded.answerStall = std::chrono::minutes(10);
    start(bounded);
    const std::string big = "GET /big HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::vector<const char*> peers { "127.0.9.1", "127.0.9.2", "127.0.9.3" };
    std::vector<std::unique_ptr<Client>> clients;
    const auto neverReading = [&](const char* peer) {
        clients.push_back(std::make_unique<Client>(port, peer, 4096));
        ASSERT_TRUE(clients.back()->send(big));
    };
    for (const char* peer : peers)
        neverReading(peer);
    // The three answers made, their handlers ended: while one runs, the bytes counted are its room, not
    // its answer, and may come to three answers' before the answers are made.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const standin::HttpServer::Load load = server->load();
            return load.handlers == 0 && load.answerBytes >= 3 * kBig;
        },
        kGuardSeconds * 1000));
    for (const char* peer : peers) {
        for (int i = 0; i < 3; ++i)
            neverReading(peer);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->load().answerWaits == 9; }, kGuardSeconds * 1000))
        << server->load().answerWaits << " waiting, " << server->load().answerBytes << " bytes held";
    EXPECT_LE(server->load().answerBytes, bounded.answerBudget);
    Client other(port, "127.0.9.4");
    other.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(other.read().statusAndBody(), "200 ok");
    // Each read on its own: which of the waiting get their turn first is the server's to choose.
    const std::vector<rawhttp::Answer> answers = readEach(clients);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].status, 200) << "request " << i;
        EXPECT_EQ(answers[i].body.size(), kBig) << "request " << i;
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return server->load().answerBytes == 0; }, kGuardSeconds * 1000));
}

// A handler holds its answer and what it is made of together until it ends, and its turn takes the
// room of both: handlers making large answers at once are as many as the budget holds, however fast
// the machine lets the answers before them go. Counted at their answers' size alone, 1,000 peers'
// pages of a megabyte, each made as a text and copies of it, once took the server 110 to 130 MB past
// its idle memory on a budget of 32 MB.
TEST_F(LayerServer, HandlersMakingLargeAnswersAtOnceHoldTheRoomTheyAreMadeIn)
{
    constexpr std::size_t kBig = 4 * 1024 * 1024; // "/hold/big"'s body
    standin::HttpServer::Limits bounded = limits(16);
    bounded.answerShare = 64 * 1024 * 1024; // one peer's share is no bound here
    bounded.answerBudget = 5 * kBig + 1024 * 1024;
    start(bounded);
    // One answered first: the kind's answers are known to be large.
    gate.release();
    Client first(port, "127.0.15.100");
    ASSERT_TRUE(first.send("GET /hold/big HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(first.read().body.size(), kBig);
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->load().answerBytes == 0; }, kGuardSeconds * 1000));
    gate.reset();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 6; ++i) {
        const std::string source = "127.0.15." + std::to_string(i + 1);
        clients.push_back(std::make_unique<Client>(port, source.c_str()));
        ASSERT_TRUE(clients.back()->send("GET /hold/big HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const standin::HttpServer::Load load = server->load();
            return load.handlers + load.answerWaits == 6;
        },
        kGuardSeconds * 1000));
    // Each holds twice its answer while it is made: two fit, not the five its answer's size alone would.
    ASSERT_TRUE(gate.waitForWaiting(2));
    EXPECT_EQ(server->load().handlers, 2u);
    EXPECT_EQ(server->load().answerWaits, 4u);
    EXPECT_LE(server->load().answerBytes, bounded.answerBudget);
    // Made, each holds its answer alone, and the rest are made in turn as the clients read.
    gate.release();
    const std::vector<rawhttp::Answer> answers = readEach(clients);
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i].body.size(), kBig) << "request " << i;
    EXPECT_TRUE(testsupport::waitUntil([&] { return server->load().answerBytes == 0; }, kGuardSeconds * 1000));
}

// A peer's share of the answers holds however large they are: a request counts as its peer's largest
// answer held, not as the estimate the answers then pass (three of 4 MB once fitted a share of 9 MB,
// and 128 pages of a megabyte a share of 32 MB). Each never-reading client's request is sent once the
// one before has been answered or has had to wait.
TEST_F(LayerServer, APeersShareOfTheAnswersHoldsHoweverLargeTheyAre)
{
    constexpr std::size_t kBig = 4 * 1024 * 1024; // "/big"'s body
    // Workers enough for the six at once within their kind's three quarters of them: their answers
    // are made together, past the share.
    standin::HttpServer::Limits shared = limits(8);
    // Two answers, and the room the second is made in.
    shared.answerShare = 3 * kBig + 1024 * 1024;
    // Their clients read later: no answer here is taken back for having stalled.
    shared.answerStall = std::chrono::minutes(10);
    start(shared);
    std::vector<std::unique_ptr<Client>> clients;
    std::size_t held = 0, waiting = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        clients.push_back(std::make_unique<Client>(port, "127.0.10.1", 4096));
        ASSERT_TRUE(clients.back()->send("GET /big HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_TRUE(answerHeldOrWaiting(kBig, held, waiting));
    }
    EXPECT_LE(server->load().answerBytes, shared.answerShare);
    EXPECT_EQ(held, 2u);
    EXPECT_EQ(waiting, 2u);
    const std::vector<rawhttp::Answer> answers = readEach(clients);
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i].body.size(), kBig) << "request " << i;
}

// Pipelined requests of every framing, sent a few bytes at a time however the pieces fall, are each
// answered in order with the body their framing gives (a chunked one's trailers dropped).
TEST_F(LayerServer, RequestsSplitAnywhereAreFramedAsTheySay)
{
    start(limits(2));
    const std::string requests = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"
                                 "GET /echo HTTP/1.1\r\nHost: x\r\n\r\n"
                                 "\r\n" // an empty line between requests is passed over
                                 "PUT /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                                 "3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\nX-Trailer: t\r\n\r\n"
                                 "GET /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\n{1}";
    for (const size_t step : { size_t(1), size_t(2), size_t(7), size_t(64), requests.size() }) {
        SCOPED_TRACE(step);
        Client client(port);
        for (size_t at = 0; at < requests.size(); at += step)
            ASSERT_TRUE(client.send(requests.substr(at, step)));
        EXPECT_EQ(client.read().statusAndBody(), "200 POST:hello");
        EXPECT_EQ(client.read().statusAndBody(), "200 GET:");
        EXPECT_EQ(client.read().statusAndBody(), "200 PUT:abcde");
        EXPECT_EQ(client.read().statusAndBody(), "200 GET:{1}");
    }
}

// An empty line before a request is passed over however its two bytes arrive: a CR read alone, its LF
// still on the way, was once handed to the parser as the start of a request line and refused 400 (one
// pass in some twenty of the test above). Each round sends the CR and the LF in writes of their own,
// after the answer before, so that the server reads the CR alone as often as it gets to it first.
TEST_F(LayerServer, AnEmptyLineSplitBetweenReadsIsPassedOver)
{
    start(limits(2));
    Client client(port);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(client.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi"));
        ASSERT_EQ(client.read().statusAndBody(), "200 POST:hi");
        ASSERT_TRUE(client.send("\r"));
        ASSERT_TRUE(client.send("\n"));
    }
}

// Once a burst of large bodies has been let go and nothing is held, the server gives the memory back to
// the system (its resident memory would keep it otherwise); the bodies refused part-way count too.
TEST_F(LayerServer, ABurstOfBodiesLetGoIsGivenBack)
{
    start(limits(2));
    const std::string body(kUploadBytes, 'u');
    for (int i = 0; i < 3; ++i) {
        Client client(port);
        ASSERT_TRUE(client.send("POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size())
            + "\r\n\r\n" + body));
        EXPECT_EQ(client.read().status, 200) << "upload " << i;
    }
    {
        // One stopped short and closed: its body is let go as its connection goes.
        Client stopped(port);
        ASSERT_TRUE(stopped.send("POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size())
            + "\r\n\r\n" + body.substr(1)));
    }
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            const standin::HttpServer::Load load = server->load();
            return load.bodyBytes == 0 && load.trims >= 1 && load.trimsOwed == 0;
        },
        kGuardSeconds * 1000));
    const standin::HttpServer::Load load = server->load();
    EXPECT_EQ(load.bodyBytes, 0u);
    EXPECT_EQ(load.answerBytes, 0u);
    EXPECT_GE(load.trims, 1u);
}

// A body past its first 64 KB waits in a temporary file until it is whole, and comes to its handler
// byte for byte: eight bodies stopped 600 KB into their megabyte hold their bytes in the count of the
// bodies held, and no more than their first bytes' room of the process's memory (bodies stopped
// short or trickled, each holding what it had sent in memory, once took the server 120 MB past its
// idle memory). Each then comes whole, as does a chunked body past the same size, and with them gone
// nothing of theirs is held.
TEST_F(LayerServer, BodiesPastTheirFirstBytesWaitInFilesAndComeBackWhole)
{
    start(limits(4));
    constexpr std::size_t kBody = 1024 * 1024;
    constexpr std::size_t kSent = 600 * 1024;
    const auto bodyOf = [](int i) {
        std::string body(kBody, ' ');
        for (std::size_t at = 0; at < body.size(); ++at)
            body[at] = char('a' + (at * 7 + std::size_t(i)) % 26);
        return body;
    };
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(clients.back()->send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(kBody)
            + "\r\n\r\n" + bodyOf(i).substr(0, kSent)));
    }
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            const standin::HttpServer::Load load = server->load();
            return load.bodyBytes >= 8 * kSent && load.bodyMemoryBytes <= 8 * 64 * 1024u;
        },
        kGuardSeconds * 1000))
        << server->load().bodyBytes << " held, " << server->load().bodyMemoryBytes << " of them in memory";
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(clients[std::size_t(i)]->send(bodyOf(i).substr(kSent)));
    const std::vector<rawhttp::Answer> answers = readEach(clients);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(answers[std::size_t(i)].status, 200) << i;
        EXPECT_TRUE(answers[std::size_t(i)].body == "POST:" + bodyOf(i)) << i << ": " << answers[std::size_t(i)].body.size() << " bytes";
    }

    Client chunked(port);
    const std::string whole = bodyOf(9).substr(0, 300 * 1024);
    std::string framed = "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < whole.size(); at += 100 * 1024) {
        const std::string chunk = whole.substr(at, 100 * 1024);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        framed += size + chunk + "\r\n";
    }
    ASSERT_TRUE(chunked.send(framed + "0\r\n\r\n"));
    const rawhttp::Answer echoed = chunked.read();
    EXPECT_EQ(echoed.status, 200);
    EXPECT_TRUE(echoed.body == "POST:" + whole) << echoed.body.size() << " bytes";

    clients.clear();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return server->load().bodyBytes == 0 && server->load().bodyMemoryBytes == 0; }, kGuardSeconds * 1000));
}

// A connection whose request has been read whole keeps only the bytes sent behind it while its answer
// is made and written, not a read's room besides: eight requests held by their handler, each with
// another behind it that came with the last of its body, hold a few bytes of read buffer each (500
// clients that never read their answers once held 64 KB each, 30 MB).
TEST_F(LayerServer, AConnectionWaitingForItsAnswerKeepsNoReadRoom)
{
    start(limits(8));
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(clients.back()->send(
            "POST /hold/" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nhello"));
    }
    // Each is reading the rest of its body, a read's room prepared for it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->load().bodyBytes >= 8 * 10u; }, kGuardSeconds * 1000))
        << server->load().bodyBytes;
    for (auto& client : clients)
        ASSERT_TRUE(client->send("world" "GET /after HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(gate.waitForWaiting(8));
    EXPECT_LE(server->load().bufferBytes, 8 * 4096u);
    gate.release();
    for (auto& client : clients) {
        EXPECT_EQ(client->read().statusAndBody(), "200 ok");
        EXPECT_EQ(client->read().statusAndBody(), "200 ok");
    }
}

// Asked to, the server says in each answer where the request's time went (for the load benchmarks'
// account of a slow request): every part, and the moments on the machine's monotonic clock.
TEST_F(LayerServer, AnswersCanSayWhereTheirTimeWent)
{
    setenv("VELTMOOR_SERVER_TIMING", "1", 1);
    start(limits(2));
    unsetenv("VELTMOOR_SERVER_TIMING");
    Client client(port);
    client.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi");
    const rawhttp::Answer answer = client.read();
    EXPECT_EQ(answer.statusAndBody(), "200 POST:hi");
    const std::size_t at = answer.headers.find("Server-Timing: ");
    ASSERT_NE(at, std::string::npos) << answer.headers;
    const std::string timing = answer.headers.substr(at, answer.headers.find("\r\n", at) - at);
    for (const char* part :
        { "head;dur=", "check-queue;dur=", "check;dur=", "body;dur=", "turn;dur=", "queue;dur=", "reader;dur=",
            "writer;dur=", "handler;dur=", "accepted-at;dur=", "read-at;dur=", "handled-at;dur=", "written-at;dur=" })
        EXPECT_NE(timing.find(part), std::string::npos) << part << " in " << timing;
}

// A multipart form is read from its framed body; a body that is not one is refused whole.
// The answers held are bounded across every peer, however many peers there are: a peer that holds
// none no longer always gets its turn (each such peer's answer, made whole before it was counted,
// once took the answers held of 250 peers to 263 MB, and of 100 peers of 22 MB to 2 GB). Twelve
// peers' 4 MB answers unread against a budget of about three: the answers held stay within it, those
// stalled make room for the rest as they come (each closing its connection), and a normal client is
// answered at once.
TEST_F(LayerServer, ManyPeersUnreadAnswersStayWithinTheBudget)
{
    constexpr std::size_t kBig = 4 * 1024 * 1024; // "/big"'s body
    standin::HttpServer::Limits bounded = limits(4);
    bounded.answerShare = 64 * 1024 * 1024;
    bounded.answerBudget = 3 * kBig + 1024 * 1024;
    start(bounded);
    std::vector<std::unique_ptr<Client>> neverReading;
    for (int i = 0; i < 12; ++i) {
        const std::string source = "127.0.12." + std::to_string(i + 1);
        neverReading.push_back(std::make_unique<Client>(port, source.c_str(), 4096));
        ASSERT_TRUE(neverReading.back()->send("GET /big HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const standin::HttpServer::Load load = server->load();
            // At most three of them fit: the others' connections are closed.
            return load.handlers == 0 && load.answerWaits == 0 && load.evicted >= 9
                && load.answerBytes <= bounded.answerBudget;
        },
        kGuardSeconds * 1000))
        << server->load().answerBytes << " bytes held, " << server->load().answerWaits << " waiting, "
        << server->load().evicted << " closed";
    Client normal(port, "127.0.12.100");
    normal.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(normal.read().statusAndBody(), "200 ok");
    EXPECT_LE(server->load().answerBytes, bounded.answerBudget);
}

// One connection's unread answers never hold up its peer's others (on this machine every client is
// 127.0.0.1): past the peer's share, the connection that has made no progress longest is closed to
// make room, rather than the others waiting for its deadline (over a minute for a 4 MB answer, 15 s
// and more for the app beside 150 never-readers).
TEST_F(LayerServer, ANeverReadingConnectionDoesNotHoldUpItsPeersOthers)
{
    constexpr std::size_t kBig = 4 * 1024 * 1024; // "/big"'s body
    // Workers enough for the six at once within their kind's three quarters of them: their answers
    // are made together, past the share.
    standin::HttpServer::Limits shared = limits(8);
    shared.answerShare = 2 * kBig + 1024 * 1024;
    start(shared);
    std::vector<std::unique_ptr<Client>> neverReading;
    for (int i = 0; i < 6; ++i) {
        neverReading.push_back(std::make_unique<Client>(port, "127.0.13.1", 4096));
        ASSERT_TRUE(neverReading.back()->send("GET /big HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            // All six read and answered, their answers held or some taken back already (on a loaded
            // machine, before the server had read one of them, nothing was under way either).
            const standin::HttpServer::Load load = server->load();
            return load.handlers == 0 && load.answerWaits == 0 && (load.evicted >= 1 || load.answerBytes >= 6 * kBig);
        },
        kGuardSeconds * 1000));
    // Each of a kind not answered yet, so that each asks for a full estimate's room in the share.
    for (int i = 0; i < 3; ++i) {
        Client normal(port, "127.0.13.1");
        normal.send("GET /normal-" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(normal.read().statusAndBody(), "200 ok") << "request " << i;
    }
    EXPECT_LE(server->load().answerBytes, shared.answerShare);
    EXPECT_GE(server->load().evicted, 1u);
}

// Connections that pipeline and never read hold at most three quarters of their address's share and
// of the budget: a client that reads, at their address or another, is answered while they still hold
// it, not once one of their answers counts as stalled (100 to 214 ms on a loaded machine, here never).
// Each of the crowd's requests is sent once the one before has been answered or has had to wait.
TEST_F(LayerServer, ACrowdThatPipelinesAndNeverReadsLeavesRoomForAReader)
{
    constexpr std::size_t kBig = 4 * 1024 * 1024; // "/big"'s body
    // Its three quarters, the crowd's, hold three answers of "/big" (with their heads) and the room the
    // third is made in, and not a fourth's.
    constexpr std::size_t kRoom = 6 * kBig + 4096;
    struct Case
    {
        const char* name;
        bool sameAddress; // the crowd at one address, the reader's; else each at its own
    };
    for (const Case& c : { Case { "at the crowd's address", true }, Case { "at another", false } }) {
        SCOPED_TRACE(c.name);
        standin::HttpServer::Limits bounded = limits(8);
        bounded.answerShare = c.sameAddress ? kRoom : 64 * 1024 * 1024;
        bounded.answerBudget = c.sameAddress ? 64 * 1024 * 1024 : kRoom;
        // No answer here is taken back for having stalled: the room is the reserve's alone.
        bounded.answerStall = std::chrono::minutes(10);
        start(bounded);
        std::vector<std::unique_ptr<Client>> crowd;
        std::size_t held = 0, waiting = 0;
        for (int i = 0; i < 5; ++i) {
            const std::string source = c.sameAddress ? "127.0.14.1" : "127.0.14." + std::to_string(i + 1);
            crowd.push_back(std::make_unique<Client>(port, source.c_str(), 4096));
            ASSERT_TRUE(crowd.back()->send("GET /big HTTP/1.1\r\nHost: x\r\n\r\nGET /big HTTP/1.1\r\nHost: x\r\n\r\n"));
            ASSERT_TRUE(answerHeldOrWaiting(kBig, held, waiting));
        }
        EXPECT_EQ(held, 3u);
        EXPECT_EQ(waiting, 2u);
        // A reader on a new connection, twice on it (the second once its first answer was read).
        Client reader(port, c.sameAddress ? "127.0.14.1" : "127.0.14.100");
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(reader.send("GET /normal HTTP/1.1\r\nHost: x\r\n\r\n"));
            EXPECT_EQ(reader.read().statusAndBody(), "200 ok") << "request " << i;
        }
        EXPECT_EQ(server->load().answerWaits, 2u) << "the crowd still waits";
        EXPECT_EQ(server->load().evicted, 0u);
        // Theirs are answered once they read.
        const std::vector<rawhttp::Answer> answers = readEach(crowd);
        for (std::size_t i = 0; i < answers.size(); ++i)
            EXPECT_EQ(answers[i].body.size(), kBig) << "request " << i;
        server->stop();
        thread.join();
    }
}

// Bodies hold what their clients have sent, not what their heads declare, and bodies stopped short
// never refuse a peer that holds none: four peers' bodies of 2 MB declared, half sent and then stalled,
// once took the whole budget (each its declared length from its head, a peer's share at most) and
// every other caller's body was answered busy for as long as they trickled.
TEST_F(LayerServer, StalledBodiesRefuseNoOtherPeer)
{
    standin::HttpServer::Limits bounded = limits(4);
    bounded.bodyBudget = 8 * 1024 * 1024; // a peer's share 2 MB
    // Stalled bodies are not taken back for having stalled here (StalledBodiesHoldAtMostTheirBound).
    bounded.bodyStall = std::chrono::minutes(10);
    start(bounded);
    const auto upload = [](std::size_t declared) {
        return "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(declared) + "\r\n\r\n";
    };
    std::vector<std::unique_ptr<Client>> stalled;
    for (int peer = 0; peer < 4; ++peer) {
        const std::string source = "127.0.14." + std::to_string(peer + 1);
        for (int i = 0; i < 2; ++i) {
            stalled.push_back(std::make_unique<Client>(port, source.c_str()));
            ASSERT_TRUE(stalled.back()->send(upload(1024 * 1024) + std::string(512 * 1024, 'a')));
        }
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return server->bodyBytesHeld() >= 8 * 512 * 1024u; }, kGuardSeconds * 1000));
    EXPECT_LT(server->bodyBytesHeld(), bounded.bodyBudget);
    // Another peer's whole body is read and answered.
    Client other(port, "127.0.14.100");
    other.send(upload(600 * 1024) + std::string(600 * 1024, 'b'));
    const rawhttp::Answer answered = other.read();
    EXPECT_EQ(answered.status, 200) << answered.body.substr(0, 200);
    EXPECT_EQ(answered.body.size(), 5 + 600 * 1024u);
    stalled.clear();
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->bodyBytesHeld() == 0; }, kGuardSeconds * 1000));

    // The budget spent by bodies stopped short, about a megabyte each from eight peers: a peer that holds none
    // still has its body read, the body of the peer that holds the most that came last longest ago
    // closed for it.
    std::vector<std::unique_ptr<Client>> filling;
    for (int peer = 0; peer < 8; ++peer) {
        const std::string source = "127.0.15." + std::to_string(peer + 1);
        filling.push_back(std::make_unique<Client>(port, source.c_str()));
        ASSERT_TRUE(filling.back()->send(upload(1000 * 1024) + std::string(1000 * 1024 - 1, 'c')));
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return server->bodyBytesHeld() >= 8 * (1000 * 1024 - 1u); }, kGuardSeconds * 1000))
        << server->bodyBytesHeld() << " held, " << server->load().evicted << " closed, " << server->load().open << " open";
    Client late(port, "127.0.15.100");
    late.send(upload(600 * 1024) + std::string(600 * 1024, 'd'));
    const rawhttp::Answer answer = late.read();
    EXPECT_EQ(answer.status, 200) << answer.body.substr(0, 200);
    EXPECT_LE(server->bodyBytesHeld(), bounded.bodyBudget);
    EXPECT_GE(server->load().evicted, 1u);
}

// Bodies that have stalled hold at most a sixteenth of the budget together and a thirty-second for
// one peer, though no one else needs the room: four bodies trickled from one address (300 KB sent,
// then nothing) are taken back, those stalled longest first, until the peer's stalled ones fit its
// bound; the peer's new bodies are read meanwhile, within a smaller share for a while. (128 such
// bodies from four addresses once held 128 MB for as long as they trickled.)
TEST_F(LayerServer, StalledBodiesHoldAtMostTheirBound)
{
    standin::HttpServer::Limits bounded = limits(4);
    bounded.bodyBudget = 8 * 1024 * 1024; // stalled bodies 512 KB, a peer's 256 KB
    bounded.bodyStall = std::chrono::milliseconds(100);
    start(bounded);
    std::vector<std::unique_ptr<Client>> trickling;
    for (int i = 0; i < 4; ++i) {
        trickling.push_back(std::make_unique<Client>(port, "127.0.17.1"));
        ASSERT_TRUE(trickling.back()->send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n"
            + std::string(300 * 1024, 'a')));
    }
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return server->load().evicted >= 3 && server->bodyBytesHeld() <= 256 * 1024u; }, kGuardSeconds * 1000))
        << server->load().evicted << " closed, " << server->bodyBytesHeld() << " held";
    // A body that comes whole is read and answered meanwhile.
    Client whole(port, "127.0.17.1");
    whole.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nmine");
    EXPECT_EQ(whole.read().statusAndBody(), "200 POST:mine");
}

// Head checks count in their peer's share of the workers: with every worker held, three peers' flood
// of heads waits in their own shares, rather than filling the queue all peers share (6,000 heads from
// three peers once did, and every other caller was answered busy), and another peer's body is
// answered once a worker is free. The reserved paths (the administration's) have workers of their own.
TEST_F(LayerServer, HeadChecksWaitInTheirPeersShare)
{
    standin::HttpServer::Limits shared = limits(4, 16);
    shared.peerWorkers = 2;
    shared.reservedPrefix = "/admin/";
    start(shared);
    std::vector<std::unique_ptr<Client>> holding;
    for (const char* source : { "127.0.16.1", "127.0.16.1", "127.0.16.2", "127.0.16.2" }) {
        holding.push_back(std::make_unique<Client>(port, source));
        ASSERT_TRUE(holding.back()->send("GET /hold/" + std::to_string(holding.size()) + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    ASSERT_TRUE(gate.waitForWaiting(4));
    std::vector<std::unique_ptr<Client>> flood;
    for (int i = 0; i < 60; ++i) {
        const std::string source = "127.0.16." + std::to_string(10 + i % 3);
        flood.push_back(std::make_unique<Client>(port, source.c_str()));
        ASSERT_TRUE(flood.back()->send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nbody"));
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const standin::HttpServer::Load load = server->load();
            return load.waiting + load.answerWaits >= 16;
        },
        kGuardSeconds * 1000));
    EXPECT_LE(server->load().waiting, 3 * shared.peerWorkers);
    Client admin(port, "127.0.16.10");
    admin.send("GET /admin/faults HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(admin.read().statusAndBody(), "200 ok");
    Client other(port, "127.0.16.20");
    other.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nmine");
    gate.release();
    EXPECT_EQ(other.read().statusAndBody(), "200 POST:mine");
    for (std::size_t i = 0; i < flood.size(); ++i)
        EXPECT_EQ(flood[i]->read().statusAndBody(), "200 POST:body") << "head " << i;
}

// What HTTP/1.1 asks of a server beside the framing: a Host that is a host, a target in absolute form
// served as its path, a chunk size of more digits than any needs refused, trailers dropped whatever
// they are named.
TEST_F(LayerServer, HostsTargetsChunkSizesAndTrailersAreReadAsHttpAsks)
{
    start(limits(2));
    const struct
    {
        const char* what;
        std::string request;
        std::string answer;
    } cases[] = {
        { "a Host of a space, a slash and an at", "GET / HTTP/1.1\r\nHost: a b/c@d\r\n\r\n", "400" },
        { "an empty Host", "GET / HTTP/1.1\r\nHost:\r\n\r\n", "400" },
        { "a Host with a port", "GET / HTTP/1.1\r\nHost: example.com:8080\r\n\r\n", "200 ok" },
        { "an IPv6 Host", "GET / HTTP/1.1\r\nHost: [::1]:80\r\n\r\n", "200 ok" },
        { "a Host with a bad port", "GET / HTTP/1.1\r\nHost: example.com:80x\r\n\r\n", "400" },
        { "a Host with a port past 65535", "GET / HTTP/1.1\r\nHost: 1.2.3.4:99999\r\n\r\n", "400" },
        { "an IPv6 Host with a port past 65535", "GET / HTTP/1.1\r\nHost: [::1]:65536\r\n\r\n", "400" },
        { "a Host with the last port", "GET / HTTP/1.1\r\nHost: 1.2.3.4:65535\r\n\r\n", "200 ok" },
        { "an absolute target", "POST http://example.com/echo HTTP/1.1\r\nHost: other\r\nContent-Length: 2\r\n\r\nhi",
            "200 POST:hi" },
        { "an absolute target with a bad host", "GET http://a b/ HTTP/1.1\r\nHost: x\r\n\r\n", "400" },
        { "a chunk size of 1,000 leading zeros",
            "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(1000, '0')
                + "2\r\nhi\r\n0\r\n\r\n",
            "400" },
        // Refused at once, not answered 408 once the body's deadline has passed.
        { "a chunk size line ended by a bare LF",
            "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nf\n" + std::string(15, 'a') + "\r\n0\r\n\r\n",
            "400" },
        { "a last chunk's line ended by a bare LF",
            "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\n\r\n", "400" },
        { "a chunk size of 16 digits", "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0000000000000002\r\nhi\r\n0\r\n\r\n",
            "200 POST:hi" },
        { "trailers named Content-Length and Transfer-Encoding",
            "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\nContent-Length: 9\r\n"
            "Transfer-Encoding: gzip\r\n\r\n",
            "200 POST:hi" },
        { "a malformed trailer", "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\nno colon\r\n\r\n",
            "400" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Client client(port);
        client.send(c.request);
        const rawhttp::Answer answer = client.read();
        if (c.answer.size() == 3)
            EXPECT_EQ(std::to_string(answer.status), c.answer) << answer.body;
        else
            EXPECT_EQ(answer.statusAndBody(), c.answer);
    }
}

// A client that writes each chunk as it has it sends the last chunk in a read of its own, after the
// CRLF that ends the chunk before: the body is whole then, not left waiting for its deadline.
TEST_F(LayerServer, AChunkedBodyWhoseLastChunkComesInAReadOfItsOwnIsAnswered)
{
    start(limits(2));
    Client client(port);
    client.send("POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n");
    // The chunk has been read (the body holds it) before the rest is sent.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server->load().bodyBytes > 0; }));
    client.send("0\r\n\r\n");
    EXPECT_EQ(client.read().statusAndBody(), "200 POST:hi");
}

TEST(RequestParts, MultipartFormsAreReadPartByPart)
{
    const std::string type = "multipart/form-data; boundary=\"b-1\"";
    const std::string form = "preamble\r\n--b-1\r\nContent-Disposition: form-data; name=\"first_name\"\r\n\r\nAnn\r\n"
                             "--b-1\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"a;b.png\"\r\n"
                             "Content-Type: image/png\r\n\r\n\x89PNG\r\n--b-\r\n--b-1--\r\n";
    httplib::MultipartFormDataMap files;
    ASSERT_TRUE(standin::readMultipartForm(type, form, files));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.find("first_name")->second.content, "Ann");
    const auto& picture = files.find("picture")->second;
    EXPECT_EQ(picture.filename, "a;b.png");
    EXPECT_EQ(picture.content_type, "image/png");
    EXPECT_EQ(picture.content, "\x89PNG\r\n--b-");

    const struct
    {
        const char* what;
        std::string type;
        std::string body;
    } refused[] = {
        { "no boundary", "multipart/form-data", form },
        { "another type", "text/plain; boundary=b-1", form },
        { "no closing delimiter", type, form.substr(0, form.rfind("--b-1--")) },
        { "a part without a name", type, "--b-1\r\nContent-Disposition: form-data\r\n\r\nx\r\n--b-1--" },
        { "a part without its head's end", type, "--b-1\r\nContent-Disposition: form-data; name=\"a\"\r\nx" },
    };
    for (const auto& c : refused) {
        httplib::MultipartFormDataMap none;
        EXPECT_FALSE(standin::readMultipartForm(c.type, c.body, none)) << c.what;
        EXPECT_TRUE(none.empty()) << c.what;
    }
}

// Query items and paths are decoded as a form's: '+' is a space in a query only, a malformed escape
// stays as it came.
TEST(RequestParts, QueriesAndPathsAreDecoded)
{
    httplib::Params params;
    standin::readQuery("a=1+2&b=%41%zz&&c&=skipped&a=3", params);
    const std::multimap<std::string, std::string> expected { { "a", "1 2" }, { "a", "3" }, { "b", "A%zz" }, { "c", "" } };
    using Items = std::multimap<std::string, std::string>;
    EXPECT_EQ(Items(params.begin(), params.end()), expected);
    EXPECT_EQ(standin::percentDecoded("/api/a+b/%2F%", false), "/api/a+b//%");
    // The decoding is a byte's, as the wire has it (Qt's QUrlQuery keeps '+' and a value with a bad
    // escape undecoded, and turns a byte that is no UTF-8 into U+FFFD; its percent decoding reads
    // "%zz" as a byte and leaves an escape at the end undecoded): rows taken from what is served.
    const struct
    {
        std::string text;
        bool plusIsSpace;
        std::string decoded;
    } decodings[] = {
        { "a+b", true, "a b" },
        { "a+b", false, "a+b" },
        { "%2b", true, "+" },
        { "%41%zz%4", true, "A%zz%4" },
        { "%41", true, "A" },
        { "%", true, "%" },
        { "%C3%A9", true, "\xC3\xA9" },
        { "%FF%00", true, std::string("\xFF\0", 2) },
        { "%%41", true, "%A" },
    };
    for (const auto& d : decodings)
        EXPECT_EQ(standin::percentDecoded(d.text, d.plusIsSpace), d.decoded) << d.text;
    const struct
    {
        std::string query;
        Items items;
    } queries[] = {
        { "", {} },
        { "&&", {} },
        { "=v", {} }, // an empty key is dropped
        { "k", { { "k", "" } } },
        { "k=", { { "k", "" } } },
        { "k==v", { { "k", "=v" } } },
        { "a%3Db=c%26d", { { "a=b", "c&d" } } },
        { "k=%FF", { { "k", "\xFF" } } },
        { "+=+", { { " ", " " } } },
    };
    for (const auto& q : queries) {
        httplib::Params read;
        standin::readQuery(q.query, read);
        EXPECT_EQ(Items(read.begin(), read.end()), q.items) << q.query;
    }
}

} // namespace
