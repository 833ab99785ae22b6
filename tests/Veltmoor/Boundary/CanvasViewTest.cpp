// The drawing canvas and the boundary map under it, driven through their operations and through the
// window as a display delivers input: handles laid out as the canvas orders them, vertex and mid-point
// drags, whole-shape drags, hit testing by mode, drags the platform takes away, the one line of the
// boundary in progress, and projections between coordinates and view points.
#include "Veltmoor/Boundary/CanvasView.h"
#include "Veltmoor/Boundary/CustomBoundaryView.h"
#include "Veltmoor/Results/MapViewHelpers.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/map/PolylineOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include "support/ScreenFixture.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using platform::map::Coordinate;

namespace {

// What the canvas told its owner.
struct CanvasRecorder : NotifyTouchEvents
{
    QStringList calls;
    QList<std::optional<QPointF>> panMoves;
    QList<QList<QPointF>> updates;
    QList<QPointF> taps;
    std::function<bool(const QPointF&)> inside = [](const QPointF&) { return false; };

    void canvasViewBegan(CanvasView*, const QPointF&) override { calls << "began"; }
    void canvasViewMoved(CanvasView*, const QPointF&) override { calls << "moved"; }
    void canvasViewEnded(CanvasView*, const QPointF& p) override
    {
        calls << "ended";
        taps << p;
    }
    void tap(const QPointF& p) override
    {
        calls << "tap";
        taps << p;
    }
    void canvasViewPanMove(CanvasView*, std::optional<QPointF> t) override { panMoves << t; }
    void canvasViewUpdate(CanvasView*, const QList<QPointF>& points) override { updates << points; }
    bool canvasViewContains(CanvasView*, const QPointF& p) override { return inside(p); }
    QPointF pointIn(CanvasView*, int) override { return {}; }
};

// The owner of the map's vertex list, as the drawing screen would be, with what it was asked.
struct Owner : CustomBoundaryViewDataSource, CustomBoundaryViewDelegate
{
    QList<Coordinate> vertices;
    bool answer = true;
    QList<Coordinate> offered;
    QList<QList<Coordinate>> newLists;
    QList<QVariant> tappedPolygons;
    int activity = 0;

    QList<Coordinate> coordinates() override { return vertices; }
    bool shouldAddCoordinate(const Coordinate& coordinate) override
    {
        offered << coordinate;
        if (answer)
            vertices << coordinate;
        return answer;
    }
    void newCoordinates(const QList<Coordinate>& list) override { newLists << list; }
    void didTapPolygon(const QVariant& userData) override { tappedPolygons << userData; }
    void shouldShowBoundaryView(CustomBoundaryView*) override { ++activity; }
};

// A screen holding a bare canvas or a whole boundary map, in a phone-sized window.
class Host : public platform::ViewController
{
public:
    explicit Host(bool withMap)
        : m_withMap(withMap)
    {
    }
    CanvasView* canvas = nullptr;
    CustomBoundaryView* map = nullptr;

protected:
    void loadView() override
    {
        auto* root = new platform::View(QRectF(0, 0, 390, 844));
        if (m_withMap) {
            map = new CustomBoundaryView;
            map->setFrame(root->bounds());
            root->addSubview(map);
        } else {
            canvas = new CanvasView(root->bounds());
            canvas->setUserInteractionEnabled(true);
            root->addSubview(canvas);
        }
        setView(root);
    }
    void viewWillLayoutSubviews() override
    {
        if (map)
            map->setFrame(view()->bounds());
        if (canvas)
            canvas->setFrame(view()->bounds());
    }

private:
    bool m_withMap;
};

class BoundaryCanvas : public ::testing::Test
{
protected:
    void SetUp() override { ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone()); }
    void TearDown() override { ui.reset(); }

    CanvasView* showCanvas(CanvasRecorder& recorder)
    {
        host = new Host(false);
        ui->show(host);
        if (!ui->screen->isVisible())
            ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        host->canvas->delegate = &recorder;
        return host->canvas;
    }
    CustomBoundaryView* showMap(Owner& owner)
    {
        host = new Host(true);
        ui->show(host);
        if (!ui->screen->isVisible())
            ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        host->map->dataSource = &owner;
        host->map->delegate = &owner;
        host->map->setupSubview(QColor(55, 210, 190));
        uitest::ScreenFixture::settle();
        return host->map;
    }

