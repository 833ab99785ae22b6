// The results map's machinery: zoom levels, the cluster manager on the animation clock, cluster items
// and their way back to located items, the renderer's cluster rule and marker clearing, the count
// icons, and the map view helpers on a platform map view.
#include "Veltmoor/Boundary/DeleteMarker.h"
#include "Veltmoor/Results/GoogleMapsZoom.h"
#include "Veltmoor/Results/MapClusterIconGenerator.h"
#include "Veltmoor/Results/MapClusterManager.h"
#include "Veltmoor/Results/MapClusterRenderer.h"
#include "Veltmoor/Results/MapEntityItem.h"
#include "Veltmoor/Results/MapViewHelpers.h"
#include "Veltmoor/Results/POIItem.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/map/CircleOverlay.h"
#include "platform/map/MapView.h"
#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/map/PolylineOverlay.h"
#include "platform/services/LocationService.h"

#include "VeltmoorUI/KitTestSupport.h"
#include "support/DebugLines.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QFile>
#include <QJsonDocument>
#include <QThreadPool>

#include <cmath>

using namespace platform;
using namespace platform::map;

namespace {

// The same point that MapViewHelpers::veltmoorCoordinate names: the helper tests below check the
// camera target against these figures and compare converted points with it, so the two have to
// stay equal.
const Coordinate city { 40.7237558, -74.0026127 };

// Text that does not parse gives an empty object, not an error, so a slip in a literal shows up as
// missing fields in the item built from it.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// --- Zoom levels

TEST(GoogleMapsZoom, RawValuesAndTheClusterBand)
{
    const std::pair<GoogleMapsZoom, float> levels[]
        = { { GoogleMapsZoom::world, 1 }, { GoogleMapsZoom::landmassOrContinent, 5 }, { GoogleMapsZoom::city, 10 },
              { GoogleMapsZoom::streets, 15 }, { GoogleMapsZoom::buildings, 20 } };
    for (const auto& [level, raw] : levels) {
        EXPECT_EQ(level.rawValue(), raw);
        ASSERT_TRUE(GoogleMapsZoom::fromRawValue(raw).has_value());
        EXPECT_EQ(*GoogleMapsZoom::fromRawValue(raw), level);
    }
    // One value for each way to miss: 19 is whole but no named level, 10.5 lies between levels, 0
    // is below the lowest, and NaN compares unequal to everything, itself included.
    for (float notALevel : { 19.0f, 10.5f, 0.0f, std::nanf("") })
        EXPECT_FALSE(GoogleMapsZoom::fromRawValue(notALevel).has_value()) << notALevel;
    // The cluster band is wider than the interactive range 10…19.
    EXPECT_EQ(GoogleMapsZoom::defaultMin(), 5.0f);
    EXPECT_EQ(GoogleMapsZoom::defaultMax(), 20.0f);
    EXPECT_EQ(GoogleMapsZoom(GoogleMapsZoom::buildings).rawValue() - 1, 19.0f);
}

// --- Cluster manager

class CountingRenderer : public ClusterRenderer
{
public:
    // Keeps the shared pointers of the latest call, so a test can look into the clusters after the
    // manager has moved on. Counting calls here and in update() is what tells a reclustering from
    // a mere refresh.
    void renderClusters(const QList<std::shared_ptr<Cluster>>& clusters) override
    {
        ++renders;
        lastClusters = clusters;
    }
    void update() override { ++updates; }
    int renders = 0;
    int updates = 0;
    QList<std::shared_ptr<Cluster>> lastClusters;
};

// Hung on the manager, not on the map, so what it collects proves that the manager passes rests
// on.
class RecordingMapDelegate : public MapModelDelegate
{
public:
    void mapIdleAtCamera(MapModel&, const CameraPosition& camera) override { idles << camera; }
    QList<CameraPosition> idles;
};

class MapClusterManagerTest : public kittest::KitTest
{
protected:
    // The first camera comes to rest before the manager exists. The manager thus starts from a
    // still map at 12.4, and neither the counters nor the recorded rests include the setup.
    void SetUp() override
    {
        KitTest::SetUp();
        map.setViewSize(QSizeF(390, 844));
        map.setCamera(CameraPosition(city, 12.4f));
        advance(0);
        manager = std::make_unique<MapClusterManager>(&map, algorithm, renderer);
        manager->setMapDelegate(&mapDelegate);
    }
    void TearDown() override
    {
        // The manager holds the addresses of the map and the delegate and may still have a
        // clustering waiting, so it goes first, while those and the base fixture are still in
        // place.
        manager.reset();
        KitTest::TearDown();
    }
    // Brings the camera to rest there.
    void restAt(const Coordinate& target, float zoom)
    {
        map.setCamera(CameraPosition(target, zoom));
        advance(0);
    }

