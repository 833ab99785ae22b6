// The headless map: camera and zoom range, fits, projection, the order of movement events,
// taps, content, GeoJSON layers, styles and the annotation surface.
#include "platform/map/AnnotationSurface.h"
#include "platform/map/CircleOverlay.h"
#include "platform/map/GeoJsonLayer.h"
#include "platform/map/MapModel.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/map/PolylineOverlay.h"
#include "platform/ui/AnimationClock.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

using namespace platform;
using namespace platform::map;

namespace {

// The camera target the fixture sets. In its 390 by 844 view this place projects to the middle,
// (195, 422), so tests can hit things placed here without working out offsets.
const Coordinate city { 40.7237558, -74.0026127 };

// Writes every event down as one short line, in order.
class RecordingDelegate : public MapModelDelegate
{
public:
    // One log for all callbacks, so a test can check order across them. Tests with several phases
    // clear it in between, otherwise the earlier phase's entries would be part of the comparison.
    QStringList events;
    // Handed back to the model from the marker tap: false leaves the tap unhandled and the model
    // selects the marker, true means nothing gets selected.
    bool handleMarkerTaps = false;
    // Plain pointers that own nothing: they are good only while the test keeps its own shared
    // pointer to the marker or overlay.
    Marker* tappedMarker = nullptr;
    Overlay* tappedOverlay = nullptr;
    // Empty until a tap reaches the bare map.
    std::optional<Coordinate> tappedCoordinate;

    void mapWillMove(MapModel&, bool gesture) override { events << (gesture ? "willMove(gesture)" : "willMove"); }
    void mapDidChangeCamera(MapModel&, const CameraPosition&) override
    {
        // A run of camera changes becomes one entry, so the expected lists don't depend on how
        // many frames an animation takes. Only the last entry is compared: another event in
        // between starts a new "changed", as in willMove, changed, willMove, changed.
        if (events.isEmpty() || events.last() != "changed")
            events << "changed";
    }
    void mapIdleAtCamera(MapModel&, const CameraPosition&) override { events << "idle"; }
    bool mapDidTapMarker(MapModel&, Marker& marker) override
    {
        tappedMarker = &marker;
        events << "tapMarker";
        return handleMarkerTaps;
    }
    void mapDidTapOverlay(MapModel&, Overlay& overlay) override
    {
        tappedOverlay = &overlay;
        events << "tapOverlay:" + overlay.title();
    }
    void mapDidTapAtCoordinate(MapModel&, const Coordinate& coordinate) override
    {
        tappedCoordinate = coordinate;
        events << "tapAt";
    }
};

// Runs the model on a hand-driven clock: animations and idle reports advance only when a test
// calls advance or flush, so the moment of each event can be checked without waiting.
class MapModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first camera is set, so that whatever that move schedules lands
        // on the manual clock.
        AnimationClock::setMode(AnimationClock::Mode::manual);
        model.setViewSize({ 390, 844 });
        model.setCamera(CameraPosition(city, 12));
        // Idle is reported a turn after an immediate move. Flushing while no delegate is set lets
        // the first camera's idle go unheard; otherwise it could turn up in the log of the test
        // that follows.
        AnimationClock::flush();
        model.setDelegate(&delegate);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so the delegate goes before the model. Detaching
        // it here keeps the model from holding a pointer to a dead object.
        model.setDelegate(nullptr);
        // The clock's mode is shared by the whole process, so it is put back for tests that expect
        // real time.
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }

    MapModel model;
    RecordingDelegate delegate;
};

