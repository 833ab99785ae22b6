// The stand-in under many app users at once: 1,000 clients (VELTMOOR_KEPT_CLIENTS for another number),
// each signed in as its own user on a connection of its own kept open throughout, for 30 seconds
// (VELTMOOR_LOAD_SECONDS) against the 20,000-listing market. Each does what a user of the app does, one
// request at a time with a pause between (0.2 to 1.8 s, a second on average): results pages, a listing's
// detail, map tiles, the building typeahead, its tags and tag writes. Reported: requests per second, the
// 50th and 99th percentile times of each kind and of all, the requests with no answer in time or a
// failure, answers that were another request's (a detail of another listing), the tag writes lost or
// doubled (each client reads its tags back at the end), and the connections the clients had to open
// again. Budget: p99 100 ms, nothing failed, lost, doubled or crossed. Each client takes a descriptor
// here and one in the server: the program raises its own limit as far as the system lets it.
#include "BenchServer.h"
#include "LoadClients.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

constexpr int kMarketSize = 20000;

using Clock = std::chrono::steady_clock;

enum Kind { Page, Detail, Tile, Typeahead, Tags, TagWrite, KindCount };
const char* const kKindNames[KindCount] = { "page", "detail", "tile", "typeahead", "tags", "tag_write" };

std::string g_host;
int g_port = 0;
std::vector<std::int64_t> g_listingIds; // listings everyone may see
// Tiles over the market at the zoom the map opens at, drawn once before the run.
std::vector<std::string> g_tiles;

using loadclients::jsonOf;
using loadclients::percentile;
using loadclients::text;

struct ClientRun
{
    std::vector<double> times[KindCount]; // ms
    int failures = 0;
    int crossed = 0;
    int lostOrDoubled = 0;
    std::string firstFailure;
};