    QWindow* window() const { return ui->screen->windowHandle(); }
    QPoint onScreen(QWidget* widget, const QPointF& point) const
    {
        return widget->mapTo(ui->screen.get(), point.toPoint());
    }
    void click(QWidget* widget, const QPointF& point)
    {
        QTest::mouseClick(window(), Qt::LeftButton, {}, onScreen(widget, point));
        uitest::ScreenFixture::settle();
    }
    // A press at `from`, a first move that starts the drag, then `steps` more moves to `to`, a release.
    void drag(QWidget* widget, const QPointF& from, const QPointF& start, const QList<QPointF>& steps, bool release = true)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, onScreen(widget, from));
        QTest::mouseMove(window(), onScreen(widget, start), 20);
        for (const QPointF& step : steps)
            QTest::mouseMove(window(), onScreen(widget, step), 20);
        if (release)
            QTest::mouseRelease(window(), Qt::LeftButton, {}, onScreen(widget, steps.isEmpty() ? start : steps.last()), 20);
        uitest::ScreenFixture::settle();
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
    Host* host = nullptr;
};

QStringList handleNames(const CanvasView* canvas)
{
    QStringList names;
    for (CanvasHandle* h : canvas->handles())
        names << h->accessibilityIdentifier() + (h->circle->lineWidth() == 1 ? QStringLiteral(" mid") : QString());
    return names;
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

int progressLines(platform::map::MapView* map)
{
    int lines = 0;
    for (const auto& overlay : map->model().overlays())
        lines += overlay->title().startsWith(QStringLiteral("Polyline color: ")) ? 1 : 0;
    return lines;
}

} // namespace