TEST_F(MapModelTest, CamerasAreEqualByValueAndClampedIntoTheZoomRange)
{
    EXPECT_EQ(CameraPosition(city, 12.5f, 30, 10), CameraPosition(city, 12.5f, 30, 10));
    EXPECT_NE(CameraPosition(city, 12.5f, 30, 10), CameraPosition(city, 12.5f, 30, 0));
    // Equality has no tolerance: floats near 12.5 lie about 0.000001 apart, so 12.50001 is a
    // different zoom and must count as a different camera.
    EXPECT_NE(CameraPosition(city, 12.5f), CameraPosition(city, 12.50001f));

    model.setMinimumZoom(10, 19);
    model.setCamera(CameraPosition(city, 20.5f));
    // An exact comparison works because a clamped zoom is the limit itself, not a computed value:
    // 20.5 becomes 19 here and 3.25 becomes 10 below.
    EXPECT_EQ(model.camera().zoom, 19.0f);
    model.setCamera(CameraPosition(city, 3.25f, 0, 45));
    EXPECT_EQ(model.camera().zoom, 10.0f);
    EXPECT_EQ(model.camera().viewingAngle, 45) << "the viewing angle is kept";

    // A narrower range pulls the camera in at once; a range upside down is refused.
    model.setCamera(CameraPosition(city, 18.5f));
    model.setMinimumZoom(10, 16);
    EXPECT_EQ(model.camera().zoom, 16.0f);
    // The pair is refused as a whole. Neither 15 nor 12 is taken, so both earlier limits, 10 and
    // 16, must still stand.
    model.setMinimumZoom(15, 12);
    EXPECT_EQ(model.minimumZoom(), 10.0f);
    EXPECT_EQ(model.maximumZoom(), 16.0f);
}

TEST_F(MapModelTest, FitsBoundsWithPaddingAndClampsTheZoom)
{
    const Coordinate southWest { 40.70, -74.02 };
    const Coordinate northEast { 40.75, -73.97 };
    // No padding is given, so the default of 64 points a side applies, leaving 390 - 128 = 262
    // points across and 844 - 128 = 716 down.
    model.moveCamera(CameraUpdate::fit(CoordinateBounds(southWest, northEast)));
    const MapProjection projection = model.projection();
    const QPointF sw = projection.pointForCoordinate(southWest);
    const QPointF ne = projection.pointForCoordinate(northEast);
    // The wider side (here the width) fills the view less 64 points each side.
    EXPECT_NEAR(ne.x() - sw.x(), 390 - 2 * 64, 0.01);
    EXPECT_NEAR(sw.x(), 64, 0.01);
    // The width is the tighter limit. Near latitude 40.7 Mercator draws a degree of latitude about
    // 1.32 times as long as one of longitude, so 262 points across give roughly 346 down, well
    // under 716.
    EXPECT_LT(sw.y() - ne.y(), 844 - 2 * 64);
    // The middle is measured in points, not degrees: Mercator stretches northwards, so the mean of
    // the two latitudes is not quite the middle of the drawn box.
    EXPECT_NEAR((sw.y() + ne.y()) / 2, 422, 0.01) << "the bounds sit in the middle";

    // A single point fits at the largest zoom allowed.
    model.setMinimumZoom(10, 19);
    // Bounds with no extent put no limit on the scale, so the upper end of the zoom range has to
    // supply the answer.
    model.moveCamera(CameraUpdate::fit(CoordinateBounds(city, city)));
    EXPECT_EQ(model.camera().zoom, 19.0f);
    EXPECT_NEAR(model.camera().target.latitude, city.latitude, 1e-9);

    // The whole state at once is more than zoom 10 shows: the zoom stops at the minimum.
    model.moveCamera(CameraUpdate::fit(CoordinateBounds(Coordinate { 30, -90 }, Coordinate { 45, -70 }), 10));
    EXPECT_EQ(model.camera().zoom, 10.0f);

    // Invalid bounds, NaN padding and a view with no room leave the camera as it is.
    const CameraPosition before = model.camera();
    model.moveCamera(CameraUpdate::fit(CoordinateBounds(Coordinate { 95, 0 }, Coordinate { NAN, 0 })));
    model.moveCamera(CameraUpdate::fit(CoordinateBounds(southWest, northEast), NAN));
    // 400 points on each side of a view 390 wide leave 390 - 800 = -410, so no zoom can satisfy
    // the fit.
    model.moveCamera(CameraUpdate::fit(CoordinateBounds(southWest, northEast), 400));
    EXPECT_EQ(model.camera(), before);
}

