// The stand-in answering a page of listings named by 20,000 ids (a whole market's worth, as the map's
// cluster of everything sends them), as a guest: the time of one answer, and how far the server's
// resident set grows over an idle one's, one request at a time and four at once. Budget: 100 ms an
// answer and 20 MB of growth. Also the same list twice over (any list up to the bound is served the
// same way), a list past the bound and a 19 MB one (refused).
#include "BenchServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_host;
int g_port = 0;
qint64 g_serverPid = 0;
double g_idleRssMb = 0;

// The server's resident set, in MB.
double serverRssMb()
{
    QFile status(QStringLiteral("/proc/%1/status").arg(g_serverPid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The app's request for a page of 20 of `count` listings named by id, newest first.
std::string bodyFor(int count)
{
    std::string ids;
    ids.reserve(size_t(count) * 7);
    for (int id = 1; id <= count; ++id)
        ids += (id == 1 ? "" : ",") + std::to_string(id);
    return R"({"index":"listings","_source":["open_houses","history"],"query":{"filtered":{"filter":{"terms":{"id":[)"
        + ids
        + R"(]}}}},"sort":{"list_date":"desc"},"from":0,"fields":["id","listing_price","address","num_bedrooms"],"size":20})";
}

void run(benchmark::State& state, int count, int atOnce, int expectedStatus)
{
    if (g_port == 0) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const std::string body = bodyFor(count);
    double peak = 0;
    int failures = 0;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        for (int i = 0; i < atOnce; ++i) {
            clients.emplace_back([&] {
                httplib::Client client(g_host, g_port);
                client.set_read_timeout(120, 0);
                const auto answer = client.Post("/report/search", body, "application/json");
                // A list past the bound may be refused before the client has written all of it: the
                // server answers 413 and closes, and the client's write fails before it reads the answer.
                const bool refusedMidBody = expectedStatus == 413 && answer.error() == httplib::Error::Write;
                if (!refusedMidBody && (!answer || answer->status != expectedStatus))
                    ++failures;
            });
        }
        for (std::thread& client : clients)
            client.join();
        peak = std::max(peak, serverRssMb());
    }
    state.counters["body_kb"] = double(body.size()) / 1024.0;
    state.counters["idle_rss_mb"] = g_idleRssMb;
    state.counters["rss_growth_mb"] = peak - g_idleRssMb;
    state.counters["failed"] = failures;
}

void ReportSearch20000Ids(benchmark::State& state) { run(state, 20000, 1, 200); }
void ReportSearch20000IdsFourAtOnce(benchmark::State& state) { run(state, 20000, 4, 200); }
void ReportSearch40000Ids(benchmark::State& state) { run(state, 40000, 1, 200); }
void ReportSearchPastTheBound(benchmark::State& state) { run(state, 60000, 1, 413); }
// Some 19 MB of ids: refused, and not kept while it is read.
void ReportSearch19MegabyteList(benchmark::State& state) { run(state, 2700000, 1, 413); }

BENCHMARK(ReportSearch20000Ids)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(ReportSearch20000IdsFourAtOnce)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReportSearch40000Ids)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReportSearchPastTheBound)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReportSearch19MegabyteList)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int marketSize = benchserver::takeSeedSize(argc, argv, 20000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    QProcess server;
    // Seeded, then started again over the seeded market: what an idle server holds is then the market
    // and its lookups, not what seeding left behind.
    std::optional<QString> root = benchserver::startSeeded(server, QDir(dir.path()), marketSize);
    if (root) {
        server.terminate();
        server.waitForFinished(10000);
        root = benchserver::start(server, QDir(dir.path()).filePath(QStringLiteral("market.sqlite")), {}, 600000);
    }
    if (root) {
        const QUrl url(*root);
        g_host = url.host().toStdString();
        g_port = url.port();
        g_serverPid = server.processId();
        // A first page asked, as a client would before: the idle server has its caches filled.
        httplib::Client guest(g_host, g_port);
        guest.Post("/report/search", bodyFor(20), "application/json");
        g_idleRssMb = serverRssMb();
    } else {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(benchserver::serverBinary()));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    if (!server.waitForFinished(2000))
        server.kill();
    return 0;
}