TEST_F(BoundaryCanvas, HandlesStandAsTheCanvasOrdersThem)
{
    CanvasRecorder recorder;
    CanvasView* canvas = showCanvas(recorder);

    // Nothing to lay out: no handle, the ring as it was.
    canvas->circlePoints = { QPointF(1, 1) };
    canvas->drawDraggableCircles(std::nullopt);
    canvas->drawDraggableCircles(QList<QPointF>());
    EXPECT_TRUE(canvas->handles().isEmpty());
    EXPECT_EQ(canvas->circlePoints, QList<QPointF>({ QPointF(1, 1) }));

    struct Case
    {
        const char* name;
        QList<QPointF> points;
        bool midPoints;
        QStringList handles;
    };
    const QList<Case> cases = {
        { "one point", { { 120, 88.5 } }, true, { "Circle at (120.0, 88.5)" } },
        { "two points far apart: both edges get a mid-point at the same place",
            { { 100, 100 }, { 200, 100 } }, true,
            { "Circle at (150.0, 100.0) mid", "Circle at (100.0, 100.0)", "Circle at (150.0, 100.0) mid",
                "Circle at (200.0, 100.0)" } },
        { "an edge of exactly 75 points has none, the closing edge of 75.01 has one",
            { { 100, 100 }, { 175, 100 }, { 100, 100.01 } }, true,
            { "Circle at (100.0, 100.0)", "Circle at (137.5, 100.005) mid", "Circle at (175.0, 100.0)",
                "Circle at (100.0, 100.01)" } },
        { "a triangle with the closing edge long", { { 100, 100 }, { 150, 100 }, { 150, 200 } }, true,
            { "Circle at (100.0, 100.0)", "Circle at (150.0, 150.0) mid", "Circle at (150.0, 100.0)",
                "Circle at (125.0, 150.0) mid", "Circle at (150.0, 200.0)" } },
        { "no mid-points asked", { { 100, 100 }, { 300, 100 }, { 300, 300 } }, false,
            { "Circle at (100.0, 100.0)", "Circle at (300.0, 100.0)", "Circle at (300.0, 300.0)" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas->clear();
        EXPECT_TRUE(canvas->handles().isEmpty());
        canvas->drawDraggableCircles(k.points, k.midPoints);
        EXPECT_EQ(handleNames(canvas), k.handles);
        EXPECT_EQ(canvas->circlePoints, QList<QPointF>(k.points) << k.points.first());
    }
    // Their look: 25-point circles; a vertex ringed in the drawing colour on white, a mid-point in grey.
    canvas->clear();
    canvas->color = QColor(26, 157, 236);
    canvas->drawDraggableCircles(QList<QPointF> { { 100, 100 }, { 300, 100 } });
    const QList<CanvasHandle*> handles = canvas->handles();
    ASSERT_EQ(handles.size(), 4);
    EXPECT_EQ(handles[0]->centre(), QPointF(200, 100));
    EXPECT_EQ(handles[0]->frame().size(), QSizeF(25, 25));
    EXPECT_EQ(handles[1]->cornerRadius(), 12.5);
    EXPECT_EQ(handles[1]->circle->strokeColor(), QColor(26, 157, 236));
    EXPECT_EQ(handles[1]->circle->fillColor(), QColor(Qt::white));
    EXPECT_EQ(handles[1]->circle->lineWidth(), 2);
    EXPECT_EQ(handles[0]->circle->strokeColor(), QColor(96, 96, 96));
    EXPECT_EQ(handles[0]->circle->fillColor(), QColor::fromRgbF(1, 1, 1, 0.7));
    EXPECT_EQ(handles[0]->circle->path().boundingRect(), QRectF(10, 10, 5, 5));
    // Painting: segments and dots show in the picture; clear() erases it and keeps the ring.
    canvas->drawPolygonLines(QList<QPointF> { { 20, 20 }, { 120, 20 } });
    canvas->drawCircles(QList<QPointF> { { 20, 20 }, { 120, 20 } });
    EXPECT_EQ(canvas->image().pixelColor(70, 20).blue(), 236);
    EXPECT_EQ(canvas->image().pixelColor(20, 20), QColor(Qt::white));
    canvas->clear();
    EXPECT_EQ(canvas->image().pixelColor(70, 20).alpha(), 0);
    EXPECT_EQ(canvas->circlePoints.size(), 3);
}

TEST_F(BoundaryCanvas, HandleDragsThroughTheWindowReportTheNewVertices)
{
    CanvasRecorder recorder;
    CanvasView* canvas = showCanvas(recorder);
    canvas->setGesture(CanvasGesture::pan);
    const QPointF A(100, 200), B(300, 200), C(300, 400);
    struct Case
    {
        const char* name;
        QPointF grab; // the handle's centre
        QList<QPointF> expected;
    };
    // The first move past the pan's threshold starts the drag; the handle follows from there, so
    // it ends 30 points right and 20 down of where it stood.
    const QPointF moved(30, 20);
    const QList<Case> cases = {
        { "vertex A", A, { A + moved, B, C } },
        { "vertex C", C, { A, B, C + moved } },
        { "mid-point of B to C", CanvasView::midpoint(B, C), { A, B, CanvasView::midpoint(B, C) + moved, C } },
        { "mid-point of the closing edge C to A", CanvasView::midpoint(C, A),
            { A, B, C, CanvasView::midpoint(C, A) + moved } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        recorder.updates.clear();
        canvas->clear();
        canvas->drawDraggableCircles(QList<QPointF> { A, B, C });
        const QPointF start = k.grab + QPointF(15, 0);
        drag(canvas, k.grab, start, { start + QPointF(10, 10), start + moved });
        ASSERT_EQ(recorder.updates.size(), 1);
        EXPECT_EQ(recorder.updates.first(), k.expected);
        EXPECT_FALSE(canvas->panBegan);
        EXPECT_TRUE(recorder.panMoves.isEmpty()) << "a handle drag does not move the whole shape";
    }
    // While a handle is dragged the other handles lose their recognisers, and the picture holds the
    // two edges next to the dragged point.
    canvas->clear();
    canvas->drawDraggableCircles(QList<QPointF> { A, B, C });
    drag(canvas, B, B + QPointF(15, 0), { B + QPointF(15, 40) }, false);
    int stripped = 0;
    for (CanvasHandle* h : canvas->handles())
        stripped += h->gestureRecognizers().isEmpty() ? 1 : 0;
    EXPECT_EQ(stripped, canvas->handles().size() - 1);
    EXPECT_GT(canvas->image().pixelColor(QPointF(200, 220).toPoint()).alpha(), 0) << "edge A to the dragged B";
    EXPECT_EQ(canvas->image().pixelColor(QPointF(200, 300).toPoint()).alpha(), 0);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, onScreen(canvas, B + QPointF(15, 40)), 20);
    uitest::ScreenFixture::settle();
    ASSERT_FALSE(recorder.updates.isEmpty());
    EXPECT_EQ(recorder.updates.last(), QList<QPointF>({ A, B + QPointF(0, 40), C }));

    // Fewer than two vertices: handle drags are ignored.
    recorder.updates.clear();
    canvas->clear();
    canvas->drawDraggableCircles(QList<QPointF> { A });
    drag(canvas, A, A + QPointF(15, 0), { A + QPointF(40, 0) });
    EXPECT_TRUE(recorder.updates.isEmpty());
    EXPECT_FALSE(canvas->panBegan);
}

TEST_F(BoundaryCanvas, WholeShapeDragsReportEachStepOnceAndAClosingReport)
{
    CanvasRecorder recorder;
    recorder.inside = [](const QPointF& p) { return QRectF(100, 200, 200, 200).contains(p); };
    CanvasView* canvas = showCanvas(recorder);
    // Back and forth between the modes: one recogniser, attached once.
    EXPECT_TRUE(canvas->panRecognizers().isEmpty()) << "a new canvas has none";
    canvas->setGesture(CanvasGesture::none);
    EXPECT_TRUE(canvas->panRecognizers().isEmpty());
    canvas->setGesture(CanvasGesture::tap);
    EXPECT_EQ(canvas->panRecognizers().size(), 1);
    for (int i = 0; i < 3; ++i) {
        canvas->setGesture(CanvasGesture::pan);
        canvas->setGesture(CanvasGesture::tap);
        canvas->setGesture(CanvasGesture::touch);
    }
    canvas->setGesture(CanvasGesture::pan);
    EXPECT_EQ(canvas->panRecognizers().size(), 1);

    const QPointF from(200, 300);
    drag(canvas, from, from + QPointF(0, 15), { from + QPointF(5, 15), from + QPointF(5, 25), from + QPointF(-5, 25) });
    EXPECT_EQ(recorder.panMoves,
        QList<std::optional<QPointF>>({ QPointF(5, 0), QPointF(0, 10), QPointF(-10, 0), std::nullopt }));
    EXPECT_FALSE(canvas->panBegan);
    EXPECT_TRUE(recorder.updates.isEmpty());

    // Outside pan mode the drag does nothing on the canvas (the map beneath takes the press).
    recorder.panMoves.clear();
    canvas->setGesture(CanvasGesture::tap);
    drag(canvas, from, from + QPointF(0, 15), { from + QPointF(5, 15) });
    EXPECT_TRUE(recorder.panMoves.isEmpty());
}

// A drag the platform takes away must not leave the canvas holding every touch or the owner waiting.
TEST_F(BoundaryCanvas, CancelledDragsEndLikeReleasedOnes)
{
    CanvasRecorder recorder;
    recorder.inside = [](const QPointF& p) { return QRectF(100, 200, 200, 200).contains(p); };
    CanvasView* canvas = showCanvas(recorder);
    canvas->setGesture(CanvasGesture::pan);

    // The whole shape.
    const QPointF from(200, 300);
    drag(canvas, from, from + QPointF(0, 15), { from + QPointF(0, 25) }, false);
    ASSERT_TRUE(canvas->panBegan);
    canvas->panRecognizers().first()->setEnabled(false);
    EXPECT_FALSE(canvas->panBegan);
    ASSERT_FALSE(recorder.panMoves.isEmpty());
    EXPECT_EQ(recorder.panMoves.last(), std::nullopt);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, onScreen(canvas, from + QPointF(0, 25)), 20);
    canvas->panRecognizers().first()->setEnabled(true);
    EXPECT_FALSE(canvas->pointInside(QPointF(20, 20))) << "outside the shape the map has the touches again";

    // A handle: the ring as it stands goes to the owner.
    const QPointF A(100, 200), B(300, 200), C(300, 400);
    canvas->clear();
    canvas->drawDraggableCircles(QList<QPointF> { A, B, C });
    drag(canvas, B, B + QPointF(15, 0), { B + QPointF(15, 30) }, false);
    ASSERT_TRUE(canvas->panBegan);
    CanvasHandle* dragged = nullptr;
    for (CanvasHandle* h : canvas->handles())
        dragged = h->gestureRecognizers().isEmpty() ? dragged : h;
    ASSERT_TRUE(dragged);
    dragged->gestureRecognizers().first()->setEnabled(false);
    EXPECT_FALSE(canvas->panBegan);
    ASSERT_EQ(recorder.updates.size(), 1);
    EXPECT_EQ(recorder.updates.first(), QList<QPointF>({ A, B + QPointF(0, 30), C }));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, onScreen(canvas, B), 20);
}