TEST_F(MapModelTest, AFitAskedForBeforeTheViewHasASizeIsAppliedWhenItGetsOne)
{
    MapModel fresh;
    // Without a view size there is nothing to fit into, so the request is kept and the camera
    // stays at the default minimum zoom until setViewSize supplies the size.
    fresh.moveCamera(CameraUpdate::fit(CoordinateBounds(Coordinate { 40.70, -74.02 }, Coordinate { 40.75, -73.97 })));
    EXPECT_EQ(fresh.camera().zoom, MapModel::defaultMinimumZoom);
    fresh.setViewSize({ 390, 844 });
    EXPECT_GT(fresh.camera().zoom, 12);
}

TEST_F(MapModelTest, ProjectionRoundTripsWithABearing)
{
    // An unrotated map, a slanted bearing, a quarter turn and one past 180, so that a swapped axis
    // or wrong sign in the rotation shows.
    for (double bearing : { 0.0, 37.5, 90.0, 200.0 }) {
        model.setCamera(CameraPosition(city, 15.3f, bearing));
        const MapProjection projection = model.projection();
        // The target sits at the view's middle, 390 / 2 and 844 / 2, whatever the bearing, because
        // the map turns about that point.
        EXPECT_NEAR(projection.pointForCoordinate(city).x(), 195, 1e-6);
        EXPECT_NEAR(projection.pointForCoordinate(city).y(), 422, 1e-6);
        for (const QPointF point : { QPointF(0, 0), QPointF(390, 844), QPointF(12.5, 700) }) {
            const QPointF back = projection.pointForCoordinate(projection.coordinateForPoint(point));
            EXPECT_NEAR(back.x(), point.x(), 1e-6) << bearing;
            EXPECT_NEAR(back.y(), point.y(), 1e-6) << bearing;
        }
    }
    // With bearing 90 the map looks east: a place east of the centre is drawn above it.
    model.setCamera(CameraPosition(city, 15, 90));
    const QPointF east = model.projection().pointForCoordinate({ city.latitude, city.longitude + 0.001 });
    // Same latitude as the centre, so after the quarter turn the whole offset is vertical and x
    // stays at 195.
    EXPECT_NEAR(east.x(), 195, 1e-6);
    EXPECT_LT(east.y(), 422);

    model.setCamera(CameraPosition(city, 15));
    const VisibleRegion region = model.projection().visibleRegion();
    // With bearing 0 the far edge is north and the near edge south, left is west and right is
    // east.
    EXPECT_GT(region.farLeft.latitude, region.nearLeft.latitude);
    EXPECT_LT(region.farLeft.longitude, region.farRight.longitude);
    EXPECT_TRUE(region.bounds().contains(city));
}

TEST_F(MapModelTest, AGestureReportsWillMoveOnceThenChangesThenIdleAfterItsGlide)
{
    // Beginning a gesture reports nothing by itself; willMove waits for a pan that moves the
    // camera. The empty press at the end of this test depends on that.
    model.beginGesture();
    model.panBy({ 10, 0 });
    model.panBy({ 20, 5 });
    // The argument is the speed at release. 900 starts a glide and holds idle back until it ends,
    // while 20 further down is too slow to glide.
    model.endGesture({ 900, 0 });
    EXPECT_TRUE(model.isMoving()) << "a quick release glides";
    AnimationClock::advance(100);
    EXPECT_EQ(delegate.events, QStringList({ "willMove(gesture)", "changed" }));
    AnimationClock::advance(3000);
    EXPECT_FALSE(model.isMoving());
    EXPECT_EQ(delegate.events, QStringList({ "willMove(gesture)", "changed", "idle" }));

    // A slow release rests at once; a press without movement reports nothing.
    delegate.events.clear();
    model.beginGesture();
    model.panBy({ 3, 3 });
    model.endGesture({ 20, 0 });
    // Even a release that rests at once reports idle on the next turn, so the clock has to be
    // flushed before the log is compared.
    AnimationClock::flush();
    EXPECT_EQ(delegate.events, QStringList({ "willMove(gesture)", "changed", "idle" }));
    delegate.events.clear();
    model.beginGesture();
    model.endGesture();
    AnimationClock::flush();
    EXPECT_TRUE(delegate.events.isEmpty());
}

