// The stand-in's chart answers over a seeded 20,000-listing market (`--seed-size N` for another size),
// after one warm-up search: "/api/report/fetch" for one template of each cell type over the default
// search, the two charts of a listing's and of a building's screen, six charts asked at once, and the
// catalogue. Each request goes through the app's transport and is decoded. Budgets (release build): 50 ms
// a chart, 150 ms for the six at once, 2 ms for the catalogue. The aggregates report the median.
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

int g_marketSize = 20000;
QString g_rootURL;
QJsonArray g_catalogue;

const QJsonObject kDefaultState { { "search_params", QJsonObject {} }, { "is_saved", "false" } };

QJsonObject templateBody(qint64 id)
{
    for (const QJsonValue& entry : g_catalogue) {
        if (entry.toObject().value("id").toInteger() == id) {
            QJsonObject body = entry.toObject();
            body.remove("id");
            body.insert("state", kDefaultState);
            return body;
        }
    }
    return {};
}

QByteArray bytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QJsonValue> post(const QString& path, const QJsonObject& body)
{
    return benchserver::send(g_rootURL, platform::HttpMethod::Post, path, bytes(body));
}

// One template of each shape the app draws.
const std::map<int, const char*> kTemplates {
    { 1, "two-piece pie" },
    { 4, "multiple pie" },
    { 7, "bar" },
    { 11, "location bars" },
    { 12, "median" },
    { 14, "premium" },
    { 22, "stacked bar" },
    { 28, "trend line" },
};

void BM_ChartFetch(benchmark::State& state)
{
    const QJsonObject body = templateBody(state.range(0));
    if (g_rootURL.isEmpty() || body.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    for (auto _ : state) {
        const auto answer = post(QStringLiteral("/api/report/fetch"), body);
        if (!answer) {
            state.SkipWithError("the chart request failed");
            return;
        }
        benchmark::DoNotOptimize(answer->isArray());
    }
    state.SetLabel(kTemplates.at(int(state.range(0))));
}
BENCHMARK(BM_ChartFetch)
    ->Arg(1)
    ->Arg(4)
    ->Arg(7)
    ->Arg(11)
    ->Arg(12)
    ->Arg(14)
    ->Arg(22)
    ->Arg(28)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A listing and a building of the market with charts (range: 0 listing, 1 building; the second
// argument the chart's index).
QString g_listingId = QStringLiteral("30");
QString g_buildingId = QStringLiteral("3");

void BM_ScreenChart(benchmark::State& state)
{
    const bool building = state.range(0) == 1;
    const QJsonObject body { { "property_id", building ? g_buildingId : g_listingId }, { "index", int(state.range(1)) } };
    const QString path = building ? QStringLiteral("/report/building_graph") : QStringLiteral("/report/listing_graph");
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    for (auto _ : state) {
        const auto answer = post(path, body);
        if (!answer) {
            state.SkipWithError("the chart request failed");
            return;
        }
        benchmark::DoNotOptimize(answer->isObject());
    }
    state.SetLabel(building ? "building" : "listing");
}
BENCHMARK(BM_ScreenChart)
    ->Args({ 0, 0 })
    ->Args({ 0, 1 })
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Six charts of a report asked at once, as a report's screen asks for its tiles.
void BM_SixChartsAtOnce(benchmark::State& state)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const std::vector<qint64> ids { 1, 4, 7, 12, 22, 28 };
    for (auto _ : state) {
        QEventLoop loop;
        int outstanding = int(ids.size());
        bool failed = false;
        for (const qint64 id : ids) {
            platform::HttpRequest request;
            request.method = platform::HttpMethod::Post;
            request.url = QUrl(g_rootURL + QStringLiteral("/api/report/fetch"));
            request.headers = { { "Accept", "application/json" }, { "Content-Type", "application/json" } };
            request.body = bytes(templateBody(id));
            request.responseMode = platform::HttpRequest::ResponseMode::Json;
            platform::HttpTransport::shared().send(std::move(request), [&](const platform::HttpResponse& response) {
                failed = failed || !response.succeeded() || response.statusCode != 200;
                if (--outstanding == 0)
                    loop.quit();
            });
        }
        loop.exec();
        if (failed) {
            state.SkipWithError("a chart request failed");
            return;
        }
    }
}
BENCHMARK(BM_SixChartsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Catalogue(benchmark::State& state)
{
    if (g_rootURL.isEmpty()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    for (auto _ : state) {
        const auto answer = benchserver::send(g_rootURL, platform::HttpMethod::Get, QStringLiteral("/api/chart_selections"));
        if (!answer) {
            state.SkipWithError("the catalogue request failed");
            return;
        }
        benchmark::DoNotOptimize(answer->isArray());
    }
}
BENCHMARK(BM_Catalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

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

    QProcess server;
    const auto root = benchserver::start(server, dir.filePath(QStringLiteral("bench.sqlite")),
        { "--seed", "--seed-size", QString::number(g_marketSize) }, 1800000);
    if (!root) {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(benchserver::serverBinary()));
    } else {
        g_rootURL = *root;
        g_catalogue = benchserver::send(g_rootURL, platform::HttpMethod::Get, QStringLiteral("/api/chart_selections"))
                          .value_or(QJsonValue())
                          .toArray();
        // The warm-up: one search reads the market, one chart of each data set reads the records.
        benchserver::send(g_rootURL, platform::HttpMethod::Post, QStringLiteral("/search/fetch"),
            bytes(benchserver::defaultSearch()));
        post(QStringLiteral("/api/report/fetch"), templateBody(1));
        post(QStringLiteral("/api/report/fetch"), templateBody(22));
        // A sale on the market with similar listings, and its building.
        const auto found = benchserver::send(g_rootURL, platform::HttpMethod::Post, QStringLiteral("/search/fetch"),
            bytes(benchserver::defaultSearch()));
        if (found && found->isArray()) {
            for (const QJsonValue& listing : found->toArray().at(1).toArray()) {
                const QString id = QString::number(listing.toObject().value("id").toInteger());
                const auto chart = post(QStringLiteral("/report/listing_graph"),
                    QJsonObject { { "property_id", id }, { "index", 0 } });
                if (chart && chart->toObject().value("chart").isObject()) {
                    g_listingId = id;
                    g_buildingId = QString::number(listing.toObject().value("building_id").toInteger());
                    break;
                }
            }
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    server.terminate();
    if (!server.waitForFinished(1000))
        server.kill();
    return 0;
}
