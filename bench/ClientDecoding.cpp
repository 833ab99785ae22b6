// The app's own shares of a results page over the stand-in's 20,000-listing market (`--seed-size N` for
// another size), each apart, for the default search and for the search with every criterion set:
// - decoding: the answer's bytes, as the stand-in sends them, read as JSON the way the transport does
//   (budget 1 ms);
// - the envelope: the decoded answer through APIClient's reading of answers, to the list the caller gets;
// - reading: that list read into the page's listings, as the results list does;
// - the record: what the app notes of a successful answer (the address made loggable, one line with the
//   method, status, size and time into the event log; budget 0.1 ms).
// The answers are fetched once before the benchmarks; nothing here waits for the network.
#include "BenchServer.h"

#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "Veltmoor/Search/SearchResults.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/CrashReporter.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

QString g_rootURL;
QByteArray g_defaultPage;
QByteArray g_everyCriterionPage;

// The bytes of the first results page for `search`, undecoded; empty when no answer came.
QByteArray pageBytes(const QJsonObject& search)
{
    return benchserver::answerBytes(
        g_rootURL, platform::HttpMethod::Post, QStringLiteral("/search/fetch"), benchserver::pageBody(search));
}

bool havePage(benchmark::State& state, const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        return true;
    state.SkipWithError("no page came from the stand-in");
    return false;
}

void runDecoding(benchmark::State& state, const QByteArray& bytes)
{
    if (!havePage(state, bytes))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::decodeJsonAnswer(bytes));
    state.counters["bytes"] = double(bytes.size());
}

void runEnvelope(benchmark::State& state, const QByteArray& bytes)
{
    if (!havePage(state, bytes))
        return;
    const QJsonValue answer = platform::decodeJsonAnswer(bytes).value_or(QJsonValue());
    qsizetype size = 0;
    APIClient::ResponseClosures closures;
    closures.arrayClosure = [&](const QJsonArray& list) { size = list.size(); };
    for (auto _ : state)
        APIClient::parseResponse(answer, 200, closures);
    state.counters["entries"] = double(size);
}

void runReading(benchmark::State& state, const QByteArray& bytes)
{
    if (!havePage(state, bytes))
        return;
    const QJsonArray answer = platform::decodeJsonAnswer(bytes).value_or(QJsonValue()).toArray();
    qsizetype listings = 0;
    for (auto _ : state) {
        const std::optional<SearchResults> results = SearchResults::fromAnswer(answer);
        if (!results) {
            state.SkipWithError("the page did not read");
            return;
        }
        listings = results->properties.size();
        benchmark::DoNotOptimize(results);
    }
    state.counters["listings"] = double(listings);
}

void DefaultPageDecoding(benchmark::State& state)
{
    runDecoding(state, g_defaultPage);
}
void EveryCriterionPageDecoding(benchmark::State& state)
{
    runDecoding(state, g_everyCriterionPage);
}
void DefaultPageEnvelope(benchmark::State& state)
{
    runEnvelope(state, g_defaultPage);
}
void EveryCriterionPageEnvelope(benchmark::State& state)
{
    runEnvelope(state, g_everyCriterionPage);
}
void DefaultPageReading(benchmark::State& state)
{
    runReading(state, g_defaultPage);
}
void EveryCriterionPageReading(benchmark::State& state)
{
    runReading(state, g_everyCriterionPage);
}

// The record of one successful page: the address as the log may show it, then the line.
void SuccessfulPageRecord(benchmark::State& state)
{
    const QString url = g_rootURL
        + QStringLiteral("/search/fetch?search_token=6f1c2a90-3b7e-4f0c-9d1a-5e2b8c7d4f10&major_version=1&minor_version=0"
                         "&maintenance_version=0");
    const qsizetype size = g_defaultPage.size();
    for (auto _ : state) {
        const QString logURL = NetworkAPI::loggableURL(url);
        platform::services::CrashReporter::shared().leaveBreadcrumb(
            QStringLiteral("Receiving SUCCESSFUL server response from request url %1, response: %2")
                .arg(logURL, QStringLiteral("POST %1, %2 bytes in %3 ms").arg(200).arg(size).arg(4)));
    }
}

BENCHMARK(DefaultPageDecoding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EveryCriterionPageDecoding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DefaultPageEnvelope)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EveryCriterionPageEnvelope)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DefaultPageReading)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EveryCriterionPageReading)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SuccessfulPageRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return benchserver::runWithSeededServer(argc, argv, 20000, [](const benchserver::SeededServer& server) {
        g_rootURL = server.rootURL;
        g_defaultPage = pageBytes(benchserver::defaultSearch());
        g_everyCriterionPage = pageBytes(benchserver::everyCriterionSearch());
    });
}