TEST_F(MapModelTest, AnAnimationTakesHalfASecondEasedAndEndsIdle)
{
    const CameraPosition target({ 40.75, -73.98 }, 14);
    model.animateToCamera(target);
    // The three steps add up to the animation's length: 250 + 100 + 150 = 500 ms. At 250 the zoom
    // is half-way from 12 to 14, at 350 it must still be short of the target.
    AnimationClock::advance(250);
    const CameraPosition halfway = model.camera();
    EXPECT_NEAR(halfway.zoom, 13, 0.01) << "ease in-out is half-way at half time";
    AnimationClock::advance(100);
    EXPECT_NE(model.camera(), target);
    AnimationClock::advance(150);
    // Compared exactly, so the last frame has to land on the target itself and not on an
    // interpolated value close to it.
    EXPECT_EQ(model.camera(), target);
    EXPECT_EQ(delegate.events, QStringList({ "willMove", "changed", "idle" }));

    // Moving to the camera already shown fires nothing, animated or not.
    delegate.events.clear();
    model.animateToCamera(target);
    model.setCamera(target);
    // Longer than a full animation, so one started by mistake would have shown itself by now.
    AnimationClock::advance(600);
    EXPECT_TRUE(delegate.events.isEmpty());
}

TEST_F(MapModelTest, AnimationsThatReplaceEachOtherEndInOneIdle)
{
    int observed = 0;
    const int token = model.addCameraObserver([&](const CameraPosition&) { ++observed; });
    model.animateCamera(CameraUpdate::setTarget({ 40.75, -73.98 }));
    AnimationClock::advance(200);
    // Replaces the first animation at 200 ms and runs its own half second, to 700 ms. The first
    // gets no idle, though the new start does report another willMove.
    model.animateCamera(CameraUpdate::zoomTo(15));
    AnimationClock::advance(200);
    EXPECT_EQ(delegate.events, QStringList({ "willMove", "changed", "willMove", "changed" }));
    // Brings the clock to 800 ms, past the second animation's end at 700, where the single idle is
    // due.
    AnimationClock::advance(400);
    EXPECT_EQ(delegate.events, QStringList({ "willMove", "changed", "willMove", "changed", "idle" }));
    EXPECT_EQ(model.camera().zoom, 15.0f);
    // Observers hear each camera change without the log's merging. The exact number depends on the
    // frames, so only a lower bound is checked.
    EXPECT_GE(observed, 3);

    model.removeCameraObserver(token);
    const int before = observed;
    model.setCamera(CameraPosition(city, 11));
    EXPECT_EQ(observed, before);

    // An immediate move: its events, and idle on the next turn.
    delegate.events.clear();
    model.moveCamera(CameraUpdate::setTarget(city, 13));
    EXPECT_EQ(delegate.events, QStringList({ "willMove", "changed" }));
    AnimationClock::flush();
    EXPECT_EQ(delegate.events, QStringList({ "willMove", "changed", "idle" }));
}

TEST_F(MapModelTest, InvalidCamerasAndInputChangeNothing)
{
    // Covers a bad target, zoom and bearing, then a bad pan and zoom step. Each must be dropped
    // whole, without even a willMove.
    const CameraPosition before = model.camera();
    model.setCamera(CameraPosition({ NAN, 0 }, 12));
    model.setCamera(CameraPosition({ 91, 0 }, 12));
    model.setCamera(CameraPosition(city, NAN));
    model.animateToCamera(CameraPosition(city, 12, INFINITY));
    model.panBy({ NAN, 1 });
    model.zoomBy(INFINITY, { 1, 1 });
    // Outlasts an animation, so the refused animateToCamera is seen not to run later either.
    AnimationClock::advance(600);
    EXPECT_EQ(model.camera(), before);
    EXPECT_TRUE(delegate.events.isEmpty());
}

TEST_F(MapModelTest, ZoomAboutAPointKeepsThatPointInPlace)
{
    const QPointF around(100, 200);
    // Read before the zoom: it is the place under the point, which must be found at the same point
    // afterwards.
    const Coordinate under = model.projection().coordinateForPoint(around);
    model.zoomBy(1.5, around);
    const QPointF after = model.projection().pointForCoordinate(under);
    EXPECT_NEAR(after.x(), around.x(), 1e-6);
    EXPECT_NEAR(after.y(), around.y(), 1e-6);
    // The step is added to the zoom and is not a scale factor: 12 + 1.5 = 13.5.
    EXPECT_EQ(model.camera().zoom, 13.5f);
}