    MapModel map;
    std::shared_ptr<NonHierarchicalDistanceBasedAlgorithm> algorithm
        = std::make_shared<NonHierarchicalDistanceBasedAlgorithm>();
    std::shared_ptr<CountingRenderer> renderer = std::make_shared<CountingRenderer>();
    RecordingMapDelegate mapDelegate;
    // Declared last and therefore destroyed first, ahead of the map and the delegate it points to.
    std::unique_ptr<MapClusterManager> manager;
};

// The zooms are picked to tell rounding from truncation. Rounded, 12.4 and 12.6 give 12 and 13 and
// call for a clustering, while 12.6 and 13.4 both give 13 and do not. Cutting off the fraction
// would turn both answers round.
TEST_F(MapClusterManagerTest, ReclustersAtRestOnlyWhenTheWholeZoomChanges)
{
    EXPECT_FALSE(manager->observesCamera());
    EXPECT_EQ(manager->previousCamera().zoom, 12.4f);

    // 12.4 → 12.6: whole levels 12 and 13, one clustering 0.2 s after the rest.
    map.setCamera(CameraPosition(city, 12.6f));
    EXPECT_EQ(renderer->updates, 0) << "camera steps alone reach neither the renderer nor the algorithm";
    advance(0);
    EXPECT_EQ(renderer->renders, 0);
    // 199 ms and then 1 ms pin the delay from both sides: nothing may run early, and the
    // clustering has to run at 200 ms exactly.
    advance(199);
    EXPECT_EQ(renderer->renders, 0);
    advance(1);
    EXPECT_EQ(renderer->renders, 1);
    EXPECT_EQ(manager->previousCamera().zoom, 12.6f);

    // 12.6 → 13.4: both 13, only the renderer updates.
    restAt(city, 13.4f);
    // Far longer than the 200 ms delay, so a clustering wrongly scheduled by this rest would have
    // shown in the count.
    advance(1000);
    EXPECT_EQ(renderer->renders, 1);
    EXPECT_EQ(renderer->updates, 1);
    // Comparing with the camera of the last clustering, not of the last rest, keeps many small
    // zooms from creeping past a whole level unnoticed.
    EXPECT_EQ(manager->previousCamera().zoom, 12.6f) << "only a clustering moves the remembered camera";

    // Pans update the renderer each time and always reach the map delegate.
    const int idlesBefore = int(mapDelegate.idles.size());
    // Each restAt lets the camera come to rest before the next begins, so these are two separate
    // rests: updates go from 1 to 3 and the recorded rests grow by 2.
    restAt(coordinateAtDistance(city, 500, 90), 13.4f);
    restAt(coordinateAtDistance(city, 900, 0), 13.4f);
    advance(1000);
    EXPECT_EQ(renderer->renders, 1);
    EXPECT_EQ(renderer->updates, 3);
    ASSERT_EQ(mapDelegate.idles.size(), idlesBefore + 2);
    EXPECT_EQ(mapDelegate.idles.last().target, coordinateAtDistance(city, 900, 0));
}

TEST_F(MapClusterManagerTest, ClearingAndAddingItemsReclustersOnceWithTheCameraStill)
{
    // Clearing and adding each ask for a clustering at the same clock time, and the two requests
    // have to fold into one render.
    manager->clearItems();
    manager->addItems(
        { std::make_shared<POIItem>(city, 1), std::make_shared<POIItem>(coordinateAtDistance(city, 50, 0), 2) });
    EXPECT_TRUE(manager->hasPendingCluster());
    advance(199);
    EXPECT_EQ(renderer->renders, 0);
    advance(1);
    ASSERT_EQ(renderer->renders, 1);
    ASSERT_EQ(renderer->lastClusters.size(), 1);
    // Both items, 50 m apart, arrive in a single cluster, so the one render already sees the state
    // after the add and not the empty state after the clear.
    EXPECT_EQ(renderer->lastClusters.first()->count(), 2);

    // Two requests within 0.2 s: a clear, then 0.15 s later a rest at another whole level.
    manager->clearItems();
    // The later request restarts the wait. The clear at 0 ms would be due at 200 and the rest at
    // 150 ms is due at 350. At 300 ms there is still no new render, at 350 there is one, and the
    // following second brings no leftover from the clear.
    advance(150);
    restAt(city, 15.0f);
    advance(150);
    EXPECT_EQ(renderer->renders, 1);
    advance(50);
    EXPECT_EQ(renderer->renders, 2);
    advance(1000);
    EXPECT_EQ(renderer->renders, 2);
    // The clustering remembers the camera as it stands when it runs, so the rest at 15 counts
    // although the clear was asked for at 12.4.
    EXPECT_EQ(manager->previousCamera().zoom, 15.0f);
}

// --- Cluster items

TEST(POIItem, RoundTripKeepsIdentifierKindAndPosition)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<MapPropertyItem> item;
        // Three states: true for a listing, false for a building, and empty for an item that
        // carries no type. The empty state must survive the round trip and not collapse into
        // false.
        std::optional<bool> isProperty;
        std::optional<qint64> id;
    };
    // The inputs cover both location forms, nested one-element arrays with the latitude first and
    // separate latitude and longitude fields. The building also gives its id and latitude as
    // strings, which have to be read as the numbers 8 and 40.71.
    const Case cases[] = {
        { "plain", std::make_shared<MapPropertyItem>(object(R"({"id": 5, "location": [[40.71], [-74.01]]})")),
            std::nullopt, 5 },
        { "tagged listing",
            std::make_shared<MapEntityItem>(
                object(R"({"id": 7, "type": "Property", "latitude": 40.71, "longitude": -74.01})")),
            true, 7 },
        { "tagged building",
            std::make_shared<MapEntityItem>(
                object(R"({"id": "8", "type": "Building", "latitude": "40.71", "longitude": -74.01})")),
            false, 8 },
        { "without identifier", std::make_shared<MapPropertyItem>(object(R"({"location": [[40.71], [-74.01]]})")),
            std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is passed as a MapPropertyItem reference, so whether it is a listing, a
        // building or neither can only be learnt from the object itself at run time.
        const POIItem poi(*c.item);
        EXPECT_EQ(poi.isProperty, c.isProperty);
        EXPECT_EQ(poi.id, c.id);
        EXPECT_FALSE(poi.name.has_value());
        EXPECT_EQ(poi.position(), (Coordinate { 40.71, -74.01 }));

        const auto back = poi.mapPropertyItem();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->itemId, c.id);
        // The restored item has two location fields, and both have to be filled from the one
        // position.
        EXPECT_EQ(back->itemLocation, (Coordinate { 40.71, -74.01 }));
        EXPECT_EQ(back->itemLocationCoordinate, (Coordinate { 40.71, -74.01 }));
        // The way back must also pick the right class: a tagged item returns as a MapEntityItem,
        // an untagged one as something that fails this cast.
        const auto* entity = dynamic_cast<const MapEntityItem*>(back.get());
        EXPECT_EQ(entity != nullptr, c.isProperty.has_value());
        if (entity) {
            EXPECT_EQ(entity->type, *c.isProperty ? MapEntityItem::Type::property : MapEntityItem::Type::building);
        }
    }
}

