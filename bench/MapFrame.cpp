// One frame of a phone-sized map panned across the city: the pan step plus painting the tiles
// (already in the tile cache), the neighbourhood outline, a circle and 2,000 plain markers.
#include "platform/map/CircleOverlay.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/ui/AnimationClock.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>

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

void PanAcrossTheCityWith2000Markers(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    cacheTiles(zoom);
    MapView view;
    view.resize(390, 844);
    view.model().setViewSize(QSizeF(390, 844));
    view.setTileURLTemplate(tileTemplate);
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

    const double midLatitude = (south + north) / 2;
    view.model().setCamera(CameraPosition({ midLatitude, west }, float(zoom)));
    QImage canvas(390, 844, QImage::Format_ARGB32_Premultiplied);
    const double eastEdge = view.model().projection().pointForCoordinate({ midLatitude, east }).x();
    double travelled = 0;
    for (auto _ : state) {
        // Pan step: 12 points per frame, a brisk drag; back to the west edge at the east one.
        if (travelled > eastEdge - 195) {
            view.model().setCamera(CameraPosition({ midLatitude, west }, float(zoom)));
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
BENCHMARK(PanAcrossTheCityWith2000Markers)
    ->Arg(13)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