TEST_F(BoundaryCanvas, HitTestingByMode)
{
    CanvasRecorder recorder;
    recorder.inside = [](const QPointF& p) { return QRectF(100, 200, 150, 150).contains(p); };
    CanvasView* canvas = showCanvas(recorder);
    // Off every handle (vertices and the mid-points of the long edges), inside the owner's shape.
    const QPointF onHandle(300, 400), inShape(180, 260), outside(30, 700);
    struct Case
    {
        CanvasGesture mode;
        bool handles;
        bool handle, shape, away;
    };
    const Case cases[] = {
        { CanvasGesture::none, false, false, false, false },
        { CanvasGesture::tap, false, false, false, false },
        { CanvasGesture::touch, false, false, false, false },
        { CanvasGesture::pan, false, false, true, false },
        { CanvasGesture::tap, true, true, false, false },
        { CanvasGesture::pan, true, true, true, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.mode) * 10 + k.handles);
        canvas->clear();
        canvas->setGesture(k.mode);
        if (k.handles)
            canvas->drawDraggableCircles(QList<QPointF> { { 100, 200 }, { 300, 200 }, onHandle });
        EXPECT_EQ(canvas->pointInside(onHandle), k.handle);
        EXPECT_EQ(canvas->pointInside(inShape), k.shape);
        EXPECT_EQ(canvas->pointInside(outside), k.away);
    }
    // Without a delegate, pan mode takes nothing off the handles.
    canvas->delegate = nullptr;
    EXPECT_FALSE(canvas->pointInside(inShape));
    canvas->delegate = &recorder;

    // Through the window: touch mode reports a touch ended on a handle, tap mode a tap; a touch elsewhere
    // is not the canvas's.
    for (CanvasGesture mode : { CanvasGesture::touch, CanvasGesture::tap }) {
        recorder.calls.clear();
        canvas->setGesture(mode);
        click(canvas, onHandle);
        click(canvas, outside);
        EXPECT_EQ(recorder.calls, QStringList({ mode == CanvasGesture::touch ? "ended" : "tap" }));
    }
    EXPECT_EQ(canvasGestureFromRawValue(3), CanvasGesture::pan);
    EXPECT_EQ(canvasGestureFromRawValue(4), std::nullopt);
    EXPECT_EQ(canvasGestureFromRawValue(-1), std::nullopt);
}