// --- Renderer

std::shared_ptr<Cluster> clusterOf(const QList<Coordinate>& positions)
{
    // The list must not be empty, because its first position becomes the cluster's own.
    // Identifiers count from 1 in list order, and that order matters: the renderer measures
    // distances from the first item.
    QList<std::shared_ptr<ClusterItem>> items;
    for (qsizetype i = 0; i < positions.size(); ++i)
        items.append(std::make_shared<POIItem>(positions[i], qint64(i + 1)));
    return std::make_shared<Cluster>(positions.first(), items);
}

TEST(MapClusterRenderer, DrawsAsOneMarkerByCountZoomAndDistanceFromTheFirstItem)
{
    // Bearings are in degrees clockwise from north, so the default of 90 places points to the
    // east.
    const auto at = [](double metres, double bearing = 90) { return coordinateAtDistance(city, metres, bearing); };
    const auto spread = clusterOf({ city, at(30), at(60), at(100) }); // four over 100 m
    const auto close3 = clusterOf({ city, at(5, 0), at(8, 200) });
    const auto close4 = clusterOf({ city, at(3), at(4, 180), at(7.5, 300) });
    struct Case
    {
        const char* name;
        std::shared_ptr<Cluster> cluster;
        float zoom;
        bool asCluster;
    };
    // Two rules lead to one marker. Four or more items merge up to zoom 19 however far apart;
    // otherwise at least two items must all lie within 8 m of the first, at a zoom from 5 to 20.
    // At 19.5 the spread four fail both, since one is 100 m away, while the close four, at most
    // 7.5 m away, pass the second. Three items reaching 9 m fail even at 12. NaN fails because no
    // range comparison with it is true.
    const Case cases[] = {
        { "one item", clusterOf({ city }), 12, false },
        // Placed north: coordinateAtDistance and distanceBetween agree to a nanometre, not exactly, and
        // eastward the 8 m measure a hair more than 8.
        { "two 8 m apart", clusterOf({ city, at(8, 0) }), 12, true },
        { "two 8.01 m apart", clusterOf({ city, at(8.01) }), 12, false },
        { "three close at 5", close3, 5, true },
        { "three close at 12", close3, 12, true },
        { "three close at 20", close3, 20, true },
        { "three close at 4.99", close3, 4.99f, false },
        { "three close at 20.01", close3, 20.01f, false },
        { "four close at 20.01", close4, 20.01f, false },
        { "four close at NaN", close4, std::nanf(""), false },
        { "four over 100 m at 19", spread, 19, true },
        { "four over 100 m at 19.5", spread, 19.5f, false },
        { "four close at 19.5", close4, 19.5f, true },
        // 12 m from each other, 6 m from the first: only the first counts.
        { "either side of the first", clusterOf({ city, at(6, 90), at(6, 270) }), 20, true },
        { "three spread at 12", clusterOf({ city, at(4), at(9) }), 12, false },
    };
    // The decision rests on the cluster and the zoom passed in, so a renderer without a map is
    // enough here.
    MapClusterRenderer renderer(nullptr, std::make_shared<MapClusterIconGenerator>());
    for (const Case& c : cases)
        EXPECT_EQ(renderer.shouldRenderAsCluster(*c.cluster, c.zoom), c.asCluster) << c.name;
}