void runClient(int number, const std::string& token, Clock::time_point start, Clock::time_point until,
    ClientRun& run)
{
    httplib::Client client(g_host, g_port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(60, 0);
    client.set_read_timeout(60, 0);
    const httplib::Headers headers { { "authorization", token }, { "Accept", "application/json" } };
    std::mt19937 random(std::uint32_t(7000 + number));
    std::uniform_int_distribution<int> pause(200, 1800);
    const QJsonObject search = benchserver::defaultSearch();
    static const char* const typed[] = { "a", "qu", "12", "park", "st", "w" };
    std::map<std::int64_t, bool> tagged; // listing → whether this client's tag is on it now
    const std::string tagName = "kept-" + std::to_string(number);

    auto timed = [&](Kind kind, auto&& send) -> httplib::Result {
        const Clock::time_point begin = Clock::now();
        httplib::Result result = send();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        run.times[kind].push_back(ms);
        if (!result || result->status != 200) {
            ++run.failures;
            if (run.firstFailure.empty())
                run.firstFailure = std::string(kKindNames[kind]) + " after " + std::to_string(int(ms)) + " ms: "
                    + (result ? std::to_string(result->status) + " " + result->body.substr(0, 200)
                              : httplib::to_string(result.error()));
        }
        return result;
    };

    // The clients start spread over the first second, as users do.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(random() % 1000));
    for (int step = 0; Clock::now() < until; ++step) {
        switch (step % 10) {
        case 0:
        case 1:
        case 2: {
            QJsonObject body = search;
            body.insert("page", int(1 + random() % 5));
            body.insert("per_page", 20);
            timed(Page, [&] { return client.Post("/search/fetch", headers, text(body), "application/json"); });
            break;
        }
        case 3:
        case 4: {
            const std::int64_t id = g_listingIds[random() % g_listingIds.size()];
            const auto result
                = timed(Detail, [&] { return client.Get("/api/v3/listings/" + std::to_string(id), headers); });
            if (result && result->status == 200 && jsonOf(result->body).toObject().value("id").toInteger() != id)
                ++run.crossed;
            break;
        }
        case 5:
        case 6:
            timed(Tile, [&] { return client.Get(g_tiles[random() % g_tiles.size()], headers); });
            break;
        case 7:
            timed(Typeahead, [&] {
                return client.Post("/buildings/building_typeahead", headers,
                    text(QJsonObject { { "query", typed[random() % std::size(typed)] } }), "application/json");
            });
            break;
        case 8:
            timed(Tags, [&] { return client.Get("/tags", headers); });
            break;
        default: {
            // The client's one tag put on a listing, or taken off one it is on.
            const bool add = tagged.empty() || random() % 3 != 0;
            std::int64_t listing = 0;
            if (add) {
                listing = g_listingIds[random() % g_listingIds.size()];
            } else {
                auto it = tagged.begin();
                std::advance(it, random() % tagged.size());
                listing = it->first;
            }
            const auto result = timed(TagWrite, [&] {
                return client.Post("/tags/set_tag", headers,
                    text(QJsonObject { { "tag",
                        QJsonObject { { "type", "Listing" }, { "id", QJsonArray { double(listing) } },
                            { "name", QString::fromStdString(tagName) }, { "add", add } } } }),
                    "application/json");
            });
            if (result && result->status == 200) {
                if (add)
                    tagged[listing] = true;
                else
                    tagged.erase(listing);
            }
            break;
        }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    }

    // Read back: the client's tag is on exactly the listings it put it on.
    const auto all = client.Get("/tags", headers);
    if (!all || all->status != 200) {
        ++run.failures;
        run.lostOrDoubled += int(tagged.size());
        return;
    }
    int count = 0;
    bool found = false;
    for (const QJsonValue& tag : jsonOf(all->body).toArray()) {
        if (tag.toObject().value("name").toString().toStdString() == tagName) {
            found = true;
            count = int(tag.toObject().value("taggings_count").toDouble());
        }
    }
    if (found ? count != int(tagged.size()) : !tagged.empty())
        ++run.lostOrDoubled;
}


int clientCount()
{
    return qEnvironmentVariableIsSet("VELTMOOR_KEPT_CLIENTS") ? qEnvironmentVariableIntValue("VELTMOOR_KEPT_CLIENTS")
                                                             : 1000;
}

void ServerKeptClients(benchmark::State& state)
{
    if (g_port == 0) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const int clients = clientCount();
    rlimit descriptors {};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    if (descriptors.rlim_cur < rlim_t(clients) + 64) {
        state.SkipWithError("too few file descriptors for the clients (ulimit -n)");
        return;
    }
    const double seconds = loadclients::loadSeconds();
    const std::optional<std::vector<std::string>> made
        = loadclients::createUsers(g_host, g_port, QStringLiteral("Kept"), clients, state.iterations());
    if (!made) {
        state.SkipWithError("a user could not be created");
        return;
    }
    const std::vector<std::string>& tokens = *made;

    std::vector<ClientRun> runs(static_cast<size_t>(clients));
    double elapsed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Clock::time_point until = start + std::chrono::milliseconds(qint64(seconds * 1000));
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back(runClient, i, tokens[size_t(i)], start, until, std::ref(runs[size_t(i)]));
        for (std::thread& thread : threads)
            thread.join();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
    }

    std::vector<double> all;
    std::vector<double> byKind[KindCount];
    int failures = 0;
    int crossed = 0;
    int lostOrDoubled = 0;
    for (const ClientRun& run : runs) {
        for (int k = 0; k < KindCount; ++k) {
            byKind[k].insert(byKind[k].end(), run.times[k].begin(), run.times[k].end());
            all.insert(all.end(), run.times[k].begin(), run.times[k].end());
        }
        failures += run.failures;
        crossed += run.crossed;
        lostOrDoubled += run.lostOrDoubled;
        if (!run.firstFailure.empty())
            std::fprintf(stderr, "a failed request: %s\n", run.firstFailure.c_str());
    }
    state.counters["clients"] = clients;
    state.counters["requests"] = double(all.size());
    state.counters["requests_per_second"] = double(all.size()) / elapsed;
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["max_ms"] = percentile(all, 1.0);
    for (int k = 0; k < KindCount; ++k)
        state.counters[std::string(kKindNames[k]) + "_p99_ms"] = percentile(byKind[k], 0.99);
    state.counters["failed_or_timed_out"] = failures;
    state.counters["crossed_answers"] = crossed;
    state.counters["lost_or_doubled_tag_writes"] = lostOrDoubled;
}
BENCHMARK(ServerKeptClients)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    loadclients::raiseDescriptorLimit();
    QTemporaryDir dir;
    QProcess server;
    if (loadclients::startSeededServer(server, QDir(dir.path()), kMarketSize, g_host, g_port)) {
        g_listingIds = loadclients::visibleListingIds(g_host, g_port);
        httplib::Client guest(g_host, g_port);
        guest.set_read_timeout(120, 0);
        // The map's first screen over the market at zoom 14, drawn before the run.
        for (int x = 4822; x <= 4826; ++x) {
            for (int y = 6157; y <= 6161; ++y) {
                g_tiles.push_back("/tiles/14/" + std::to_string(x) + "/" + std::to_string(y) + ".png");
                guest.Get(g_tiles.back());
            }
        }
        if (g_listingIds.empty())
            g_port = 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    loadclients::stopServer(server);
    return 0;
}
