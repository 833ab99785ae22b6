// The list behind one chart piece: the stand-in's answer to a detail query ("/report/details") that
// matches several thousand listings of a seeded 20,000-listing market (`--seed-size N` for another
// size), page 1 of 1000 hits sorted by price, sent and read the whole way through the app's call into
// its ChartDetailList. Budget: 50 ms (release build). The aggregates report the median; the counters
// say how many listings matched and how many hits the page held.
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/Network/APIClient.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

int g_marketSize = 20000;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_marketSize = benchserver::takeSeedSize(argc, argv, g_marketSize);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    DebugManager::setEnabled(false);

    QProcess server;
    const auto root = benchserver::start(
        server, dir.filePath(QStringLiteral("bench.sqlite")), { "--seed", "--seed-size", QString::number(g_marketSize) }, 1800000);
    if (!root) {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(benchserver::serverBinary()));
    } else {
        g_rootURL = *root;
        APIClient::setRootURL(g_rootURL);
        // Connections opened and the market read: the first request is not what is measured.
        fetchPage();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    server.terminate();
    if (!server.waitForFinished(1000))
        server.kill();
    return 0;
}
