// The stand-in under load: 50 clients at once, each signed in as its own user, for 30 seconds
// against the 20,000-listing market, mixing results pages, the map's located results, building
// typeahead and tag writes (a name put on a listing, taken off, a tag renamed). Reported: requests
// per second, the 50th and 99th percentile times of each kind and of all, the failed requests, and
// the tag writes lost or doubled (at the end every client reads its own tags back and compares them
// with what it wrote). VELTMOOR_LOAD_SECONDS shortens the run for a trial.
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

using benchserver::columns;
using benchserver::defaultSearch;
using benchserver::queryOf;

constexpr int kClients = 50;
constexpr int kMarketSize = 20000;

using Clock = std::chrono::steady_clock;

enum Kind { Page, Located, Typeahead, TagWrite, KindCount };
const char* const kKindNames[KindCount] = { "page", "located", "typeahead", "tag_write" };

std::string g_host;
int g_port = 0;
std::vector<std::int64_t> g_listingIds; // listings everyone may see

using loadclients::jsonOf;
using loadclients::percentile;
using loadclients::text;

// One client's run and what it saw.
struct ClientRun
{
    std::vector<double> times[KindCount]; // ms
    int failures = 0;
    int lostOrDoubled = 0;
    std::string firstFailure;
};

void runClient(int number, const std::string& token, Clock::time_point until, ClientRun& run)
{
    httplib::Client client(g_host, g_port);
    client.set_keep_alive(true);
    // As the app's network access sends: a body written apart from its headers goes out at once,
    // rather than after the server's delayed acknowledgement of the headers (some 40 ms a POST).
    client.set_tcp_nodelay(true);
    client.set_read_timeout(30, 0);
    const httplib::Headers headers { { "authorization", token }, { "Accept", "application/json" } };
    std::mt19937 random(std::uint32_t(1000 + number));
    const QJsonObject search = defaultSearch();
    const std::string located = "/search/fetchall?" + queryOf(search).toStdString();
    static const char* const typed[] = { "a", "qu", "12", "park", "st", "w" };

    // What this client has written: tag name → its listings, and the tag ids by name.
    std::map<std::string, std::set<std::int64_t>> tags;
    std::map<std::string, std::int64_t> tagIds;
    int renames = 0;

    int step = 0;
    auto timed = [&](Kind kind, auto&& send) -> httplib::Result {
        const Clock::time_point start = Clock::now();
        httplib::Result result = send();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.times[kind].push_back(ms);
        if (!result || result->status != 200) {
            ++run.failures;
            if (run.firstFailure.empty())
                run.firstFailure = std::string(kKindNames[kind]) + " after " + std::to_string(int(ms)) + " ms, request "
                    + std::to_string(step + 1) + ": "
                    + (result ? std::to_string(result->status) + " " + result->body.substr(0, 200)
                              : httplib::to_string(result.error()));
        }
        return result;
    };

    for (; Clock::now() < until; ++step) {
        switch (step % 10) {
        case 0:
        case 1:
        case 2:
        case 3: {
            QJsonObject body = search;
            body.insert("page", int(1 + random() % 5));
            body.insert("per_page", 20);
            timed(Page, [&] { return client.Post("/search/fetch", headers, text(body), "application/json"); });
            break;
        }
        case 4:
        case 5:
            timed(Located, [&] { return client.Get(located, headers); });
            break;
        case 6:
            timed(Typeahead, [&] {
                return client.Post("/buildings/building_typeahead", headers,
                    text(QJsonObject { { "query", typed[random() % std::size(typed)] } }), "application/json");
            });
            break;
        default: {
            // A write: a name on a listing, a name off one, or a tag renamed.
            const int action = int(random() % 3);
            if (action == 2 && !tagIds.empty()) {
                auto it = tagIds.begin();
                std::advance(it, random() % tagIds.size());
                const std::string newName = "renamed-" + std::to_string(number) + "-" + std::to_string(++renames);
                const auto result = timed(TagWrite, [&] {
                    return client.Patch("/tags/" + std::to_string(it->second), headers,
                        text(QJsonObject { { "name", QString::fromStdString(newName) } }), "application/json");
                });
                if (result && result->status == 200) {
                    tags[newName] = std::move(tags[it->first]);
                    tags.erase(it->first);
                    tagIds[newName] = it->second;
                    tagIds.erase(it);
                }
                break;
            }
            const bool add = action != 1 || tags.empty();
            std::string name;
            std::int64_t listing = 0;
            if (add) {
                name = tags.size() < 4 || random() % 2
                    ? "tag-" + std::to_string(number) + "-" + std::to_string(random() % 6)
                    : std::next(tags.begin(), long(random() % tags.size()))->first;
                listing = g_listingIds[random() % g_listingIds.size()];
            } else {
                const auto it = std::next(tags.begin(), long(random() % tags.size()));
                name = it->first;
                if (it->second.empty())
                    break;
                listing = *std::next(it->second.begin(), long(random() % it->second.size()));
            }
            const auto result = timed(TagWrite, [&] {
                return client.Post("/tags/set_tag", headers,
                    text(QJsonObject { { "tag",
                        QJsonObject { { "type", "Listing" }, { "id", QJsonArray { double(listing) } },
                            { "name", QString::fromStdString(name) }, { "add", add } } } }),
                    "application/json");
            });
            if (result && result->status == 200) {
                if (add) {
                    tags[name].insert(listing);
                    tagIds[name] = std::int64_t(jsonOf(result->body).toObject().value("tag_id").toDouble());
                } else {
                    tags[name].erase(listing);
                }
            }
            break;
        }
        }
    }

    // Reading back: the client's tags are exactly the names it wrote, each on exactly its listings.
    const auto all = client.Get("/tags", headers);
    if (!all || all->status != 200) {
        ++run.failures;
        run.lostOrDoubled += int(tags.size());
        return;
    }
    std::map<std::string, int> counted;
    for (const QJsonValue& tag : jsonOf(all->body).toArray())
        counted[tag.toObject().value("name").toString().toStdString()]
            += int(tag.toObject().value("taggings_count").toDouble()) + 1000;
    for (const auto& [name, listings] : tags) {
        const auto found = counted.find(name);
        if (found == counted.end() || found->second != int(listings.size()) + 1000)
            ++run.lostOrDoubled;
        if (found != counted.end())
            counted.erase(found);
    }
    run.lostOrDoubled += int(counted.size());
    std::set<std::int64_t> touched;
    for (const auto& [name, listings] : tags)
        touched.insert(listings.begin(), listings.end());
    for (const std::int64_t listing : touched) {
        const auto onIt
            = client.Get("/api/v2/tags/tags_for_id?type=Listing&taggable_id=" + std::to_string(listing), headers);
        if (!onIt || onIt->status != 200) {
            ++run.failures;
            continue;
        }
        std::set<std::string> names;
        for (const QJsonValue& tag : jsonOf(onIt->body).toArray())
            names.insert(tag.toObject().value("name").toString().toStdString());
        std::set<std::string> wanted;
        for (const auto& [name, listings] : tags) {
            if (listings.count(listing))
                wanted.insert(name);
        }
        if (names != wanted)
            ++run.lostOrDoubled;
    }
}