TEST_F(BoundaryCanvas, MapTapsOfferCoordinatesAndDrawTheLine)
{
    Owner owner;
    CustomBoundaryView* view = showMap(owner);
    platform::map::MapView* map = view->mapView();
    ASSERT_TRUE(map);
    EXPECT_EQ(view->canvasView()->gesture(), CanvasGesture::tap);
    EXPECT_FALSE(map->model().rotateGestures());
    EXPECT_EQ(map->model().camera().zoom, 10);

    // Round trips between coordinates and view points through the map's projection.
    const QList<QPointF> spots { { 100, 300 }, { 250, 320 }, { 240, 500 }, { 0.5, 843.5 } };
    const QList<Coordinate> under = MapViewHelpers::coordinates(*map, spots);
    for (int i = 0; i < spots.size(); ++i)
        EXPECT_TRUE(near(view->point(under[i]), spots[i], 1e-6)) << i;

    // A tap through the window reaches the map beneath the canvas and is offered as a vertex.
    owner.activity = 0; // the camera's first placement counted as activity
    click(view, spots[0]);
    ASSERT_EQ(owner.offered.size(), 1);
    EXPECT_TRUE(near(view->point(owner.offered[0]), spots[0], 1e-6)) << view->point(owner.offered[0]).x() << "," << view->point(owner.offered[0]).y();
    EXPECT_EQ(owner.activity, 1);
    click(view, spots[1]);
    click(view, spots[2]);
    ASSERT_EQ(owner.vertices.size(), 3);
    // One line on the map, lines and dots on the canvas.
    EXPECT_EQ(progressLines(map), 1);
    ASSERT_TRUE(view->progressLine());
    EXPECT_EQ(view->progressLine()->path().count(), 3);
    EXPECT_EQ(view->progressLine()->strokeWidth(), 2);
    const QImage& picture = view->canvasView()->image();
    EXPECT_GT(picture.pixelColor(QPointF(175, 310).toPoint()).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(spots[0].toPoint()), QColor(Qt::white)) << "a dot on the vertex";

    // The wheel over the canvas zooms the map beneath it.
    const float zoom = map->model().camera().zoom;
    QWheelEvent wheel(QPointF(195, 400), view->mapToGlobal(QPointF(195, 400)), QPoint(), QPoint(0, 240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->canvasView(), &wheel);
    EXPECT_GT(map->model().camera().zoom, zoom);
    map->model().setCamera(platform::map::CameraPosition { map->model().camera().target, zoom });
    uitest::ScreenFixture::settle();

    // Refused: nothing drawn again, the owner still told.
    owner.answer = false;
    const QImage before = picture.copy();
    const int told = owner.activity;
    click(view, QPointF(60, 600));
    EXPECT_EQ(owner.offered.size(), 4);
    EXPECT_EQ(owner.vertices.size(), 3);
    EXPECT_EQ(view->canvasView()->image(), before);
    EXPECT_EQ(owner.activity, told + 1);

    // Camera moves and rests, and more redraws: the map never holds more than one such line.
    owner.answer = true;
    for (int i = 0; i < 5; ++i) {
        map->model().beginGesture();
        map->model().panBy(QPointF(3, 2));
        EXPECT_TRUE(view->isMapMoving());
        map->model().endGesture();
        uitest::ScreenFixture::settle();
        EXPECT_FALSE(view->isMapMoving());
        view->drawLines(owner.vertices);
        EXPECT_EQ(progressLines(map), 1);
    }
    // clear() takes everything off; finished boundaries come back whole when drawn again.
    view->clear();
    EXPECT_TRUE(map->model().overlays().isEmpty());
    EXPECT_TRUE(view->canvasView()->handles().isEmpty());
    view->drawPolygon(owner.vertices, QColor(254, 133, 0), QStringLiteral("first"));
    view->drawPolygon(QList<Coordinate>(), Qt::red, {}, true);
    view->drawPolygon(std::nullopt, Qt::red);
    ASSERT_EQ(map->model().overlays().size(), 1);
    EXPECT_EQ(map->model().overlays().first()->title(), QStringLiteral("Polygon color: #fe8500"));
    EXPECT_TRUE(view->canvasView()->handles().isEmpty()) << "without editing the canvas is left alone";

    // A tap on a finished polygon hands over its user data (and is a vertex offer as well).
    const QList<QPointF> now = MapViewHelpers::points(*map, owner.vertices);
    click(view, (now[0] + now[1] + now[2]) / 3);
    EXPECT_EQ(owner.tappedPolygons, QList<QVariant>({ QStringLiteral("first") }));
}

TEST_F(BoundaryCanvas, EditingDragsConvertThroughTheProjection)
{
    Owner owner;
    CustomBoundaryView* view = showMap(owner);
    platform::map::MapView* map = view->mapView();
    owner.vertices = MapViewHelpers::coordinates(*map, { { 100, 300 }, { 300, 300 }, { 300, 500 }, { 100, 500 } });
    view->isShapeClose = true;
    view->setGesture(CanvasGesture::pan);
    view->clear();
    view->drawPolygon(owner.vertices, Qt::red, {}, true);
    // Vertex and mid-point handles, a closed outline 3 points wide.
    EXPECT_EQ(view->canvasView()->handles().size(), 8);
    bool outline = false;
    for (const auto& overlay : map->model().overlays())
        outline = outline || (overlay->title().startsWith(QStringLiteral("Polygonline")) && overlay->strokeWidth() == 3);
    EXPECT_TRUE(outline);

    // Containment: inside the shape, not outside, and never while the camera moves.
    CanvasView* canvas = view->canvasView();
    EXPECT_TRUE(canvas->pointInside(QPointF(200, 400)));
    EXPECT_FALSE(canvas->pointInside(QPointF(30, 700)));
    map->model().beginGesture();
    map->model().panBy(QPointF(1, 0));
    EXPECT_FALSE(view->canvasViewContains(canvas, QPointF(200, 400)));
    EXPECT_TRUE(canvas->handles().isEmpty()) << "the camera move empties the canvas";
    map->model().endGesture();
    uitest::ScreenFixture::settle();
    EXPECT_EQ(canvas->handles().size(), 8) << "handles come back once the camera rests";
    map->model().panBy(QPointF(-1, 0)); // back where the points were measured
    map->model().endGesture();
    uitest::ScreenFixture::settle();

    // A whole-shape drag step hands over every vertex moved by exactly that many points.
    const QList<QPointF> before = MapViewHelpers::points(*map, owner.vertices);
    view->canvasViewPanMove(canvas, QPointF(12, -7));
    ASSERT_EQ(owner.newLists.size(), 1);
    const QList<QPointF> after = MapViewHelpers::points(*map, owner.newLists.first());
    ASSERT_EQ(after.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(after[i], before[i] + QPointF(12, -7), 1e-6)) << i;
    // Its end draws the handles at the owner's vertices as they are now.
    owner.vertices = owner.newLists.first();
    canvas->clear();
    view->canvasViewPanMove(canvas, std::nullopt);
    ASSERT_EQ(canvas->handles().size(), 8);
    EXPECT_TRUE(near(canvas->circlePoints.first(), before.first() + QPointF(12, -7), 1e-6));

    // A handle drag's report: the points, in order, as coordinates.
    owner.newLists.clear();
    view->canvasViewUpdate(canvas, { { 110, 300 }, { 300, 300 }, { 300, 500 } });
    ASSERT_EQ(owner.newLists.size(), 1);
    EXPECT_TRUE(near(view->point(owner.newLists.first().first()), QPointF(110, 300)));
    EXPECT_EQ(view->pointIn(canvas, 1), view->point(owner.vertices[1]));
}

TEST_F(BoundaryCanvas, PromptStyleAndOwnerlessMap)
{
    Owner owner;
    CustomBoundaryView* view = showMap(owner);
    platform::Label* label = view->label();
    EXPECT_TRUE(label->isHiddenView());
    EXPECT_EQ(label->frame(), QRectF(20, 72, 350, 30));
    EXPECT_EQ(label->cornerRadius(), 15);
    view->setLabel(QString());
    EXPECT_FALSE(label->isHiddenView());
    EXPECT_EQ(label->text(), QString());
    view->setLabel(QStringLiteral("Tap to add another point"));
    view->setLabel(std::nullopt);
    EXPECT_TRUE(label->isHiddenView());
    EXPECT_EQ(label->text(), QStringLiteral("Tap to add another point"));
    view->setLabel(QStringLiteral("again"));
    EXPECT_FALSE(label->isHiddenView());

    // A style file that does not load leaves the style as it was.
    const auto style = view->mapView()->model().style().rules().size();
    view->setMapViewStyle(QUrl::fromLocalFile(QStringLiteral("/nonexistent/map_styles.json")));
    EXPECT_EQ(view->mapView()->model().style().rules().size(), style);

    // Without an owner: offers dropped, the camera's rest draws nothing, the point at 0.
    view->dataSource = nullptr;
    view->delegate = nullptr;
    click(view, QPointF(200, 300));
    EXPECT_TRUE(view->mapView()->model().overlays().isEmpty());
    EXPECT_EQ(view->pointIn(view->canvasView(), 0), QPointF(0, 0));
    EXPECT_FALSE(view->canvasViewContains(view->canvasView(), QPointF(200, 300)));
    EXPECT_TRUE(owner.offered.isEmpty());
}