TEST_F(MapModelTest, TapsGoToTheTopMarkerThenTheTopTappableOverlayThenTheMap)
{
    auto low = Marker::markerWithPosition(city);
    low->setZIndex(1);
    auto high = Marker::markerWithPosition(city);
    high->setZIndex(2);
    auto later = Marker::markerWithPosition(city);
    later->setZIndex(1);
    model.addMarker(low);
    model.addMarker(high);
    model.addMarker(later);
    // A marker's icon stands on its coordinate, anchored at the bottom middle, so a point 20 above
    // the coordinate falls on the icon.
    const QPointF onMarkers = model.projection().pointForCoordinate(city) - QPointF(0, 20);
    // Sorted by z-index, then by order of adding: low and later share 1, and high has 2 although
    // it was added before later. Taps search from the end of this order.
    EXPECT_EQ(model.markersInDrawingOrder(), (QList<std::shared_ptr<Marker>> { low, later, high }));

    model.tap(onMarkers);
    EXPECT_EQ(delegate.tappedMarker, high.get());
    EXPECT_EQ(model.selectedMarker(), high.get()) << "an unhandled tap selects the marker";
    // The selection is a plain pointer, so taking the marker off the map has to clear it too.
    high->setMap(nullptr);
    EXPECT_EQ(model.selectedMarker(), nullptr) << "a marker taken off is no longer selected";
    delegate.handleMarkerTaps = true;
    model.tap(onMarkers);
    EXPECT_EQ(delegate.tappedMarker, later.get()) << "equal z-index: the later one is on top";
    EXPECT_EQ(model.selectedMarker(), nullptr) << "a handled tap selects nothing";

    // Overlays: only tappable ones answer, the higher z-index first.
    model.setCamera(CameraPosition(city, 16));
    // About 330 metres north of the markers still on the map, which would otherwise take the tap
    // before any overlay.
    const Coordinate away { city.latitude + 0.003, city.longitude };
    auto lowCircle = CircleOverlay::circle(away, 50);
    lowCircle->setTitle("low");
    lowCircle->setTappable(true);
    auto topCircle = CircleOverlay::circle(away, 50);
    topCircle->setTitle("top");
    topCircle->setZIndex(5);
    model.addOverlay(lowCircle);
    model.addOverlay(topCircle);
    const QPointF onCircles = model.projection().pointForCoordinate(away);
    // An overlay that isn't tappable doesn't block the tap; the search goes on to the one beneath
    // it.
    model.tap(onCircles);
    EXPECT_EQ(delegate.events.last(), "tapOverlay:low") << "the top circle is not tappable";
    topCircle->setTappable(true);
    model.tap(onCircles);
    EXPECT_EQ(delegate.events.last(), "tapOverlay:top");

    // A polygon's hole is not part of it.
    const double d = 0.001;
    const Coordinate south { city.latitude - 0.003, city.longitude };
    auto ring = PolygonOverlay::polygon(MutablePath({ { south.latitude - d, south.longitude - d },
        { south.latitude - d, south.longitude + d }, { south.latitude + d, south.longitude + d },
        { south.latitude + d, south.longitude - d } }));
    ring->setHoles({ MutablePath({ { south.latitude - d / 4, south.longitude - d / 4 },
        { south.latitude - d / 4, south.longitude + d / 4 }, { south.latitude + d / 4, south.longitude + d / 4 },
        { south.latitude + d / 4, south.longitude - d / 4 } }) });
    ring->setTitle("ring");
    ring->setTappable(true);
    model.addOverlay(ring);
    model.tap(model.projection().pointForCoordinate({ south.latitude + d * 0.7, south.longitude }));
    EXPECT_EQ(delegate.events.last(), "tapOverlay:ring");
    model.tap(model.projection().pointForCoordinate(south));
    EXPECT_EQ(delegate.events.last(), "tapAt");
    EXPECT_NEAR(delegate.tappedCoordinate->latitude, south.latitude, 1e-9);
}

