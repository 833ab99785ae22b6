// The stand-in server's map tiles over its 20,000-listing market: the first drawing of a tile over
// the city at zoom 12, 14 and 16 (the kept file is removed before each request), and the answer of
// a tile already kept on disk. Loopback HTTP round trips; the aggregates report the median.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kMarketSize = 20000;
// The app's default map centre, in the middle of the market's city.
constexpr double kLatitude = 40.7237558;
constexpr double kLongitude = -74.0026127;

QString g_rootURL;
QString g_tileFolder;
QNetworkAccessManager* g_manager = nullptr;

// The path of the tile over the city centre at a zoom: "/Z/X/Y.png".
QString tileAt(int zoom)
{
    const double n = std::ldexp(1.0, zoom);
    const double latitude = kLatitude * M_PI / 180.0;
    const int x = static_cast<int>((kLongitude + 180.0) / 360.0 * n);
    const int y = static_cast<int>((1.0 - std::log(std::tan(latitude) + 1.0 / std::cos(latitude)) / M_PI) / 2.0 * n);
    return QStringLiteral("/%1/%2/%3.png").arg(zoom).arg(x).arg(y);
}

// The answer's status and size; 0 when no answer came.
std::pair<int, qint64> get(const QString& path)
{
    QNetworkRequest request(QUrl(g_rootURL + path));
    std::unique_ptr<QNetworkReply> reply(g_manager->get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll().size() };
}

void BM_TileFirstDrawing(benchmark::State& state)
{
    const QString tile = tileAt(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(g_tileFolder + tile);
        state.ResumeTiming();
        const auto [status, size] = get(QStringLiteral("/tiles") + tile);
        if (status != 200) {
            state.SkipWithError("the tile was not answered");
            break;
        }
        bytes = size;
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TileFirstDrawing)
    ->ArgName("zoom")
    ->Arg(12)
    ->Arg(14)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TileFromDisk(benchmark::State& state)
{
    const QString tile = tileAt(static_cast<int>(state.range(0)));
    if (get(QStringLiteral("/tiles") + tile).first != 200 || !QFile::exists(g_tileFolder + tile)) {
        state.SkipWithError("the tile was not kept");
        return;
    }
    for (auto _ : state) {
        if (get(QStringLiteral("/tiles") + tile).first != 200) {
            state.SkipWithError("the tile was not answered");
            break;
        }
    }
}
BENCHMARK(BM_TileFromDisk)
    ->ArgName("zoom")
    ->Arg(12)
    ->Arg(14)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("tiles.sqlite"));
    QProcess server;
    const auto root
        = benchserver::start(server, database, { "--seed", "--seed-size", QString::number(kMarketSize) }, 600000);
    if (!root) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    g_rootURL = *root;
    g_tileFolder = database + QStringLiteral(".tiles");
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    g_manager = &manager;
    // The market's geography is read at the first drawing; that is not any one tile's cost.
    get(QStringLiteral("/tiles") + tileAt(10));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