class NoMarkerDelegate : public ClusterRendererDelegate
{
public:
    // Returning null declines to supply a marker; the renderer then has to make a plain one
    // itself. The counter shows that it did ask, once for each item drawn singly.
    std::shared_ptr<Marker> rendererMarkerFor(DefaultClusterRenderer&, const std::any&) override
    {
        ++asked;
        return nullptr;
    }
    int asked = 0;
};

class MapClusterRendererTest : public kittest::KitTest
{
protected:
    // At 19.5 the zoom is past 19, the limit for merging by count alone, so four items over 100 m
    // start out as separate markers.
    void SetUp() override
    {
        KitTest::SetUp();
        map.setViewSize(QSizeF(390, 844));
        map.setCamera(CameraPosition(city, 19.5f));
        advance(0);
    }
    MapModel map;
};

TEST_F(MapClusterRendererTest, MarkersThatLeaveGoAtOnceAndLoseTheirUserDataHalfASecondLater)
{
    auto renderer = std::make_shared<MapClusterRenderer>(&map, std::make_shared<MapClusterIconGenerator>());
    NoMarkerDelegate delegate;
    // The renderer is given the address of a local object. The delegate therefore has to outlive
    // it, which the reset near the end ensures.
    renderer->setDelegate(&delegate);
    const auto at = [](double metres) { return coordinateAtDistance(city, metres, 90); };
    renderer->renderClusters({ clusterOf({ city, at(30), at(60), at(100) }) });
    // Four items over 100 m at 19.5: a plain marker each, though the delegate gave none.
    EXPECT_EQ(delegate.asked, 4);
    ASSERT_EQ(map.markers().size(), 4);
    // A copy of the list taken before the next render, so the markers that leave can still be
    // examined once the renderer has replaced them.
    const auto first = renderer->markers();
    // The pointer form of any_cast yields null unless the stored type matches exactly, so this
    // also checks that the item is stored as a ClusterItem pointer and not as a POIItem pointer.
    for (const auto& marker : first)
        EXPECT_TRUE(std::any_cast<std::shared_ptr<ClusterItem>>(&marker->userData()));

    // Zooming out: the cluster is one marker with its icon, the old ones leave at once.
    map.setCamera(CameraPosition(city, 18));
    advance(0);
    renderer->renderClusters({ clusterOf({ city, at(30), at(60), at(100) }) });
    ASSERT_EQ(map.markers().size(), 1);
    EXPECT_FALSE(map.markers().first()->icon().isNull());
    EXPECT_EQ(map.markers().first()->groundAnchor(), QPointF(0.5, 0.5));
    // Removal has two steps: the marker loses its map at once, but keeps its user data for another
    // 500 ms.
    for (const auto& marker : first) {
        EXPECT_EQ(marker->map(), nullptr);
        EXPECT_TRUE(marker->userData().has_value());
    }
    advance(499);
    EXPECT_TRUE(first.first()->userData().has_value());
    advance(1);
    for (const auto& marker : first)
        EXPECT_FALSE(marker->userData().has_value());

    // A renderer that goes with clears still pending finishes them.
    const auto second = renderer->markers();
    map.setCamera(CameraPosition(city, 12));
    advance(0);
    renderer->renderClusters({});
    EXPECT_TRUE(second.first()->userData().has_value());
    // No time passes between the render and this reset, so the user data can only have been
    // cleared by the renderer's destruction, not by the clock.
    renderer.reset();
    EXPECT_FALSE(second.first()->userData().has_value());
    // Runs the clock past the moment the clear was due, with the renderer already gone: a timer
    // left behind would fire here.
    advance(1000);
}

