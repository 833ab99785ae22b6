// The stand-in server's listing search over a seeded 20,000-listing market (`--seed-size N` for
// another size, e.g. 100000): one results page ("/search/fetch", JSON body) and the map's located
// results ("/search/fetchall", query string), for the app's default search and for a search with
// every criterion set. Requests go through the app's own transport as the app sends them (one network
// session with its connections kept open, the compression Qt offers, the JSON decoded), so what is
// measured is what the app waits for; pages also go the whole way through APIClient, and the located
// results only that way (read into the map's items as the results map asks for them). Apart: decoding
// a page, the record the app keeps of a successful answer, and the first page of a server started
// afresh on the stored market (its time to listen reported beside). The aggregates report the median.
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/CrashReporter.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using benchserver::columns;
using benchserver::defaultSearch;
using benchserver::queryOf;

QString g_rootURL;
QString g_databasePath;

std::optional<QJsonValue> send(platform::HttpMethod method, const QString& pathAndQuery, const QByteArray& body = {})
{
    return benchserver::send(g_rootURL, method, pathAndQuery, body);
}

using benchserver::pageBody;

QJsonObject fullSearch()
{
    return benchserver::everyCriterionSearch();
}

void runPage(benchmark::State& state, const QJsonObject& search)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const QByteArray body = pageBody(search);
    qsizetype listings = 0;
    for (auto _ : state) {
        const std::optional<QJsonValue> answer
            = send(platform::HttpMethod::Post, QStringLiteral("/search/fetch"), body);
        if (!answer) {
            state.SkipWithError("a search failed");
            return;
        }
        listings = answer->toArray().at(1).toArray().size();
    }
    state.counters["listings"] = double(listings);
}

void runLocated(benchmark::State& state, const QJsonObject& search)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    // As the results map asks: through APIClient, which reads the answer's text into the map's items.
    const QString query = queryOf(search);
    qsizetype located = 0;
    for (auto _ : state) {
        QEventLoop loop;
        std::shared_ptr<MapPropertyList> list;
        APIClient::sharedClient().requestListAllPropertiesForMap(query, [&](APIResponse<std::shared_ptr<MapPropertyList>> answer) {
            if (answer.isSuccess())
                list = answer.value();
            loop.quit();
        });
        loop.exec();
        if (!list || !list->locationItems) {
            state.SkipWithError("a search failed");
            return;
        }
        located = list->locationItems->size();
    }
    state.counters["located"] = double(located);
}

// A page the whole way the results screen asks for it: APIClient, its envelope, and what it notes of
// every answer.
void runPageThroughAPIClient(benchmark::State& state, const QJsonObject& search)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const QJsonObject parameters = QJsonDocument::fromJson(pageBody(search)).object();
    for (auto _ : state) {
        QEventLoop loop;
        bool failed = false;
        APIClient::fetchListings(
            parameters, [&](const QJsonArray&) { loop.quit(); },
            [&](const platform::Error&) {
                failed = true;
                loop.quit();
            });
        loop.exec();
        if (failed) {
            state.SkipWithError("a search failed");
            return;
        }
    }
}

void BM_SearchPageDefaultThroughAPIClient(benchmark::State& state)
{
    runPageThroughAPIClient(state, defaultSearch());
}
void BM_SearchPageEveryCriterionThroughAPIClient(benchmark::State& state)
{
    runPageThroughAPIClient(state, fullSearch());
}

// Decoding the default page as the transport does for the app.
void BM_SearchPageDefaultDecoding(benchmark::State& state)
{
    const QByteArray bytes = g_rootURL.isEmpty()
        ? QByteArray()
        : benchserver::answerBytes(g_rootURL, platform::HttpMethod::Post, QStringLiteral("/search/fetch"), pageBody(defaultSearch()));
    if (bytes.isEmpty()) {
        state.SkipWithError("no page came");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::decodeJsonAnswer(bytes));
    state.counters["bytes"] = double(bytes.size());
}

// What the app records of a successful answer: one line naming the request, its status, size and time.
void BM_SuccessfulAnswerRecord(benchmark::State& state)
{
    const QString url = g_rootURL + QStringLiteral("/search/fetch?search_token=6f1c2a&major_version=1&minor_version=0");
    for (auto _ : state)
        platform::services::CrashReporter::shared().leaveBreadcrumb(
            QStringLiteral("Receiving SUCCESSFUL server response from request url %1, response: %2")
                .arg(url, QStringLiteral("POST 200, 412345 bytes in 4 ms")));
}

// A server started afresh on the stored market, as after a restart: the wait for its first results
// page (its time from start to listening is reported beside).
void BM_FirstPageAfterRestart(benchmark::State& state)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const QByteArray body = pageBody(defaultSearch());
    double listening = 0;
    for (auto _ : state) {
        QProcess restarted;
        const auto started = std::chrono::steady_clock::now();
        const auto root = benchserver::start(restarted, g_databasePath, {}, 600000);
        if (!root) {
            state.SkipWithError("the restarted server did not start");
            return;
        }
        listening = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        const auto asked = std::chrono::steady_clock::now();
        const auto answer = benchserver::send(*root, platform::HttpMethod::Post, QStringLiteral("/search/fetch"), body);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
        restarted.terminate();
        restarted.waitForFinished(2000);
        if (!answer) {
            state.SkipWithError("the first search failed");
            return;
        }
    }
    state.counters["start_to_listening_ms"] = listening;
}

void BM_SearchPageDefault(benchmark::State& state)
{
    runPage(state, defaultSearch());
}
void BM_SearchPageEveryCriterion(benchmark::State& state)
{
    runPage(state, fullSearch());
}
void BM_SearchLocatedDefault(benchmark::State& state)
{
    runLocated(state, defaultSearch());
}
void BM_SearchLocatedEveryCriterion(benchmark::State& state)
{
    runLocated(state, fullSearch());
}

BENCHMARK(BM_SearchPageDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchPageEveryCriterion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchPageDefaultThroughAPIClient)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchPageEveryCriterionThroughAPIClient)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchPageDefaultDecoding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SuccessfulAnswerRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstPageAfterRestart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchLocatedDefault)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchLocatedEveryCriterion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return benchserver::runWithSeededServer(argc, argv, 20000, [](const benchserver::SeededServer& server) {
        g_rootURL = server.rootURL;
        g_databasePath = server.databasePath;
        send(platform::HttpMethod::Post, QStringLiteral("/search/fetch"), "{}");
    });
}
