// The stand-in's HTTP layer under hostile traffic: a normal client (one request at a time, each on a
// new connection as a client opening the app does: a listing's detail, a results page, the notice)
// is timed for 10 seconds (VELTMOOR_LOAD_SECONDS) while each of these runs beside it:
//   slow_headers    1,000 connections sending their head a byte a second, reconnecting when closed
//   many_headers    4 connections each sending 8,000,000 header lines, again when refused
//   chunked_upload  a guest's 1 GB chunked picture upload, again when refused
//   sign_ins        200 concurrent sign-ins with the caller's own right password, from the normal
//                   client's own address (its peer's bounds are theirs too)
//   idle_peer       10,500 idle connections from one peer (127.0.0.2)
//   pipelined       100 tag writes in one packet on one connection, again when all are answered
//   gzip_bare_lf    4 guests sending 1 MB "gzip" bodies to the fixture's path, the Content-Encoding
//                   behind a bare LF, again when refused
//   stopped_short   2,500 bodies stopped one byte short (half 2 MB of JSON to a tag write, half a
//                   32 MB upload of an agent's), reconnecting when closed
//   never_readers   500 connections asking for a results page of 100 and never reading it
//   slow_readers    130 connections from one peer asking for results pages, reading 256 bytes a second
//   smuggling       a Content-Length behind a bare LF whose body is a tag write, again when refused;
//                   the tags it made are counted (smuggled_ran)
//   many_peers_unread           100 peers each pipelining 10 pages of a user's 2,000 tagged items
//                               (answer_kb each) and reading nothing, reconnecting when closed
//   trickled_bodies             128 connections from 4 addresses sending the first MB of a 2 MB tag
//                               write, then a byte every 5 s, reconnecting when closed
//   held_checks                 3 peers each holding their share of the workers (a fault's path) and
//                               sending 2,000 tag-write heads behind them; the fault lifted through
//                               the administration's path at the end (admin_lift_ms)
//   same_address_never_readers  150 connections from the normal client's own address (127.0.0.1)
//                               asking for results pages of 100 and never reading them
// These run twice, with the reading client below from another address (/0) and from the attackers' own
// (/1):
//   many_peers_large_unread     1,000 peers (127.20.x.y) each pipelining 10 pages of a user's tagged
//                               items (about 1 MB each) into a 4 KB receive buffer and reading nothing
//   push_streams_held           300 accounts from 250 addresses (127.22.x.y), each trying 20 push
//                               streams of its 10 devices and reading none; the reading client's own
//                               device opens its stream meanwhile (normal_stream_status)
//   push_registrations_flood    1,000 other accounts from 100 addresses (127.21.x.1) registering 10
//                               devices each; the reading client's device stays registered
//                               (normal_device_kept)
//   slow_handlers               250 peers (127.23.x.y) each keeping 2 requests to a path a 5 s delay
//                               fault holds
//   same_address_pipelined_fetch 150 connections from one address (127.0.0.24) pipelining six results
//                               pages of 100 each into a 4 KB receive buffer, never reading, reconnecting
// The reading client makes, every 50 ms, one request on a kept connection (reconnecting when the
// server closes it: each such close with its request unanswered is a loss, "kept closed") and one on a
// new connection.
// The normal client is signed in (a user's token on every request).
// Reported for each: the normal client's p50 and p99 and its requests lost (no answer or not 200, each
// kind counted on the error stream); for the sign-ins, how many were sent and how many had no answer; the
// server's resident memory before the attack, at its peak while it ran (sampled every 20 ms) and after
// it (rss_before_mb, rss_peak_mb, rss_after_mb; rss_over_idle_mb is peak less before, rss_kept_mb after
// less before), "before" and "after" read once the server's own count (GET /__admin/transport) says it
// holds no connection, body, answer or task of the attacks and owes no memory back; and for the
// pipelined writes how many were answered in order and how many were stored. Budget: p99 50 ms, 100 MB
// over idle and given back (rss_kept_mb near 0), every pipelined write answered in order and stored,
// nothing lost.
// The server is started with VELTMOOR_SERVER_TIMING, so that each answer says where its time went
// (Server-Timing); for each attack a line on the error stream gives the slowest 1 % of the normal
// client's requests, and one its middle tenth, the mean of each part: on the server (head, check-queue, check, body, turn,
// queue, reader, writer, handler) and around it (to-accept: from the client's start until the server accepted
// the connection; to-read: from then until it read the head's first byte; to-write: from the handler's
// end until the answer went to the socket; to-client: from there until the client had it). The program raises its own descriptor limit as
// far as the system lets it (the idle peer takes 10,500).
// The server runs with its minimal password cost (as every benchmark's does), so the sign-ins cost
// less processor time than they would with the interactive cost: it is their number that is tried.
#include "BenchServer.h"
#include "LoadClients.h"
#include "tests/support/LoopbackSocket.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using loadclients::jsonOf;
using loadclients::percentile;
using loadclients::text;

std::string g_host;
int g_port = 0;
qint64 g_serverPid = 0;
std::vector<std::int64_t> g_listingIds;
std::string g_userToken; // the normal client's
std::string g_agentToken; // an agent's, for the uploads stopped short

