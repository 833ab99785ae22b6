#pragma once

#include "http/Admission.h"
#include "http/HttpServer.h"
#include "http/MemoryTracer.h"
#include "http/MemoryTrimmer.h"
#include "http/WorkerPool.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace standin {

class Session;

// What the server's connections share: its bounds and their admission, the workers, the I/O loop and
// its acceptor, and the counts of what the connections hold.
struct HttpServer::State
{
    explicit State(Limits limits);
    ~State();

    static Admission::Limits admissionLimits(const Limits& limits);

    bool reserved(const std::string& path) const
    {
        return !limits.reservedPrefix.empty() && path.starts_with(limits.reservedPrefix);
    }
    WorkerPool& poolFor(const std::string& path) { return reserved(path) ? reservedPool : pool; }

    // Turns waiting for room are looked at again as stalled holdings become ones to take back.
    void recheckLater();
    // A session the stop is to close.
    void enlist(const std::shared_ptr<Session>& session);
    void accept();
    void take(boost::asio::ip::tcp::socket socket);

    Limits limits;
    Handler handler;
    HeadCheck headCheck;

    Admission admission;
    // Connections lingering as they close, at most kMaxLingering of them.
    std::atomic<std::size_t> lingering { 0 };
    // The connections' read buffers' room, and the bytes of their bodies in memory (the rest in files).
    std::atomic<std::int64_t> bufferBytes { 0 };
    std::atomic<std::int64_t> bodyMemoryBytes { 0 };
    std::mutex sessionsMutex;
    std::set<std::weak_ptr<Session>, std::owner_less<std::weak_ptr<Session>>> sessions;
    std::atomic<bool> stopping { false };
    const bool sendsTiming;

    // Once a burst has been let go and nothing is held, the memory is given back. The connections
    // count what they let go until the last of them has gone, with the I/O loop.
    std::unique_ptr<MemoryTrimmer> trimmer;
    WorkerPool pool;
    // The workers of the reserved paths' requests (the administration's): never behind the others.
    WorkerPool reservedPool;
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::steady_timer recheckTimer;
    std::vector<std::thread> ioThreads;
    std::unique_ptr<MemoryTracer> tracer; // with VELTMOOR_MEMORY_TRACE set
};

} // namespace standin