// --- Count icons

// The bounding box of the near-black pixels.
QRect darkPixels(const QImage& image)
{
    // Starts as a null rectangle, which united() ignores, so the box grows from the first matching
    // pixel. An image with no dark pixel returns it still empty, which the callers test for.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200 && qGray(pixel.rgb()) < 60)
                box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

TEST_F(MapClusterRendererTest, CountIconsWriteTheExactCountInBlackCentredOnTheAnnotationImage)
{
    const QImage base = *UIImage::named(QStringLiteral("map_view_annotation"));
    MapClusterIconGenerator generator;
    // A default rectangle has width 0, so the first count passes the width comparison with any
    // visible text.
    QRect previous;
    for (quint64 count : { 7, 250, 1234 }) {
        SCOPED_TRACE(count);
        const QImage icon = generator.iconForSize(count);
        ASSERT_EQ(icon.size(), base.size());
        const QRect text = darkPixels(icon);
        ASSERT_FALSE(text.isEmpty());
        // The annotation picture must have no near-black pixels of its own, or the box would
        // measure the picture instead of the digits.
        EXPECT_TRUE(darkPixels(base).isEmpty());
        // center() gives a pixel index, and the half turns it into a distance from the edge. In an
        // icon 40 pixels wide, text over columns 18 to 21 has the index 19, hence 19.5 against a
        // middle of 20, well within 1.5.
        EXPECT_NEAR(text.center().x() + 0.5, icon.width() / 2.0, 1.5);
        EXPECT_NEAR(text.center().y() + 0.5, icon.height() / 2.0, 3);
        // Wider with every digit: the whole number is written, never a bucket with "+".
        EXPECT_GT(text.width(), previous.width());
        previous = text;
    }
    // Buckets and backgrounds given to the initialisers change nothing.
    EXPECT_EQ(MapClusterIconGenerator({ 10, 50 }).iconForSize(250), generator.iconForSize(250));
    EXPECT_EQ(MapClusterIconGenerator({ 10, 50 }, QList<QColor> { Qt::red, Qt::blue }).iconForSize(250),
        generator.iconForSize(250));

    // Kept to the end, since after this no catalogue picture can be found. The generator drew a 7
    // before, so a null image shows that it looks the picture up again and does not draw bare
    // digits without it.
    UIImage::setCatalogFolders({ QStringLiteral("/nonexistent") });
    EXPECT_TRUE(generator.iconForSize(7).isNull());
}

// --- Map view helpers

class MapViewHelpersTest : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The root moves to the temporary folder before the standard store is reset, so
        // preferences used from here on start afresh and away from real files. TearDown follows
        // the same order on the way back.
        FileLocations::setRoot(dir.path());
        PreferenceStore::resetStandard();
        view.resize(390, 844);
        // The model gets its size directly, without waiting for a layout pass of the view. The
        // projection depends on it: the camera target falls at half of 390 by 844, which is (195,
        // 422).
        view.model().setViewSize(QSizeF(390, 844));
    }
    void TearDown() override
    {
        FileLocations::setRoot({});
        PreferenceStore::resetStandard();
        KitTest::TearDown();
    }
    MapModel& map() { return view.model(); }

    // Declared before the view, so the folder outlives it.
    testsupport::TempDir dir;
    MapView view;
};