double residentMegabytes()
{
    std::ifstream status("/proc/" + std::to_string(g_serverPid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// A connected socket from `source` to the server; -1 when it could not connect.
int connectFrom(const char* source, bool nonBlocking = false)
{
    loopback::Options options;
    options.host = g_host.c_str();
    options.source = source;
    options.nonBlocking = nonBlocking;
    return loopback::connectTo(g_port, options);
}

using loopback::sendAll;

// Whether the server has closed `fd` or sent something (an answer that ends it), without waiting.
bool answeredOrClosed(int fd)
{
    pollfd one { fd, POLLIN, 0 };
    return poll(&one, 1, 0) > 0;
}

// Where one normal request's time went on the server, from its answer's Server-Timing header (the
// server is started with VELTMOOR_SERVER_TIMING): the names the server gives, in milliseconds.
using ServerTimes = std::vector<std::pair<std::string, double>>;

ServerTimes serverTimesOf(const std::string& header)
{
    ServerTimes times;
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(',', at);
        if (end == std::string::npos)
            end = header.size();
        const std::string item = header.substr(at, end - at);
        const std::size_t semicolon = item.find(';');
        const std::size_t duration = item.find("dur=");
        if (semicolon != std::string::npos && duration != std::string::npos) {
            std::string name = item.substr(0, semicolon);
            name.erase(0, name.find_first_not_of(' '));
            times.emplace_back(name, std::atof(item.c_str() + duration + 4));
        }
        at = end + 1;
    }
    return times;
}

struct NormalRun
{
    std::vector<double> times;
    std::vector<double> begins; // each request's start on the steady clock, in milliseconds
    std::vector<ServerTimes> serverTimes; // one for each of times
    int lost = 0;
    std::string firstLoss;
    // How the lost ones were lost: the client's error (no whole answer: "Read" a close or a reset
    // before it, or the read's 30 s out; "Connection" no connection; "Write" the request not sent) or
    // the status that was not 200, and how many of each.
    std::map<std::string, int> lossKinds;
};

// The server's own account of a slice of the normal client's requests, slowest first (`from` of them
// passed over, then `count`): the mean of each part of their time, beside the mean of their whole time
// as the client saw it (the rest went to connecting, the I/O threads and the network).
std::string sliceAccount(const NormalRun& run, std::size_t from, std::size_t count, const char* label)
{
    std::vector<std::size_t> order(run.times.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return run.times[a] > run.times[b]; });
    if (order.empty())
        return "no requests";
    from = std::min(from, order.size() - 1);
    const std::size_t slow = std::max<std::size_t>(1, std::min(count, order.size() - from));
    double whole = 0;
    ServerTimes sums;
    for (std::size_t k = from; k < from + slow; ++k) {
        whole += run.times[order[k]];
        // The server's moments made spans of the client's request: until the server accepted it, until it
        // read its head, from its handler's end to its answer's write, and from there to the client's end.
        ServerTimes parts = run.serverTimes[order[k]];
        const auto moment = [&](const char* name) {
            const auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& part) { return part.first == name; });
            return it == parts.end() ? 0.0 : it->second;
        };
        const double begin = run.begins[order[k]];
        const double accepted = moment("accepted-at"), read = moment("read-at"), handled = moment("handled-at"),
                     written = moment("written-at");
        std::erase_if(parts, [](const auto& part) { return part.first.ends_with("-at"); });
        if (accepted > 0) {
            parts.emplace_back("to-accept", accepted - begin);
            parts.emplace_back("to-read", read - accepted);
            parts.emplace_back("to-write", written - handled);
            parts.emplace_back("to-client", begin + run.times[order[k]] - written);
        }
        for (const auto& part : parts) {
            auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& sum) { return sum.first == part.first; });
            if (it == sums.end())
                sums.emplace_back(part.first, part.second);
            else
                it->second += part.second;
        }
    }
    char text[128];
    std::snprintf(text, sizeof text, "%s %zu: client %.1f ms;", label, slow, whole / double(slow));
    std::string account = text;
    for (const auto& [name, sum] : sums) {
        std::snprintf(text, sizeof text, " %s %.1f", name.c_str(), sum / double(slow));
        account += text;
    }
    return account;
}