TEST_F(MapModelTest, ClearTakesEveryMarkerAndOverlayOff)
{
    auto marker = Marker::markerWithPosition(city);
    auto line = PolylineOverlay::polyline(MutablePath({ city, { 40.73, -74.0 } }));
    marker->setMap(&model);
    line->setMap(&model);
    model.setSelectedMarker(marker.get());
    EXPECT_EQ(marker->map(), &model);
    // Clearing has to reset both sides: the model's lists and selection, and the map pointer each
    // object keeps. The test's own shared pointers keep the objects alive so that can be checked.
    model.clear();
    EXPECT_TRUE(model.markers().isEmpty());
    EXPECT_TRUE(model.overlays().isEmpty());
    EXPECT_EQ(marker->map(), nullptr);
    EXPECT_EQ(line->map(), nullptr);
    EXPECT_EQ(model.selectedMarker(), nullptr);
    // A marker moved to another map leaves the first.
    MapModel other;
    marker->setMap(&model);
    // No setMap(nullptr) comes first: joining the second map must itself remove the marker from
    // the first, or both would list it.
    marker->setMap(&other);
    EXPECT_TRUE(model.markers().isEmpty());
    EXPECT_EQ(other.markers().size(), 1);
}

TEST_F(MapModelTest, MarkersWithBadInputAreLeftOut)
{
    auto nowhere = Marker::markerWithPosition({ NAN, 10 });
    model.addMarker(nowhere);
    // The tap falls through to the map, so a marker without a valid position can't be hit.
    model.tap(model.projection().pointForCoordinate(city));
    EXPECT_EQ(delegate.events.last(), "tapAt");
    // A marker not held by a shared pointer cannot join a map, and nothing breaks.
    Marker onStack(city);
    onStack.setMap(&model);
    EXPECT_EQ(onStack.map(), nullptr);
    // One bad vertex out of three makes the whole polygon undrawable; it is not drawn from the
    // points that remain.
    auto broken = PolygonOverlay::polygon(MutablePath({ city, { NAN, 0 }, { 40.72, -74.01 } }));
    broken->setTappable(true);
    EXPECT_FALSE(broken->isDrawable());
    EXPECT_FALSE(CircleOverlay(city, NAN).isDrawable());
}

TEST_F(MapModelTest, AMarkerSubclassCarriesItsOwnData)
{
    struct HoldingMarker : Marker
    {
        using Marker::Marker;
        int vertex = 7;
    };
    auto marker = std::make_shared<HoldingMarker>(city);
    marker->setUserData(std::make_shared<QString>("payload"));
    model.addMarker(marker);
    model.tap(model.projection().pointForCoordinate(city) - QPointF(0, 10));
    // The delegate is handed the very object that was added, not a copy sliced down to Marker, so
    // the cast back finds the subclass and its fields.
    auto* tapped = dynamic_cast<HoldingMarker*>(delegate.tappedMarker);
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped->vertex, 7);
    // The any_cast must name exactly the type that was stored, here the shared pointer to QString;
    // another type, even a pointer to const, would throw.
    EXPECT_EQ(*std::any_cast<std::shared_ptr<QString>>(tapped->userData()), "payload");
    EXPECT_EQ(marker->groundAnchor(), QPointF(0.5, 1));
    EXPECT_EQ(marker->appearAnimation(), MarkerAnimation::none);
    EXPECT_TRUE(marker->tracksViewChanges());
}