void ServerLoad(benchmark::State& state)
{
    if (g_port == 0) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const double seconds = loadclients::loadSeconds();
    const std::optional<std::vector<std::string>> made
        = loadclients::createUsers(g_host, g_port, QStringLiteral("Load"), kClients, state.iterations());
    if (!made) {
        state.SkipWithError("a user could not be created");
        return;
    }
    const std::vector<std::string>& tokens = *made;

    std::vector<ClientRun> runs(kClients);
    double elapsed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const Clock::time_point until = start + std::chrono::milliseconds(qint64(seconds * 1000));
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back(runClient, i, tokens[size_t(i)], until, std::ref(runs[size_t(i)]));
        for (std::thread& client : clients)
            client.join();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
    }

    std::vector<double> all;
    std::vector<double> byKind[KindCount];
    int failures = 0;
    int lostOrDoubled = 0;
    for (const ClientRun& run : runs) {
        for (int k = 0; k < KindCount; ++k) {
            byKind[k].insert(byKind[k].end(), run.times[k].begin(), run.times[k].end());
            all.insert(all.end(), run.times[k].begin(), run.times[k].end());
        }
        failures += run.failures;
        lostOrDoubled += run.lostOrDoubled;
        if (!run.firstFailure.empty())
            std::fprintf(stderr, "a failed request: %s\n", run.firstFailure.c_str());
    }
    state.counters["requests_per_second"] = double(all.size()) / elapsed;
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    for (int k = 0; k < KindCount; ++k) {
        state.counters[std::string(kKindNames[k]) + "_p50_ms"] = percentile(byKind[k], 0.50);
        state.counters[std::string(kKindNames[k]) + "_p99_ms"] = percentile(byKind[k], 0.99);
    }
    state.counters["failed"] = failures;
    state.counters["lost_or_doubled_tag_writes"] = lostOrDoubled;
}
BENCHMARK(ServerLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    QProcess server;
    if (const auto root = benchserver::startSeeded(server, QDir(dir.path()), kMarketSize)) {
        const QUrl url(*root);
        g_host = url.host().toStdString();
        g_port = url.port();
        httplib::Client guest(g_host, g_port);
        if (const auto ids = guest.Get("/search/fetchids?status_code=100,200")) {
            for (const QJsonValue& id : jsonOf(ids->body).toArray())
                g_listingIds.push_back(id.toInteger());
        }
        if (g_listingIds.empty())
            g_port = 0;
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