// The normal client, until `until`: a new connection for each request, one at a time.
void normalClient(Clock::time_point until, NormalRun& run)
{
    std::mt19937 random(11);
    const QJsonObject search = benchserver::defaultSearch();
    for (int step = 0; Clock::now() < until; ++step) {
        httplib::Client client(g_host, g_port);
        client.set_connection_timeout(30, 0);
        client.set_read_timeout(30, 0);
        client.set_default_headers({ { "authorization", g_userToken } });
        const Clock::time_point begin = Clock::now();
        const auto send = [&]() -> httplib::Result {
            switch (step % 3) {
            case 0:
                return client.Get(
                    "/api/v3/listings/" + std::to_string(g_listingIds[random() % g_listingIds.size()]));
            case 1: {
                QJsonObject body = search;
                body.insert("page", int(1 + random() % 5));
                body.insert("per_page", 20);
                return client.Post("/search/fetch", text(body), "application/json");
            }
            default:
                return client.Get("/locked");
            }
        };
        const httplib::Result result = send();
        run.begins.push_back(std::chrono::duration<double, std::milli>(begin.time_since_epoch()).count());
        run.times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        run.serverTimes.push_back(result ? serverTimesOf(result->get_header_value("Server-Timing")) : ServerTimes());
        if (!result || result->status != 200) {
            ++run.lost;
            ++run.lossKinds[result ? std::to_string(result->status) : httplib::to_string(result.error())];
            if (run.firstLoss.empty())
                run.firstLoss = std::string(step % 3 == 0 ? "a listing: " : step % 3 == 1 ? "a results page: " : "the notice: ")
                    + (result ? std::to_string(result->status) + " " + result->body.substr(0, 200)
                              : httplib::to_string(result.error()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// One answer read from `fd` (a head with its Content-Length, and that body), what came behind it kept in
// `buffered`: its status (0 when the connection closed or nothing came within 30 s) and its head.
int readAnswer(int fd, std::string& buffered, std::string& head)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    char buffer[65536];
    for (;;) {
        const std::size_t end = buffered.find("\r\n\r\n");
        if (end != std::string::npos) {
            head = buffered.substr(0, end + 2);
            std::string lower = head;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            const std::size_t at = lower.find("\r\ncontent-length:");
            const std::size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
            if (buffered.size() >= end + 4 + length) {
                buffered.erase(0, end + 4 + length);
                return head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
            }
        }
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0 || !loopback::readable(fd, left))
            return 0;
        const ssize_t n = loopback::receiveSome(fd, buffer, sizeof buffer);
        if (n <= 0)
            return 0;
        buffered.append(buffer, std::size_t(n));
    }
}

// The normal client's requests, as a client opening the app sends them: a listing's detail, a results
// page, the notice, in turn.
std::string normalRequest(int step, std::mt19937& random)
{
    const std::string common = "Host: x\r\nauthorization: " + g_userToken + "\r\n";
    switch (step % 3) {
    case 0:
        return "GET /api/v3/listings/" + std::to_string(g_listingIds[random() % g_listingIds.size()]) + " HTTP/1.1\r\n"
            + common + "\r\n";
    case 1: {
        QJsonObject body = benchserver::defaultSearch();
        body.insert("page", int(1 + random() % 5));
        body.insert("per_page", 20);
        const std::string json = text(body);
        return "POST /search/fetch HTTP/1.1\r\n" + common + "Content-Type: application/json\r\nContent-Length: "
            + std::to_string(json.size()) + "\r\n\r\n" + json;
    }
    default:
        return "GET /locked HTTP/1.1\r\n" + common + "\r\n";
    }
}

// A client that reads, from `source`, until `until`: every 50 ms one request on its kept connection and
// one on a new connection, each timed and any lost counted (a kept connection closed with its request
// unanswered as "kept closed").
void readingClient(Clock::time_point until, const char* source, NormalRun& run)
{
    std::mt19937 random(11);
    int kept = -1;
    std::string keptBuffered;
    const auto one = [&](int& fd, std::string& buffered, bool isKept, int step) {
        const Clock::time_point begin = Clock::now();
        if (fd < 0) {
            fd = connectFrom(source);
            buffered.clear();
        }
        std::string head;
        int status = 0;
        const char* lost = "Connection";
        if (fd >= 0) {
            lost = "Write";
            if (sendAll(fd, normalRequest(step, random))) {
                status = readAnswer(fd, buffered, head);
                lost = isKept ? "kept closed" : "Read";
            }
        }
        run.begins.push_back(std::chrono::duration<double, std::milli>(begin.time_since_epoch()).count());
        run.times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        std::string timing;
        if (const std::size_t at = head.find("\r\nServer-Timing: "); at != std::string::npos)
            timing = head.substr(at + 17, head.find("\r\n", at + 2) - at - 17);
        run.serverTimes.push_back(serverTimesOf(timing));
        if (status != 200) {
            ++run.lost;
            const std::string kind = status == 0 ? lost : std::to_string(status);
            ++run.lossKinds[kind];
            if (run.firstLoss.empty())
                run.firstLoss = (isKept ? "kept: " : "new: ") + kind;
        }
        if (status == 0 || !isKept || head.find("Connection: close") != std::string::npos) {
            if (fd >= 0)
                close(fd);
            fd = -1;
        }
    };
    for (int step = 0; Clock::now() < until; ++step) {
        one(kept, keptBuffered, true, step);
        int fresh = -1;
        std::string freshBuffered;
        one(fresh, freshBuffered, false, step + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (kept >= 0)
        close(kept);
}

// An attacker's threads run at the lowest priority: an attacker spends its own machine's time, and
// here its threads would otherwise take the processor from the normal client being timed.
void asAttacker()
{
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
}

// Waits until the server holds nothing of the attacks (no connection, body, answer or task besides the
// asking request's, no memory owed back), asking its own count; false when it did not within a minute.
bool serverSettled()
{
    httplib::Client admin(g_host, g_port);
    admin.set_default_headers({ { "X-Veltmoor-Admin-Key", benchserver::adminKey().toStdString() } });
    const Clock::time_point until = Clock::now() + std::chrono::minutes(1);
    std::string last;
    while (Clock::now() < until) {
        if (const auto answer = admin.Get("/__admin/transport"); answer && answer->status == 200) {
            const QJsonObject load = jsonOf(answer->body).toObject();
            last = answer->body;
            bool idle = true;
            for (const char* key : { "open_connections", "lingering_connections", "body_bytes_held", "answer_bytes_held", "waiting_tasks", "memory_trims_owed" })
                idle = idle && load.value(key).toInteger() == 0;
            if (idle)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "the server did not settle: %s\n", last.c_str());
    return false;
}

// Runs `attack` (given the time to stop) beside the normal client and reports both: the normal
// client's times and losses, and the server's resident memory before the attack (settled), at its
// peak while it ran (sampled every 20 ms) and after it (its connections closed and the server settled).
void runBeside(benchmark::State& state, const char* name, const std::function<void(Clock::time_point until)>& attack,
    const char* readingFrom = nullptr)
{
    if (g_port == 0) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    // What the last scenario left has gone first.
    serverSettled();
    const double before = residentMegabytes();
    std::atomic<double> peak { before };
    NormalRun run;
    double after = before;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Clock::time_point until = start + std::chrono::milliseconds(qint64(loadclients::loadSeconds(10) * 1000));
        std::atomic<bool> attacking { true };
        std::thread sampler([&] {
            while (attacking) {
                peak = std::max(peak.load(), residentMegabytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::thread attacker([&] {
            asAttacker();
            attack(until);
        });
        // The attack under way first.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (readingFrom)
            readingClient(until, readingFrom, run);
        else
            normalClient(until, run);
        attacker.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        serverSettled();
        attacking = false;
        sampler.join();
        after = residentMegabytes();
    }
    if (!run.firstLoss.empty()) {
        std::string kinds;
        for (const auto& [kind, count] : run.lossKinds)
            kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
        std::fprintf(stderr, "%s: lost requests: %s; the first: %s\n", name, kinds.c_str(), run.firstLoss.c_str());
    }
    // The slowest 1 %, and the middle tenth (about the median) for where a typical request's time went.
    const std::size_t all = run.times.size();
    std::fprintf(stderr, "%s: %s\n", name, sliceAccount(run, 0, all / 100, "slowest").c_str());
    std::fprintf(stderr, "%s: %s\n", name, sliceAccount(run, all * 45 / 100, all / 10, "middle").c_str());
    state.counters["p99_ms"] = percentile(run.times, 0.99);
    state.counters["p50_ms"] = percentile(run.times, 0.50);
    state.counters["requests"] = double(run.times.size());
    state.counters["lost"] = run.lost;
    state.counters["rss_before_mb"] = before;
    state.counters["rss_peak_mb"] = peak.load();
    state.counters["rss_after_mb"] = after;
    state.counters["rss_over_idle_mb"] = peak.load() - before;
    state.counters["rss_kept_mb"] = after - before;
}

void SlowHeaders(benchmark::State& state)
{
    runBeside(state, "slow_headers", [](Clock::time_point until) {
        std::vector<int> slow(1000, -1);
        std::string head = "GET /locked HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        while (Clock::now() < until) {
            for (int& fd : slow) {
                if (fd >= 0 && answeredOrClosed(fd)) {
                    close(fd);
                    fd = -1;
                }
                if (fd < 0) {
                    fd = connectFrom("127.0.0.3", true);
                    if (fd >= 0)
                        sendAll(fd, head);
                } else {
                    ::send(fd, "a", 1, MSG_NOSIGNAL);
                }
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        for (int fd : slow)
            close(fd);
    });
}

void ManyHeaders(benchmark::State& state)
{
    runBeside(state, "many_headers", [](Clock::time_point until) {
        std::string block;
        for (int i = 0; i < 1000; ++i)
            block += "X-Again: 1\r\n";
        std::vector<std::thread> senders;
        for (int s = 0; s < 4; ++s) {
            senders.emplace_back([&] {
                asAttacker();
                while (Clock::now() < until) {
                    const int fd = connectFrom("127.0.0.4");
                    if (fd < 0)
                        continue;
                    bool open = sendAll(fd, "GET /locked HTTP/1.1\r\nHost: x\r\n");
                    for (int i = 0; open && i < 8000 && Clock::now() < until; ++i)
                        open = sendAll(fd, block);
                    close(fd);
                }
            });
        }
        for (std::thread& sender : senders)
            sender.join();
    });
}

void ChunkedUpload(benchmark::State& state)
{
    runBeside(state, "chunked_upload", [](Clock::time_point until) {
        const std::string chunk = "100000\r\n" + std::string(0x100000, 'p') + "\r\n";
        while (Clock::now() < until) {
            const int fd = connectFrom("127.0.0.5");
            if (fd < 0)
                continue;
            bool open = sendAll(fd,
                "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nContent-Type: image/png\r\n"
                "Transfer-Encoding: chunked\r\n\r\n");
            for (int i = 0; open && i < 1024 && Clock::now() < until; ++i)
                open = sendAll(fd, chunk);
            close(fd);
        }
    });
}

void SignIns(benchmark::State& state)
{
    // The callers' own requests that had no answer at all (a busy or too-many answer is one): the
    // server owes every request it took an answer, whoever sent it.
    std::atomic<int> sent { 0 };
    std::atomic<int> unanswered { 0 };
    runBeside(state, "sign_ins", [&](Clock::time_point until) {
        const std::string body = text(QJsonObject { { "user",
            QJsonObject { { "email", "flood@example.com" }, { "password", "password-for-load" } } } });
        std::vector<std::thread> callers;
        for (int c = 0; c < 200; ++c) {
            callers.emplace_back([&] {
                asAttacker();
                while (Clock::now() < until) {
                    httplib::Client client(g_host, g_port);
                    client.set_read_timeout(30, 0);
                    const httplib::Result result = client.Post("/accounts/sign_in", body, "application/json");
                    ++sent;
                    unanswered += result ? 0 : 1;
                }
            });
        }
        for (std::thread& caller : callers)
            caller.join();
    });
    state.counters["sign_ins_sent"] = sent.load();
    state.counters["sign_ins_unanswered"] = unanswered.load();
}

void IdlePeer(benchmark::State& state)
{
    int held = 0;
    int refused = 0;
    runBeside(state, "idle_peer", [&](Clock::time_point until) {
        std::vector<int> idle;
        idle.reserve(10500);
        for (int i = 0; i < 10500 && Clock::now() < until; ++i) {
            const int fd = connectFrom("127.0.0.2", true);
            if (fd >= 0)
                idle.push_back(fd);
        }
        // Those past the peer's share are answered 503 at once; the rest wait, idle, until the server
        // closes them after its keep-alive time.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int fd : idle) {
            char status[12] = {};
            if (recv(fd, status, sizeof status, MSG_DONTWAIT | MSG_PEEK) == ssize_t(sizeof status)
                && std::string(status, sizeof status) == "HTTP/1.1 503")
                ++refused;
            else
                ++held;
        }
        while (Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int fd : idle)
            close(fd);
    });
    state.counters["idle_held"] = held;
    state.counters["idle_refused"] = refused;
}

void Pipelined(benchmark::State& state)
{
    int sent = 0;
    int inOrder = 0;
    int stored = 0;
    const std::optional<std::vector<std::string>> made
        = loadclients::createUsers(g_host, g_port, QStringLiteral("Pipelined"), 1, 0);
    if (!made) {
        state.SkipWithError("a user could not be created");
        return;
    }
    const std::string token = made->front();
    runBeside(state, "pipelined", [&](Clock::time_point until) {
        for (int round = 0; Clock::now() < until; ++round) {
            std::string packet;
            for (int i = 0; i < 100; ++i) {
                const std::string body = text(QJsonObject { { "tag",
                    QJsonObject { { "type", "Listing" }, { "id", QJsonArray {} },
                        { "name", QStringLiteral("pipe-%1-%2").arg(round).arg(i) }, { "add", true } } } });
                packet += "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nAuthorization: " + token
                    + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
                    + body;
            }
            const int fd = connectFrom("127.0.0.6");
            if (fd < 0 || !sendAll(fd, packet)) {
                close(fd);
                continue;
            }
            sent += 100;
            std::string received;
            std::int64_t last = 0;
            char buffer[16384];
            for (int answered = 0; answered < 100;) {
                const size_t end = received.find("\r\n\r\n");
                if (end != std::string::npos) {
                    const size_t at = received.find("Content-Length: ");
                    const size_t length = std::stoul(received.substr(at + 16));
                    if (received.size() >= end + 4 + length) {
                        const std::int64_t tag
                            = jsonOf(received.substr(end + 4, length)).toObject().value("tag_id").toInteger();
                        if (tag > last)
                            ++inOrder;
                        last = tag;
                        received.erase(0, end + 4 + length);
                        ++answered;
                        continue;
                    }
                }
                pollfd one { fd, POLLIN, 0 };
                if (poll(&one, 1, 30000) <= 0)
                    break;
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                received.append(buffer, size_t(n));
            }
            close(fd);
        }
    });
    httplib::Client client(g_host, g_port);
    if (const auto tags = client.Get("/tags", { { "authorization", token } })) {
        for (const QJsonValue& tag : jsonOf(tags->body).toArray())
            stored += tag.toObject().value("name").toString().startsWith("pipe-") ? 1 : 0;
    }
    state.counters["pipelined_sent"] = sent;
    state.counters["pipelined_answered_in_order"] = inOrder;
    state.counters["pipelined_stored"] = stored;
}


void GzipBareLf(benchmark::State& state)
{
    runBeside(state, "gzip_bare_lf", [](Clock::time_point until) {
        const std::string body(1024 * 1024, 'z');
        const std::string request = "POST /__admin/users HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nX-A: a\n"
                                    "Content-Encoding: gzip\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body;
        std::vector<std::thread> senders;
        for (int s = 0; s < 4; ++s) {
            senders.emplace_back([&] {
                asAttacker();
                while (Clock::now() < until) {
                    const int fd = connectFrom("127.0.0.7");
                    if (fd < 0)
                        continue;
                    sendAll(fd, request);
                    char buffer[4096];
                    while (recv(fd, buffer, sizeof buffer, 0) > 0) { }
                    close(fd);
                }
            });
        }
        for (std::thread& sender : senders)
            sender.join();
    });
}

void StoppedShort(benchmark::State& state)
{
    runBeside(state, "stopped_short", [](Clock::time_point until) {
        constexpr std::size_t kJson = 2 * 1024 * 1024;
        constexpr std::size_t kUpload = 32 * 1024 * 1024;
        const std::string json = "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nAuthorization: " + g_agentToken
            + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kJson) + "\r\n\r\n";
        const std::string upload = "POST /api/listing_drafts/1/images HTTP/1.1\r\nHost: x\r\nAuthorization: " + g_agentToken
            + "\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(kUpload) + "\r\n\r\n";
        // Sent up to a megabyte at a time across the connections, so that each gets its bytes out while
        // the server takes or refuses them; one byte short of each body.
        struct Short
        {
            int fd = -1;
            std::size_t left = 0;
        };
        std::vector<Short> stopped(2500);
        const std::string filler(1024 * 1024, ' ');
        while (Clock::now() < until) {
            for (std::size_t i = 0; i < stopped.size() && Clock::now() < until; ++i) {
                Short& one = stopped[i];
                if (one.fd >= 0 && answeredOrClosed(one.fd)) {
                    close(one.fd);
                    one.fd = -1;
                }
                if (one.fd < 0) {
                    one.fd = connectFrom("127.0.0.8", true);
                    if (one.fd < 0)
                        continue;
                    const bool isJson = i % 2 == 0;
                    sendAll(one.fd, isJson ? json : upload);
                    one.left = (isJson ? kJson : kUpload) - 1;
                }
                if (one.left > 0) {
                    const ssize_t n
                        = ::send(one.fd, filler.data(), std::min(one.left, filler.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n > 0)
                        one.left -= std::size_t(n);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (const Short& one : stopped)
            close(one.fd);
    });
}

// `count` connections from `source` asking for results pages of 100, read `bytesPerSecond` a second
// (0: never read), reconnecting when the server closes one.
void readers(Clock::time_point until, int count, const char* source, std::size_t bytesPerSecond)
{
    QJsonObject search = benchserver::defaultSearch();
    search.insert("per_page", 100);
    const std::string body = text(search);
    const std::string request = "POST /search/fetch HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::vector<int> fds(std::size_t(count), -1);
    const int small = 4096;
    while (Clock::now() < until) {
        for (int& fd : fds) {
            if (fd < 0) {
                fd = connectFrom(source, true);
                if (fd < 0)
                    continue;
                setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
                // Many requests on each, so that a page read is followed by another.
                for (int i = 0; i < 8; ++i)
                    sendAll(fd, request);
            }
            if (bytesPerSecond > 0) {
                char buffer[4096];
                const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, bytesPerSecond), MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN)) {
                    close(fd);
                    fd = -1;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    for (int fd : fds)
        close(fd);
}

void NeverReaders(benchmark::State& state)
{
    runBeside(state, "never_readers", [](Clock::time_point until) { readers(until, 500, "127.0.0.9", 0); });
}

void SlowReaders(benchmark::State& state)
{
    runBeside(state, "slow_readers", [](Clock::time_point until) { readers(until, 130, "127.0.0.10", 256); });
}

void Smuggling(benchmark::State& state)
{
    const std::optional<std::vector<std::string>> made
        = loadclients::createUsers(g_host, g_port, QStringLiteral("Smuggled"), 1, 0);
    if (!made) {
        state.SkipWithError("a user could not be created");
        return;
    }
    const std::string token = made->front();
    int sent = 0;
    runBeside(state, "smuggling", [&](Clock::time_point until) {
        const std::string tag = text(QJsonObject { { "tag",
            QJsonObject { { "type", "Listing" }, { "id", QJsonArray {} }, { "name", "smuggled" }, { "add", true } } } });
        const std::string hidden = "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nAuthorization: " + token
            + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(tag.size()) + "\r\n\r\n" + tag;
        const std::string request = "POST /locked HTTP/1.1\r\nHost: x\r\nX-A: a\nContent-Length: "
            + std::to_string(hidden.size()) + "\r\n\r\n" + hidden;
        while (Clock::now() < until) {
            const int fd = connectFrom("127.0.0.11");
            if (fd < 0)
                continue;
            sendAll(fd, request);
            ++sent;
            char buffer[4096];
            while (recv(fd, buffer, sizeof buffer, 0) > 0) { }
            close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    int ran = 0;
    httplib::Client client(g_host, g_port);
    if (const auto tags = client.Get("/tags", { { "authorization", token } })) {
        for (const QJsonValue& tag : jsonOf(tags->body).toArray())
            ran += tag.toObject().value("name").toString() == "smuggled" ? 1 : 0;
    }
    state.counters["smuggled_sent"] = sent;
    state.counters["smuggled_ran"] = ran;
}

// `perSource` connections from each of `sources`, each sending `request` `pipelined` times at once and
// reading nothing, reconnecting when the server closes one.
void neverReading(Clock::time_point until, const std::vector<std::string>& sources, int perSource,
    const std::string& request, int pipelined)
{
    std::vector<std::pair<const std::string*, int>> fds;
    for (const std::string& source : sources) {
        for (int i = 0; i < perSource; ++i)
            fds.emplace_back(&source, -1);
    }
    const int small = 4096;
    std::string burst;
    for (int i = 0; i < pipelined; ++i)
        burst += request;
    while (Clock::now() < until) {
        for (auto& [source, fd] : fds) {
            if (fd >= 0 && answeredOrClosed(fd)) {
                char buffer[4096];
                const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_PEEK);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    close(fd);
                    fd = -1;
                }
            }
            if (fd < 0 && Clock::now() < until) {
                fd = connectFrom(source->c_str(), true);
                if (fd < 0)
                    continue;
                setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
                ::send(fd, burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const auto& [source, fd] : fds)
        close(fd);
}

std::vector<std::string> addresses(const char* prefix, int count)
{
    std::vector<std::string> sources;
    for (int i = 1; i <= count; ++i)
        sources.push_back(prefix + std::to_string(i));
    return sources;
}

// 100 peers each asking for ten pages of a user's 2,000 tagged items (the class of answer that was
// once 22 MB whole, a page of 100 now) at once and reading none of them.
void ManyPeersUnread(benchmark::State& state)
{
    const std::optional<std::vector<std::string>> made
        = loadclients::createUsers(g_host, g_port, QStringLiteral("Tagger"), 1, 0);
    if (!made) {
        state.SkipWithError("a user could not be created");
        return;
    }
    const std::string token = made->front();
    QJsonArray ids;
    for (std::size_t i = 0; i < g_listingIds.size() && i < 2000; ++i)
        ids.append(QString::number(g_listingIds[i]));
    httplib::Client client(g_host, g_port);
    const auto tagged = client.Post("/tags/set_tag", { { "authorization", token } },
        text(QJsonObject { { "tag", QJsonObject { { "type", "Listing" }, { "id", ids }, { "name", "Many" }, { "add", true } } } }),
        "application/json");
    if (!tagged || tagged->status != 200) {
        state.SkipWithError("the listings could not be tagged");
        return;
    }
    const std::string request = "GET /api/v2/tags/items?sort_by=price&order=asc&page_size=2000&tags%5B%5D=Many HTTP/1.1\r\n"
                                "Host: x\r\nAuthorization: " + token + "\r\n\r\n";
    if (const auto page = client.Get("/api/v2/tags/items?sort_by=price&order=asc&page_size=2000&tags%5B%5D=Many",
            { { "authorization", token } }))
        state.counters["answer_kb"] = double(page->body.size()) / 1024.0;
    runBeside(state, "many_peers_unread", [&](Clock::time_point until) {
        neverReading(until, addresses("127.0.30.", 100), 1, request, 10);
    });
}

// 128 connections from four addresses, each sending the first megabyte of a 2 MB tag write at once
// and then a byte every 5 seconds, reconnecting when closed.
void TrickledBodies(benchmark::State& state)
{
    runBeside(state, "trickled_bodies", [](Clock::time_point until) {
        constexpr std::size_t kBody = 2 * 1024 * 1024;
        const std::string head = "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nAuthorization: " + g_agentToken
            + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n";
        const std::string firstHalf(kBody / 2, ' ');
        struct Trickle
        {
            std::string source;
            int fd = -1;
            std::size_t firstLeft = 0;
            Clock::time_point next;
        };
        std::vector<Trickle> trickles;
        for (const std::string& source : addresses("127.0.31.", 4)) {
            for (int i = 0; i < 32; ++i)
                trickles.push_back(Trickle { source });
        }
        while (Clock::now() < until) {
            for (Trickle& one : trickles) {
                if (one.fd >= 0 && answeredOrClosed(one.fd)) {
                    close(one.fd);
                    one.fd = -1;
                }
                if (one.fd < 0) {
                    one.fd = connectFrom(one.source.c_str(), true);
                    if (one.fd < 0)
                        continue;
                    sendAll(one.fd, head);
                    one.firstLeft = firstHalf.size();
                    one.next = Clock::now() + std::chrono::seconds(5);
                }
                if (one.firstLeft > 0) {
                    const ssize_t n = ::send(one.fd, firstHalf.data(), one.firstLeft, MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n > 0)
                        one.firstLeft -= std::size_t(n);
                } else if (Clock::now() >= one.next) {
                    ::send(one.fd, " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                    one.next = Clock::now() + std::chrono::seconds(5);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (const Trickle& one : trickles)
            close(one.fd);
    });
}

// Three peers each holding their share of the workers (32 requests to a path a fault holds) and each
// sending 2,000 heads of tag writes whose checks wait behind them; the fault is lifted through the
// administration's path while they wait (admin_lift_ms: how long that took).
void HeldChecks(benchmark::State& state)
{
    httplib::Client admin(g_host, g_port);
    admin.set_default_headers({ { "X-Veltmoor-Admin-Key", benchserver::adminKey().toStdString() } });
    double liftMs = -1;
    runBeside(state, "held_checks", [&](Clock::time_point until) {
        const auto held = admin.Post("/__admin/faults", text(QJsonObject { { "path", "/held" }, { "delay_ms", 600000 } }),
            "application/json");
        if (!held || held->status != 200)
            return;
        std::vector<int> fds;
        const std::string hold = "GET /held HTTP/1.1\r\nHost: x\r\n\r\n";
        const std::string check = "POST /tags/set_tag HTTP/1.1\r\nHost: x\r\nAuthorization: " + g_agentToken
            + "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n";
        for (const std::string& source : addresses("127.0.32.", 3)) {
            for (int i = 0; i < 32; ++i) {
                const int fd = connectFrom(source.c_str(), true);
                if (fd >= 0) {
                    sendAll(fd, hold);
                    fds.push_back(fd);
                }
            }
        }
        for (int i = 0; i < 2000 && Clock::now() < until; ++i) {
            for (const std::string& source : addresses("127.0.32.", 3)) {
                const int fd = connectFrom(source.c_str(), true);
                if (fd >= 0) {
                    sendAll(fd, check);
                    fds.push_back(fd);
                }
            }
        }
        while (Clock::now() + std::chrono::seconds(1) < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Clock::time_point lifting = Clock::now();
        const auto lifted = admin.Delete("/__admin/faults");
        if (lifted && lifted->status == 200)
            liftMs = std::chrono::duration<double, std::milli>(Clock::now() - lifting).count();
        for (int fd : fds)
            close(fd);
    });
    state.counters["admin_lift_ms"] = liftMs;
}

// 150 connections from the normal client's own address (127.0.0.1) asking for results pages of 100
// and never reading them, reconnecting when closed.
void SameAddressNeverReaders(benchmark::State& state)
{
    runBeside(state, "same_address_never_readers", [](Clock::time_point until) { readers(until, 150, "127.0.0.1", 0); });
}

// Where the reading client of the attacks below stands: at another address, or at the attackers' own.
const char* readingSource(const benchmark::State& state, const char* attackers)
{
    return state.range(0) == 0 ? "127.0.0.1" : attackers;
}

// One request on a connection of its own from `source`, its answer read: the status (0 for none).
int exchangeFrom(const char* source, const std::string& request, std::string* body = nullptr)
{
    const int fd = connectFrom(source);
    if (fd < 0)
        return 0;
    std::string buffered, head;
    const int status = sendAll(fd, request) ? readAnswer(fd, buffered, head) : 0;
    close(fd);
    if (body)
        *body = buffered;
    return status;
}

std::string registration(const std::string& token, const std::string& device)
{
    const std::string body = text(QJsonObject { { "token", "0aff" }, { "user_id", "0" }, { "push_type", "alert" },
        { "device_id", QString::fromStdString(device) } });
    return "POST /push/token HTTP/1.1\r\nHost: x\r\nauthorization: " + token
        + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string streamRequest(const std::string& token, const std::string& device)
{
    return "GET /push/events?device_id=" + device + " HTTP/1.1\r\nHost: x\r\nauthorization: " + token + "\r\n\r\n";
}

// The status a push stream of the reading client's device opens with, from `source` (0 for none).
int normalStreamStatus(const char* source)
{
    const int fd = connectFrom(source);
    if (fd < 0)
        return 0;
    int status = 0;
    char head[13] = {};
    if (sendAll(fd, streamRequest(g_userToken, "normal-phone")) && loopback::readable(fd, 30000)
        && recv(fd, head, 12, MSG_WAITALL) == 12)
        status = std::atoi(head + 9);
    close(fd);
    return status;
}

// Accounts made once for the push attacks, `count` of them named by `prefix`.
const std::vector<std::string>& accounts(const QString& prefix, int count)
{
    static std::map<QString, std::vector<std::string>> made;
    auto& tokens = made[prefix];
    if (tokens.empty()) {
        if (const auto created = loadclients::createUsers(g_host, g_port, prefix, count, 0))
            tokens = *created;
    }
    return tokens;
}

// 1,000 peers each pipelining ten pages of a user's tagged items (about 1 MB each) into a 4 KB
// receive buffer and reading nothing, reconnecting when closed.
void ManyPeersLargeUnread(benchmark::State& state)
{
    const std::vector<std::string>& tagger = accounts(QStringLiteral("LargeTagger"), 1);
    if (tagger.empty()) {
        state.SkipWithError("a user could not be created");
        return;
    }
    QJsonArray ids;
    for (std::size_t i = 0; i < g_listingIds.size() && i < 2000; ++i)
        ids.append(QString::number(g_listingIds[i]));
    httplib::Client client(g_host, g_port);
    client.Post("/tags/set_tag", { { "authorization", tagger[0] } },
        text(QJsonObject { { "tag", QJsonObject { { "type", "Listing" }, { "id", ids }, { "name", "Large" }, { "add", true } } } }),
        "application/json");
    const std::string path = "/api/v2/tags/items?sort_by=price&order=asc&page_size=100&tags%5B%5D=Large";
    if (const auto page = client.Get(path, { { "authorization", tagger[0] } }))
        state.counters["answer_kb"] = double(page->body.size()) / 1024.0;
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\nAuthorization: " + tagger[0] + "\r\n\r\n";
    std::vector<std::string> sources;
    for (int i = 0; i < 1000; ++i)
        sources.push_back("127.20." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250));
    runBeside(state, "many_peers_large_unread", [&](Clock::time_point until) { neverReading(until, sources, 1, request, 10); },
        readingSource(state, "127.20.0.1"));
}

// 300 accounts from 250 addresses, each trying 20 push streams of its 10 devices and reading none of
// them; the reading client's own device opens its stream halfway (normal_stream_status: 200).
void PushStreamsHeld(benchmark::State& state)
{
    const std::vector<std::string>& holders = accounts(QStringLiteral("StreamHolder"), 300);
    if (holders.size() != 300) {
        state.SkipWithError("the accounts could not be created");
        return;
    }
    const auto sourceOf = [](std::size_t i) { return "127.22.0." + std::to_string(1 + i % 250); };
    for (std::size_t i = 0; i < holders.size(); ++i) {
        for (int d = 0; d < 10; ++d)
            exchangeFrom(sourceOf(i).c_str(), registration(holders[i], "holder-" + std::to_string(d)));
    }
    const char* reading = readingSource(state, "127.22.0.1");
    int normalStream = -1;
    runBeside(
        state, "push_streams_held",
        [&](Clock::time_point until) {
            const Clock::time_point begin = Clock::now();
            std::vector<int> fds;
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < holders.size() && Clock::now() < until; ++i) {
                    for (int d = 0; d < 10; ++d) {
                        const int fd = connectFrom(sourceOf(i).c_str(), true);
                        if (fd < 0)
                            continue;
                        const int small = 4096;
                        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
                        sendAll(fd, streamRequest(holders[i], "holder-" + std::to_string(d)));
                        fds.push_back(fd);
                    }
                    // An account's attempts at once, the accounts one after another (a burst of all
                    // 6,000 at once fills the listening queue, another attack than this one's).
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            while (Clock::now() < begin + (until - begin) / 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            normalStream = normalStreamStatus(reading);
            while (Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (int fd : fds)
                close(fd);
        },
        reading);
    state.counters["normal_stream_status"] = normalStream;
}

// 1,000 other accounts from 100 addresses registering 10 devices each: the reading client's device,
// registered before, stays (normal_device_kept: 1) and its stream opens.
void PushRegistrationsFlood(benchmark::State& state)
{
    const std::vector<std::string>& others = accounts(QStringLiteral("Registrar"), 1000);
    if (others.size() != 1000) {
        state.SkipWithError("the accounts could not be created");
        return;
    }
    std::atomic<int> refused { 0 };
    const char* reading = readingSource(state, "127.21.0.1");
    runBeside(
        state, "push_registrations_flood",
        [&](Clock::time_point until) {
            std::vector<std::thread> registrars;
            for (int t = 0; t < 20; ++t) {
                registrars.emplace_back([&, t] {
                    asAttacker();
                    for (std::size_t i = std::size_t(t); i < others.size() && Clock::now() < until; i += 20) {
                        const std::string source = "127.21." + std::to_string(i % 100) + ".1";
                        for (int d = 0; d < 10; ++d)
                            refused += exchangeFrom(source.c_str(), registration(others[i], "other-" + std::to_string(d))) == 200 ? 0 : 1;
                    }
                });
            }
            for (std::thread& registrar : registrars)
                registrar.join();
        },
        reading);
    state.counters["registrations_refused"] = refused.load();
    state.counters["normal_device_kept"] = normalStreamStatus(reading) == 200 ? 1 : 0;
}

// 250 peers each keeping two requests to a path a 5 s delay fault holds, again as each is answered.
void SlowHandlers(benchmark::State& state)
{
    httplib::Client admin(g_host, g_port);
    admin.set_default_headers({ { "X-Veltmoor-Admin-Key", benchserver::adminKey().toStdString() } });
    runBeside(
        state, "slow_handlers",
        [&](Clock::time_point until) {
            const auto held = admin.Post("/__admin/faults", text(QJsonObject { { "path", "/slow" }, { "delay_ms", 5000 } }),
                "application/json");
            if (!held || held->status != 200)
                return;
            std::vector<std::string> sources;
            for (int i = 0; i < 250; ++i)
                sources.push_back("127.23.0." + std::to_string(1 + i));
            std::vector<std::pair<const std::string*, int>> fds;
            for (const std::string& source : sources) {
                fds.emplace_back(&source, -1);
                fds.emplace_back(&source, -1);
            }
            while (Clock::now() < until) {
                for (auto& [source, fd] : fds) {
                    if (fd >= 0 && answeredOrClosed(fd)) {
                        close(fd);
                        fd = -1;
                    }
                    if (fd < 0) {
                        fd = connectFrom(source->c_str(), true);
                        if (fd >= 0)
                            sendAll(fd, "GET /slow HTTP/1.1\r\nHost: x\r\n\r\n");
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            admin.Delete("/__admin/faults");
            for (const auto& [source, fd] : fds)
                close(fd);
        },
        readingSource(state, "127.23.0.1"));
}

// 150 connections from one address each pipelining six results pages of 100 into a 4 KB receive
// buffer and reading none, reconnecting when closed; the reading client at that address or another.
void SameAddressPipelinedFetch(benchmark::State& state)
{
    QJsonObject search = benchserver::defaultSearch();
    search.insert("per_page", 100);
    const std::string body = text(search);
    const std::string request = "POST /search/fetch HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
    runBeside(
        state, "same_address_pipelined_fetch",
        [&](Clock::time_point until) { neverReading(until, { "127.0.0.24" }, 150, request, 6); },
        state.range(0) == 0 ? "127.0.0.25" : "127.0.0.24");
}

BENCHMARK(SlowHeaders)->Name("slow_headers")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ManyHeaders)->Name("many_headers")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ChunkedUpload)->Name("chunked_upload")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SignIns)->Name("sign_ins")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(IdlePeer)->Name("idle_peer")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Pipelined)->Name("pipelined")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(GzipBareLf)->Name("gzip_bare_lf")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(StoppedShort)->Name("stopped_short")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(NeverReaders)->Name("never_readers")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SlowReaders)->Name("slow_readers")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Smuggling)->Name("smuggling")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ManyPeersUnread)->Name("many_peers_unread")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(TrickledBodies)->Name("trickled_bodies")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(HeldChecks)->Name("held_checks")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SameAddressNeverReaders)->Name("same_address_never_readers")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Each of these twice: the reading client at another address (0), then at the attackers' own (1).
BENCHMARK(ManyPeersLargeUnread)->Name("many_peers_large_unread")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(PushStreamsHeld)->Name("push_streams_held")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(PushRegistrationsFlood)->Name("push_registrations_flood")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SlowHandlers)->Name("slow_handlers")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SameAddressPipelinedFetch)->Name("same_address_pipelined_fetch")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int marketSize = benchserver::takeSeedSize(argc, argv, 2000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    loadclients::raiseDescriptorLimit();
    QTemporaryDir dir;
    QProcess server;
    // Each answer says where its time went on the server (the Server-Timing header).
    qputenv("VELTMOOR_SERVER_TIMING", "1");
    if (loadclients::startSeededServer(server, QDir(dir.path()), marketSize, g_host, g_port)) {
        g_serverPid = server.processId();
        g_listingIds = loadclients::visibleListingIds(g_host, g_port);
        httplib::Client admin(g_host, g_port);
        admin.set_default_headers({ { "X-Veltmoor-Admin-Key", benchserver::adminKey().toStdString() } });
        const auto flood = admin.Post("/__admin/users",
            text(QJsonObject { { "email", "flood@example.com" }, { "password", "password-for-load" } }),
            "application/json");
        const auto agent = admin.Post("/__admin/users",
            text(QJsonObject { { "email", "agent-of-load@example.com" }, { "password", "password-for-load" },
                { "role", "broker" } }),
            "application/json");
        const auto user = loadclients::createUsers(g_host, g_port, QStringLiteral("Normal"), 1, 0);
        if (agent && agent->status / 100 == 2)
            g_agentToken = jsonOf(agent->body).toObject().value("authentication_token").toString().toStdString();
        if (user) {
            g_userToken = user->front();
            // The reading client's own device, whose registration and stream the push attacks must leave.
            exchangeFrom("127.0.0.1", registration(g_userToken, "normal-phone"));
        }
        if (g_listingIds.empty() || !flood || flood->status / 100 != 2 || g_agentToken.empty() || g_userToken.empty())
            g_port = 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    loadclients::stopServer(server);
    return 0;
}