TEST_F(MapModelTest, GeoJsonLayersDrawWithOneStyleTitleInOrderAndClearTogether)
{
    // GeoJSON puts longitude first. The two features give three drawn objects: one overlay for
    // each polygon of the MultiPolygon, and a marker for the Point.
    const QByteArray geojson = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","properties":{},"geometry":{"type":"MultiPolygon","coordinates":[
            [[[-74.01,40.72],[-74.00,40.72],[-74.00,40.73],[-74.01,40.72]]],
            [[[-74.03,40.70],[-74.02,40.70],[-74.02,40.71],[-74.03,40.70]]]]}},
        {"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[-74.0,40.7]}}]})";
    const auto features = GeoJsonParser::parse(geojson);
    ASSERT_TRUE(features.has_value());
    GeoJsonStyle style;
    style.styleID = "neighborhoods";
    style.strokeColor = QColor("#98ff6b");
    QColor fill("#98ff6b");
    fill.setAlphaF(0.1f);
    style.fillColor = fill;
    style.width = 0.25;
    GeoJsonLayer layer(&model, *features, style);
    layer.render();
    ASSERT_EQ(layer.drawn().size(), 3);
    EXPECT_EQ(model.overlays().size(), 2);
    EXPECT_EQ(model.markers().size(), 1);
    EXPECT_EQ(model.overlays()[0]->strokeWidth(), 0.25);
    EXPECT_EQ(model.overlays()[1]->fillColor(), fill);

    // The number added to the title counts through everything the layer drew, overlays and markers
    // together, which is why the only marker gets +2 and not +0.
    layer.titleOverlays("Polygon color: #98ff6b");
    EXPECT_EQ(model.overlays()[0]->title(), "Polygon color: #98ff6b+0");
    EXPECT_EQ(model.overlays()[1]->title(), "Polygon color: #98ff6b+1");
    EXPECT_EQ(model.markers()[0]->title(), "Polygon color: #98ff6b+2");

    // Without colours the overlays keep their own.
    GeoJsonLayer plain(&model, *features, {});
    plain.render();
    EXPECT_EQ(model.overlays().size(), 4);
    // The second layer's overlays come after the first's, so index 2 is the first one drawn
    // without a style.
    EXPECT_EQ(model.overlays()[2]->strokeColor(), QColor(Qt::black));

    // Removes only what this layer drew: two of the four overlays and one of the two markers. The
    // plain layer's objects stay.
    layer.clear();
    EXPECT_EQ(model.overlays().size(), 2);
    EXPECT_EQ(model.markers().size(), 1);
    EXPECT_TRUE(layer.drawn().isEmpty());
}

