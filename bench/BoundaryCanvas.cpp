// The boundary drawing canvas on a phone-sized map with a closed 60-vertex boundary: the redraw when the
// camera comes to rest (the line on the map, the painted segments and dots, the vertex and mid-point
// handles), and one step of a handle drag (the handle moves and the two edges next to it are painted
// again). Budgets: 16 ms and 4 ms (release build).
#include "Veltmoor/Boundary/CustomBoundaryView.h"
#include "Veltmoor/Results/MapViewHelpers.h"
#include "WidgetBenchMain.h"
#include "platform/map/MapView.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using platform::map::Coordinate;

// A round boundary of `count` vertices about the middle of the map, 140 points across.
struct Ring : CustomBoundaryViewDataSource
{
    QList<Coordinate> vertices;
    QList<Coordinate> coordinates() override { return vertices; }
    bool shouldAddCoordinate(const Coordinate&) override { return false; }
    void newCoordinates(const QList<Coordinate>& list) override { vertices = list; }
};

struct Phone
{
    Ring ring;
    CustomBoundaryView view;
    explicit Phone(int count)
    {
        view.resize(390, 844);
        view.dataSource = &ring;
        view.setupSubview(QColor(55, 210, 190));
        view.mapView()->model().setViewSize(QSizeF(390, 844));
        // No tiles to fetch: the measurement is the boundary's own drawing.
        view.mapView()->setTileURLTemplate(QString());
        QList<QPointF> points;
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * M_PI * i / count;
            // Every other vertex further out, so that the edges are long enough for mid-point handles.
            const double radius = i % 2 ? 190 : 100;
            points << QPointF(195 + radius * std::cos(angle), 422 + radius * std::sin(angle));
        }
        ring.vertices = MapViewHelpers::coordinates(*view.mapView(), points);
        view.isShapeClose = true;
        view.setGesture(CanvasGesture::pan);
    }
};

void BM_CameraRestRedraw(benchmark::State& state)
{
    Phone phone(60);
    platform::map::MapModel& model = phone.view.mapView()->model();
    for (auto _ : state) {
        phone.view.mapIdleAtCamera(model, model.camera());
        // The event loop's next turn, as in the app: the handles taken off go, and what the redraw posted
        // (layout and paint requests) is delivered rather than left to pile up between rounds.
        QCoreApplication::sendPostedEvents();
        // Deferred deletions are delivered only when asked for by type (the event loop does so each turn).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(phone.view.canvasView()->image().constBits());
    }
    state.counters["handles"] = double(phone.view.canvasView()->handles().size());
}

void BM_HandleDragStep(benchmark::State& state)
{
    Phone phone(60);
    platform::map::MapModel& model = phone.view.mapView()->model();
    phone.view.mapIdleAtCamera(model, model.camera());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CanvasView* canvas = phone.view.canvasView();
    CanvasHandle* handle = canvas->handles().at(1);
    auto* pan = static_cast<platform::PanGestureRecognizer*>(handle->gestureRecognizers().first());
    const QPointF start = canvas->mapToGlobal(handle->centre());
    platform::GestureRecognizer::Touch touch { start, 0, 1, { start } };
    pan->touchesBegan(touch);
    touch.global += QPointF(15, 0);
    touch.timestampMs += 16;
    pan->touchesMoved(touch); // past the threshold: the drag begins
    double step = 1;
    for (auto _ : state) {
        touch.global += QPointF(step, step);
        touch.timestampMs += 16;
        step = -step;
        pan->touchesMoved(touch);
        benchmark::DoNotOptimize(canvas->image().constBits());
    }
}

} // namespace

BENCHMARK(BM_CameraRestRedraw)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_HandleDragStep)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
