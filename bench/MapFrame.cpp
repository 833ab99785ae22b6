// One frame of a phone-sized map panned across the city: the pan step plus painting the tiles
// (already in the tile cache), the neighbourhood outline, a circle and 2,000 plain markers. And
// the stand-in server's 20,000-listing market clustered by the clustering library's defaults,
// panned the same way: each frame also lets the renderer add the clusters that came near.
#include "BenchServer.h"

#include "platform/map/CircleOverlay.h"
#include "platform/map/ClusterManager.h"
#include "platform/map/CoordinateBounds.h"
#include "platform/map/DefaultClusterIconGenerator.h"
#include "platform/map/DefaultClusterRenderer.h"
#include "platform/map/MapView.h"
#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/ui/AnimationClock.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace platform::map;

const QString tileTemplate = QStringLiteral("http://tiles.bench.invalid/{z}/{x}/{y}.png");
// The city the pan crosses, west to east.
constexpr double south = 40.70, north = 40.80, west = -74.02, east = -73.93;

// Puts a tile for every tile the pan sees (with its ring) into the tile cache, so no frame waits.
void cacheTiles(int z)
{
    const double size = mapWorldWidth / std::exp2(z);
    const MapPoint nw = mapPointForCoordinate({ north + 0.05, west - 0.08 });
    const MapPoint se = mapPointForCoordinate({ south - 0.05, east + 0.08 });
    const auto source = TileURLTemplate::fromText(tileTemplate);
    QImage tile(256, 256, QImage::Format_RGB32);
    for (int x = int(nw.x / size); x <= int(se.x / size); ++x) {
        for (int y = int(nw.y / size); y <= int(se.y / size); ++y) {
            tile.fill(QColor::fromHsv((x * 37 + y * 91) % 360, 40, 235));
            QPainter painter(&tile);
            painter.setPen(QColor(255, 255, 255));
            painter.drawLine(0, 128, 256, 128);
            painter.drawLine(128, 0, 128, 256);
            painter.end();
            MapTileLayer::sharedTileLoader().store(
                tile, {}, platform::ImageLoader::cacheKey(source->url(z, x, y)), false);
        }
    }
}

// A phone-sized map drawing the cached tiles of `zoom`.
void preparePhoneMap(MapView& view, int zoom)
{
    cacheTiles(zoom);
    view.resize(390, 844);
    view.model().setViewSize(QSizeF(390, 844));
    view.setTileURLTemplate(tileTemplate);
}

// The timed frames: from the camera's place eastward to `eastLongitude` along its latitude, 12
// points per frame (a brisk drag), back at the start once there, each frame painted.
void panFrames(benchmark::State& state, MapView& view, double eastLongitude)
{
    const CameraPosition start = view.model().camera();
    QImage canvas(390, 844, QImage::Format_ARGB32_Premultiplied);
    const double eastEdge = view.model().projection().pointForCoordinate({ start.target.latitude, eastLongitude }).x();
    double travelled = 0;
    for (auto _ : state) {
        if (travelled > eastEdge - 195) {
            view.model().setCamera(start);
            travelled = 0;
        }
        view.model().panBy(QPointF(-12, 0));
        travelled += 12;
        QPainter painter(&canvas);
        view.render(&painter);
        painter.end();
    }
    state.counters["markers"] = double(view.model().markers().size());
}

void PanAcrossTheCityWith2000Markers(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    MapView view;
    preparePhoneMap(view, zoom);
    QRandomGenerator random(42);
    for (int i = 0; i < 2000; ++i) {
        const Coordinate at { south + random.generateDouble() * (north - south),
            west + random.generateDouble() * (east - west) };
        Marker::markerWithPosition(at)->setMap(&view.model());
    }
    auto outline = PolygonOverlay::polygon(MutablePath(
        { { 40.72, -74.00 }, { 40.73, -73.985 }, { 40.745, -73.99 }, { 40.74, -74.01 }, { 40.725, -74.012 } }));
    outline->setFillColor(QColor(40, 120, 220, 40));
    outline->setStrokeColor(QColor(40, 120, 220));
    outline->setStrokeWidth(2);
    outline->setMap(&view.model());
    CircleOverlay::circle({ 40.735, -73.995 }, 300)->setMap(&view.model());

    view.model().setCamera(CameraPosition({ (south + north) / 2, west }, float(zoom)));
    panFrames(state, view, east);
}
BENCHMARK(PanAcrossTheCityWith2000Markers)
    ->Arg(13)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

struct Listing : ClusterItem
{
    explicit Listing(const Coordinate& at)
        : at(at)
    {
    }
    Coordinate position() const override { return at; }
    Coordinate at;
};

// The stand-in server's 20,000-listing market's locations; empty (with the reason printed) when
// the server cannot be started or answers none.
QList<Coordinate> marketLocations()
{
    QTemporaryDir dir;
    QProcess server;
    const auto root = benchserver::startSeeded(server, dir.path());
    QList<Coordinate> locations;
    if (!root) {
        std::fprintf(stderr, "the clustered market is skipped: the stand-in server did not start\n");
        return locations;
    }
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply
        = network.get(QNetworkRequest(QUrl(*root + QStringLiteral("/search/fetchall?page=1&per_page=20"))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonArray answer = QJsonDocument::fromJson(reply->readAll()).array();
    reply->deleteLater();
    for (const QJsonValue& item : answer.at(1).toArray()) {
        const QJsonArray location = item.toObject().value("location").toArray();
        const Coordinate at { location.at(0).toArray().first().toDouble(),
            location.at(1).toArray().first().toDouble() };
        if (at.isValid())
            locations.append(at);
    }
    server.terminate();
    server.waitForFinished(5000);
    if (locations.isEmpty())
        std::fprintf(stderr, "the clustered market is skipped: the stand-in server answered no locations\n");
    return locations;
}

void PanAcrossTheClusteredMarket(benchmark::State& state, const QList<Coordinate>& market)
{
    const int zoom = int(state.range(0));
    MapView view;
    preparePhoneMap(view, zoom);
    const CoordinateBounds bounds(market);
    const double midLatitude = (bounds.northEast().latitude + bounds.southWest().latitude) / 2;
    const double marketWest = bounds.southWest().longitude;
    view.model().setCamera(CameraPosition({ midLatitude, marketWest }, float(zoom)));

    auto renderer
        = std::make_shared<DefaultClusterRenderer>(&view.model(), std::make_shared<DefaultClusterIconGenerator>());
    ClusterManager manager(&view.model(), std::make_shared<NonHierarchicalDistanceBasedAlgorithm>(), renderer);
    QList<std::shared_ptr<ClusterItem>> items;
    for (const Coordinate& at : market)
        items.append(std::make_shared<Listing>(at));
    manager.addItems(items);
    manager.cluster();

    // The market is clustered once, as in the app; a pan at one zoom only lets the renderer add
    // the markers that come near.
    panFrames(state, view, bounds.northEast().longitude);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QList<Coordinate> market = marketLocations();
    if (!market.isEmpty()) {
        benchmark::RegisterBenchmark("PanAcrossTheClusteredMarket",
            [&market](benchmark::State& state) { PanAcrossTheClusteredMarket(state, market); })
            ->Arg(13)
            ->Arg(16)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