TEST_F(MapModelTest, StylesAreReadFromJsonAndABadFileKeepsTheOldOne)
{
    // Of the four entries the bare string is skipped, leaving three rules. Saturation comes as a
    // string and lightness as a number; both forms must be read.
    const auto style = MapStyle::fromJson(R"([
        {"featureType":"landscape","elementType":"geometry","stylers":[{"color":"#f5f1e6"}]},
        {"stylers":[{"saturation":"-40"},{"lightness":20}]},
        "not a rule",
        {"featureType":"road","stylers":[{"visibility":"off"}]}])");
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->rules().size(), 3);
    EXPECT_EQ(style->placeholderColor(), QColor("#f5f1e6"));
    EXPECT_EQ(style->saturation(), -40);
    EXPECT_EQ(style->lightness(), 20);
    model.setStyle(*style);

    QString error;
    // Valid JSON, but the top level must be an array of rules, not an object.
    EXPECT_FALSE(MapStyle::fromJson("{\"stylers\": []}", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(MapStyle::fromJson("[{", &error).has_value());
    EXPECT_FALSE(MapStyle::fromFile("/nonexistent/map_styles.json", &error).has_value());
    // A failed read yields no style to hand to the model, so the one set earlier remains in use.
    EXPECT_EQ(model.style().placeholderColor(), QColor("#f5f1e6"));

    // Grey at saturation -100 and lighter with lightness.
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(QColor(200, 40, 40));
    const auto grey = MapStyle::fromJson(R"([{"stylers":[{"saturation":-100},{"lightness":50}]}])");
    // At saturation -100 red and green must meet. The source's HSL lightness is (200 + 40) / 2 =
    // 120, which the result has to exceed.
    const QColor adjusted = grey->applyTo(red).pixelColor(0, 0);
    EXPECT_EQ(adjusted.red(), adjusted.green());
    EXPECT_GT(adjusted.lightness(), QColor(200, 40, 40).lightness());
}

// Counts the calls to prepareForReuse, so the test can tell a recycled view from a new one.
class Pin : public AnnotationView
{
public:
    using AnnotationView::AnnotationView;
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Makes a view only when the pool has none to give. Returning null leaves the annotation to the
// surface, which falls back to its default pin for "plain".
class PinDelegate : public AnnotationSurfaceDelegate
{
public:
    int made = 0;
    AnnotationView* viewForAnnotation(AnnotationSurface& surface, const std::shared_ptr<Annotation>& annotation) override
    {
        if (annotation == surface.userLocation())
            return nullptr;
        if (annotation->title() == "plain")
            return nullptr;
        // The recycled view is returned as it is, still without the new annotation; attaching that
        // is the surface's job, which the test checks through the view's annotation.
        if (auto* view = surface.dequeueReusableAnnotationView("Pin"))
            return view;
        ++made;
        auto* view = new Pin(annotation, "Pin");
        view->setFrame({ 0, 0, 30, 30 });
        return view;
    }
};

TEST_F(MapModelTest, AnnotationViewsAreDequeuedByReuseIdentifier)
{
    AnnotationSurface surface(&model);
    PinDelegate pins;
    surface.setDelegate(&pins);
    const Coordinate elsewhere { 41.5, -72.0 };
    auto a = std::make_shared<Annotation>(city, "a");
    auto b = std::make_shared<Annotation>(elsewhere, "b");
    auto plain = std::make_shared<Annotation>(Coordinate { city.latitude + 0.001, city.longitude }, "plain");
    surface.addAnnotations({ a, b, plain, std::make_shared<Annotation>(Coordinate { NAN, 0 }) });
    EXPECT_EQ(surface.annotations().size(), 3) << "an invalid coordinate is left out";

    // Views are brought up to date here, when asked for, and only for annotations in view: a and
    // plain get one, b, most of a degree north and two degrees east, gets none.
    surface.updateVisibleViews();
    AnnotationView* first = surface.viewForAnnotation(a.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(surface.viewForAnnotation(b.get()), nullptr) << "out of view";
    AnnotationView* pin = surface.viewForAnnotation(plain.get());
    ASSERT_NE(pin, nullptr) << "the default pin when the delegate gives none";
    EXPECT_EQ(pin->image(), AnnotationView::defaultPinImage());
    // Only a led to a new Pin: b was out of view and plain was answered with null.
    EXPECT_EQ(pins.made, 1);

    // Moving to b sends a's view to the pool and b gets it back.
    model.setCamera(CameraPosition(elsewhere, 12));
    // The view of a must reach the pool before b asks for one. In the other order the pool would
    // be empty and a second Pin made.
    surface.updateVisibleViews();
    EXPECT_EQ(surface.viewForAnnotation(b.get()), first);
    EXPECT_EQ(first->annotation(), b);
    EXPECT_EQ(static_cast<Pin*>(first)->reuses, 1);
    EXPECT_EQ(pins.made, 1);

    surface.removeAnnotation(b);
    // A view taken from the pool belongs to the caller, hence the delete. The next request then
    // finds the pool empty, so the surface kept no pointer to it.
    EXPECT_EQ(surface.dequeueReusableAnnotationView("Pin"), first);
    delete first;
    EXPECT_EQ(surface.dequeueReusableAnnotationView("Pin"), nullptr);

    // The user's location joins the list while known; setRegion moves the camera.
    surface.setUserLocationCoordinate(city);
    EXPECT_EQ(surface.annotations().last(), surface.userLocation());
    surface.setRegion(CoordinateRegion::fromDistance(city, 50000, 50000), false);
    // The middle of the region on the Mercator plane, a little north of its centre latitude.
    EXPECT_NEAR(model.camera().target.latitude, city.latitude, 1e-3);
    const CoordinateBounds shown = model.projection().visibleRegion().bounds();
    // 50,000 metres from north to south is about 0.45 degrees of latitude, 0.225 on either side of
    // the centre, so a place 0.2 degrees north must be in view.
    EXPECT_TRUE(shown.contains({ city.latitude + 0.2, city.longitude }));
    surface.setUserLocationCoordinate(std::nullopt);
    // With b removed, a and plain remain; the user's location leaves the list as soon as it is
    // unknown.
    EXPECT_EQ(surface.annotations().size(), 2);
}

} // namespace