TEST_F(MapViewHelpersTest, CityCameraZoomRangeAndStyle)
{
    MapViewHelpers::setVeltmoorPosition(view);
    EXPECT_EQ(map().camera().target, (Coordinate { 40.7237558, -74.0026127 }));
    EXPECT_EQ(map().camera().zoom, 10.0f);
    // The position is set in one step, without an animation, so the checks need no clock.
    EXPECT_FALSE(map().isMoving());

    MapViewHelpers::setDefaultZoomRange(view);
    EXPECT_EQ(map().minimumZoom(), 10.0f);
    EXPECT_EQ(map().maximumZoom(), 19.0f);
    // Asks for 20, and the range set just before holds it at 19.
    MapViewHelpers::setCamera(view, 40.7, -74.0, 20);
    EXPECT_EQ(map().camera().zoom, 19.0f);

    const QString good = dir.filePath(QStringLiteral("style.json"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"featureType": "landscape", "stylers": [{"color": "#102030"}]}])");
    file.close();
    MapViewHelpers::setStyle(view, QUrl::fromLocalFile(good));
    ASSERT_FALSE(map().style().isEmpty());
    const MapStyle kept = map().style();

    const QString malformed = dir.filePath(QStringLiteral("bad.json"));
    QFile bad(malformed);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();
    // Records from its construction on, so it has to exist before the failing loads. The good
    // style was loaded earlier, and the final comparison expects exactly the two failure lines, in
    // loop order.
    const testsupport::DebugLines printed;
    for (const QString& path : { dir.filePath(QStringLiteral("missing.json")), malformed }) {
        MapViewHelpers::setStyle(view, QUrl::fromLocalFile(path));
        // A failed load must leave the earlier style standing, so the rule count and the drawing
        // are compared with the copy and not with an empty style.
        EXPECT_EQ(map().style().rules().size(), kept.rules().size());
        EXPECT_TRUE(map().style().drawsTilesLike(kept));
    }
    EXPECT_EQ(printed.all(),
        (QStringList {
            QStringLiteral("Loading map style failed. ") + QUrl::fromLocalFile(dir.filePath("missing.json")).toString(),
            QStringLiteral("Loading map style failed. ") + QUrl::fromLocalFile(malformed).toString() }));
}

TEST_F(MapViewHelpersTest, ShowLocationFollowsTheAuthorisation)
{
    using S = services::LocationAuthorizationStatus;
    const std::pair<S, bool> cases[] = { { S::notDetermined, false }, { S::restricted, false }, { S::denied, false },
        { S::authorizedAlways, true }, { S::authorizedWhenInUse, true } };
    for (const auto& [status, shown] : cases) {
        services::LocationService::shared().setAuthorizationStatus(status);
        // Switched off first, so that a layer found on can only come from the call. Showing turns
        // it on just for the two authorised statuses, whereas hiding turns it off for all five.
        map().setMyLocationEnabled(false);
        MapViewHelpers::showLocation(view, true);
        EXPECT_EQ(map().isMyLocationEnabled(), shown) << int(status);
        // An undecided or refused status leaves the layer as it was, on included.
        map().setMyLocationEnabled(true);
        MapViewHelpers::showLocation(view, true);
        EXPECT_TRUE(map().isMyLocationEnabled());
        MapViewHelpers::showLocation(view, false);
        EXPECT_FALSE(map().isMyLocationEnabled());
    }
}

TEST_F(MapViewHelpersTest, ConversionsGoThroughTheProjection)
{
    MapViewHelpers::setVeltmoorPosition(view, 14);
    EXPECT_TRUE(MapViewHelpers::points(view, {}).isEmpty());
    EXPECT_TRUE(MapViewHelpers::coordinates(view, {}).isEmpty());
    // Compared exactly: the camera target must land on the centre of the view, 390 / 2 and 844 /
    // 2.
    EXPECT_EQ(MapViewHelpers::point(view, MapViewHelpers::veltmoorCoordinate), QPointF(195, 422));
    const QList<Coordinate> places { city, coordinateAtDistance(city, 800, 45) };
    const QList<Coordinate> back = MapViewHelpers::coordinates(view, MapViewHelpers::points(view, places));
    ASSERT_EQ(back.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // A tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground, which leaves
        // room for floating-point rounding and nothing more.
        EXPECT_NEAR(back[i].latitude, places[i].latitude, 1e-9);
        EXPECT_NEAR(back[i].longitude, places[i].longitude, 1e-9);
    }
    const auto [touched, at] = MapViewHelpers::coordinate(view, QPointF(195, 422));
    EXPECT_EQ(at, QPointF(195, 422));
    EXPECT_NEAR(touched.latitude, city.latitude, 1e-9);
}

