// The list behind one chart piece: the stand-in's answer to a detail query ("/report/details") that
// matches several thousand listings of a seeded 20,000-listing market (`--seed-size N` for another
// size), page 1 of 1000 hits sorted by price, sent and read the whole way through the app's call into
// its ChartDetailList. Budget: 50 ms (release build). The aggregates report the median; the counters
// say how many listings matched and how many hits the page held.
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/Network/APIClient.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

QString g_rootURL;

// A piece of a price chart: the active and in-contract sales of the usual types above a price, as the
// chart's bucket writes it, with the order the detail list asks for.
QJsonObject pieceQuery()
{
    return QJsonObject { { "index", "listings" }, { "title", "Sales over $500K" },
        { "additional_filters",
            QJsonObject { { "and",
                QJsonArray { QJsonObject { { "terms", QJsonObject { { "status_code", QJsonArray { 100, 200 } } } } },
                    QJsonObject { { "range", QJsonObject { { "listing_price", QJsonObject { { "gte", 500000 } } } } } } } } } } };
}

const QJsonArray kByPrice { QJsonObject { { "listing_price", QJsonObject { { "order", "desc" } } } } };

std::optional<ChartDetailList> fetchPage()
{
    QEventLoop loop;
    std::optional<ChartDetailList> page;
    APIClient::sharedClient().requestFetchDetailedPropertyListForChart(
        pieceQuery(), kByPrice, 1, [&](APIResponse<ChartDetailList> result) {
            if (result.isSuccess())
                page = result.value();
            loop.quit();
        });
    loop.exec();
    return page;
}

void BM_ReportDetails(benchmark::State& state)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    std::optional<ChartDetailList> last;
    for (auto _ : state) {
        last = fetchPage();
        if (!last) {
            state.SkipWithError("the detail query failed");
            return;
        }
        benchmark::DoNotOptimize(last->hits.size());
    }
    state.counters["matched"] = double(last->total);
    state.counters["hits"] = double(last->hits.size());
}
BENCHMARK(BM_ReportDetails)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return benchserver::runWithSeededServer(argc, argv, 20000, [](const benchserver::SeededServer& server) {
        g_rootURL = server.rootURL;
        fetchPage();
    });
}