TEST_F(MapViewHelpersTest, OverlaysHaveTheAppsLookAndTitles)
{
    const QColor red(255, 60, 100);
    const QList<Coordinate> triangle { city, coordinateAtDistance(city, 300, 0), coordinateAtDistance(city, 300, 90) };

    const auto plain = MapViewHelpers::addPolygon(view, triangle, red);
    // An untouched overlay supplies the expected stroke: without a width argument the helper must
    // leave both colour and width at the platform's defaults, and with one it sets both.
    const PolygonOverlay defaults;
    EXPECT_EQ(plain->title(), QStringLiteral("Polygon color: #ff3c64"));
    EXPECT_TRUE(plain->isTappable());
    EXPECT_EQ(plain->strokeColor(), defaults.strokeColor());
    EXPECT_EQ(plain->strokeWidth(), defaults.strokeWidth());
    // rgb() leaves the alpha out, so the colour is compared here and the opacity on the next line,
    // with room for rounding to 8 bits (64 / 255 is 0.251).
    EXPECT_EQ(plain->fillColor().rgb(), red.rgb());
    EXPECT_NEAR(plain->fillColor().alphaF(), 0.25, 0.005);
    EXPECT_EQ(plain->zIndex(), 0);
    EXPECT_EQ(plain->map(), &map());
    const auto stroked = MapViewHelpers::addPolygon(view, triangle, red, 2.5);
    EXPECT_EQ(stroked->strokeColor(), red);
    EXPECT_EQ(stroked->strokeWidth(), 2.5);

    const auto line = MapViewHelpers::addLines(view, triangle, red, 2);
    EXPECT_EQ(line->title(), QStringLiteral("Polyline color: #ff3c64"));
    EXPECT_EQ(line->path().coordinates(), triangle);
    // The z-indexes stack the kinds whatever the order of adding: polygons at 0, lines at 10,
    // circles at 20.
    EXPECT_EQ(line->zIndex(), 10);
    EXPECT_EQ(line->strokeWidth(), 2);

    const auto outline = MapViewHelpers::addPolygonline(view, triangle, red, 2);
    EXPECT_EQ(outline->title(), QStringLiteral("Polygonline color: #ff3c64"));
    // The outline is closed by repeating its first point, so three corners give four, with index 3
    // equal to index 0. An empty list has no first point to repeat and yields an empty path that
    // still has its title.
    ASSERT_EQ(outline->path().count(), 4);
    EXPECT_EQ(outline->path().coordinateAtIndex(3), triangle.first());
    const auto empty = MapViewHelpers::addPolygonline(view, {}, red, 2);
    EXPECT_TRUE(empty->path().isEmpty());
    EXPECT_EQ(empty->title(), QStringLiteral("Polygonline color: #ff3c64"));

    MapViewHelpers::addCircles(view, triangle.mid(0, 2), red);
    int circles = 0;
    // The map also holds the polygons and lines added above, so the cast picks out the circles.
    // The count afterwards makes sure that the checks inside really ran.
    for (const auto& overlay : map().overlays()) {
        if (const auto* circle = dynamic_cast<const CircleOverlay*>(overlay.get())) {
            ++circles;
            EXPECT_EQ(circle->radius(), 100);
            EXPECT_EQ(circle->strokeWidth(), 3);
            EXPECT_EQ(circle->strokeColor(), red);
            EXPECT_EQ(circle->zIndex(), 20);
            EXPECT_TRUE(circle->isTappable());
        }
    }
    EXPECT_EQ(circles, 2);

    // GeoJSON puts the longitude first, so [-74.0, 40.7] is latitude 40.7. The two polygons become
    // two overlays in one layer.
    const auto features = GeoJsonParser::parse(
        R"({"type": "MultiPolygon", "coordinates": [[[[-74.0, 40.7], [-73.99, 40.7], [-73.99, 40.71]]],
            [[[-74.02, 40.72], [-74.01, 40.72], [-74.01, 40.73]]]]})");
    ASSERT_TRUE(features.has_value());
    const auto plainLayer = MapViewHelpers::addGeometry(view, *features);
    EXPECT_FALSE(plainLayer->style().strokeColor.has_value());
    EXPECT_FALSE(plainLayer->style().fillColor.has_value());
    EXPECT_EQ(plainLayer->style().width, 0.25);
    QStringList titles;
    for (const auto& drawn : plainLayer->drawn())
        titles << std::get<std::shared_ptr<PolygonOverlay>>(drawn)->title();
    // Without a colour the title says none, and the suffix is the polygon's position in the layer,
    // counted from 0.
    EXPECT_EQ(titles, (QStringList { "Polygon color: none+0", "Polygon color: none+1" }));
    const auto green = MapViewHelpers::addGeometry(view, *features, 1, QColor(0x98, 0xff, 0x6b), "hood", "Soho");
    // Index 1 is the second polygon, hence the +1 at the end of its title.
    const auto greenFirst = std::get<std::shared_ptr<PolygonOverlay>>(green->drawn().at(1));
    EXPECT_EQ(greenFirst->title(), QStringLiteral("Polygon color: #98ff6b+1"));
    EXPECT_NEAR(green->style().fillColor->alphaF(), 0.1, 0.005);
    EXPECT_EQ(green->style().styleID, QStringLiteral("hood"));

    const auto marker = MapViewHelpers::addAnnotation(view, city, QImage(16, 16, QImage::Format_ARGB32), plain);
    EXPECT_EQ(marker->drawPolygon, plain);
    EXPECT_FALSE(marker->markers.has_value());
    EXPECT_EQ(marker->position(), city);
    EXPECT_EQ(marker->map(), &map());
    auto* icon = qobject_cast<View*>(marker->iconView());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->frame().size(), QSizeF(30, 30));
    // Half of the 30-point side, which makes the white icon view a circle.
    EXPECT_EQ(icon->cornerRadius(), 15);
    EXPECT_EQ(icon->backgroundColor(), QColor(Qt::white));
}

TEST_F(MapViewHelpersTest, ZoomToCoordinatesEndsOnTheLastCallsBounds)
{
    MapViewHelpers::setVeltmoorPosition(view, 12);
    // An empty list has no bounds to fit, so the camera must stay put. Settling first gives any
    // work started by the call time to show itself.
    MapViewHelpers::zoomToCoordinates(view, {});
    testsupport::settle();
    EXPECT_EQ(map().camera().zoom, 12.0f);

    const QList<Coordinate> far { { 40.60, -74.10 }, { 40.62, -74.08 } };
    const QList<Coordinate> near { coordinateAtDistance(city, 200, 0), coordinateAtDistance(city, 200, 180) };
    // The target is worked out from the same size and zoom limits that the helper's move is
    // subject to, so it can be compared exactly. The points lie 200 m north and south of the city,
    // which puts the centre on it.
    const auto expected = CameraUpdate::fit(CoordinateBounds(near))
                              .resolve(map().camera(), map().viewSize(), map().minimumZoom(), map().maximumZoom());
    ASSERT_TRUE(expected.has_value());
    // Far and near alternate in quick succession and near is always last. Should an earlier far
    // request finish late, it must not win over the newer one.
    for (int round = 0; round < 5; ++round) {
        MapViewHelpers::zoomToCoordinates(view, far);
        MapViewHelpers::zoomToCoordinates(view, near);
    }
    // The clock is moved inside the condition, past one whole animation per try, because a move
    // may begin only some time after the call and would not end without it.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        advance(MapModel::animationDurationMs + 50);
        return !map().isMoving() && map().camera().target == expected->target;
    }));
    // Nothing late moves it afterwards.
    QThreadPool::globalInstance()->waitForDone();
    const int moveMs = int(MapModel::animationDurationMs) + 50;
    // Five more steps, each longer than an animation and with events handled first, so a result
    // delivered late would have both started and finished its move before the checks.
    testsupport::settle({ .advanceMs = 5 * moveMs, .frameMs = moveMs, .eventsFirst = true });
    EXPECT_EQ(map().camera().target, expected->target);
    EXPECT_EQ(map().camera().zoom, expected->zoom);

    // One coordinate fits bounds of no size: the most the range allows.
    MapViewHelpers::setDefaultZoomRange(view);
    MapViewHelpers::zoomToCoordinates(view, { city });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        advance(MapModel::animationDurationMs + 50);
        return map().camera().zoom == 19.0f;
    }));
    EXPECT_NEAR(map().camera().target.latitude, city.latitude, 1e-9);
    EXPECT_NEAR(map().camera().target.longitude, city.longitude, 1e-9);
}

} // namespace
