// The clustering library: the distance-based algorithm against a plain all-pairs reference of
// its rule, the cluster manager's coalesced requests, camera observation, events and taps, the
// default renderer's passes and hooks, and the default icon generator.
#include "platform/map/ClusterManager.h"
#include "platform/map/DefaultClusterIconGenerator.h"
#include "platform/map/DefaultClusterRenderer.h"
#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"
#include "platform/ui/AnimationClock.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include <cmath>

using namespace platform;
using namespace platform::map;

namespace {

const Coordinate city { 40.7237558, -74.0026127 };

struct TestItem : ClusterItem
{
    // The base class asks only for a position, so the id exists purely for the tests: it lets them
    // write a cluster as a short list of numbers and compare it with another.
    TestItem(const Coordinate& at, int id)
        : at(at)
        , id(id)
    {
    }
    Coordinate position() const override { return at; }
    Coordinate at;
    int id;
};

using Items = QList<std::shared_ptr<ClusterItem>>;

// The cast is unchecked. It holds because each item these tests build is a TestItem; an item of
// another class passed through here would be undefined behaviour.
int idOf(const std::shared_ptr<ClusterItem>& item)
{
    return static_cast<const TestItem&>(*item).id;
}

// Each cluster written as its item ids, centre first: "3:3,1,7".
QStringList describe(const QList<std::shared_ptr<Cluster>>& clusters)
{
    QStringList out;
    for (const auto& cluster : clusters) {
        QStringList ids;
        for (const auto& item : cluster->items())
            ids << QString::number(idOf(item));
        // This check sits in the helper so that each test that describes clusters also proves that
        // a cluster's position is exactly that of its first item, the centre, and not an average.
        // It needs clusters that hold at least one item.
        EXPECT_EQ(cluster->position(), cluster->items().first()->position());
        out << ids.join(',');
    }
    return out;
}

// The rule written plainly: every centre looks at every item.
QStringList referenceClusters(const Items& all, int zoom)
{
    // Items without a valid position are dropped before anything is numbered, so the indices below
    // count valid items only. Their order is kept, and it matters: earlier items get the first
    // chance to become centres.
    Items items;
    for (const auto& item : all) {
        if (item->position().isValid())
            items.append(item);
    }
    // The reach is 100 screen points turned into map points: the world is 256 points wide at zoom
    // 0 and doubles with each level. At zoom 14 that gives 100 * 2^28 / (256 * 2^14) = 6400 map
    // points, and each zoom further in halves it.
    const double reach = 100 * mapWorldWidth / (256 * std::exp2(zoom));
    const qsizetype n = items.size();
    QList<MapPoint> points;
    for (const auto& item : items)
        points.append(mapPointForCoordinate(item->position()));
    // The owner is an index into the list of centres, not into the items, and -1 means not taken
    // yet. The distance is the squared one to the present owner and means nothing while the owner
    // is -1.
    QList<int> owner(n, -1);
    QList<double> distance(n, 0);
    QList<int> centres;
    for (qsizetype i = 0; i < n; ++i) {
        // An item already taken by an earlier centre never becomes a centre itself, even if a
        // later centre takes it over. This is why the result depends on the order of the items.
        if (owner[i] >= 0)
            continue;
        centres.append(int(i));
        for (qsizetype j = 0; j < n; ++j) {
            const double dx = points[j].x - points[i].x;
            const double dy = points[j].y - points[i].y;
            // Reach is tested per axis, so the area is a square box with its edges included: an
            // item at the corner joins although it lies about 1.41 reaches away. Nothing wraps at
            // the 180th meridian, so points on its two sides count as a world's width apart.
            if (std::abs(dx) > reach || std::abs(dy) > reach)
                continue;
            const double squared = dx * dx + dy * dy;
            // The comparison is strict, so on a tie the earlier centre keeps the item. The inner
            // loop also visits the centre itself, which takes itself at distance 0; nothing is
            // smaller than that, so a centre, or an item on its very spot, can't be taken away and
            // no cluster ends up empty.
            if (owner[j] < 0 || squared < distance[j]) {
                owner[j] = int(centres.size() - 1);
                distance[j] = squared;
            }
        }
    }
    QStringList out;
    for (qsizetype c = 0; c < centres.size(); ++c) {
        // The centre comes first and the others follow in the order they were added, not in the
        // order they were taken. A centre 2 that took over item 1 therefore reads "2,1".
        QStringList ids { QString::number(idOf(items[centres[c]])) };
        for (qsizetype j = 0; j < n; ++j) {
            if (owner[j] == c && j != centres[c])
                ids << QString::number(idOf(items[j]));
        }
        out << ids.join(',');
    }
    return out;
}

// Shifts a coordinate in the projected plane rather than in degrees or metres. The clustering rule
// measures in that plane too, so an offset written as 0.8 of the reach means the same at any
// latitude.
Coordinate offsetByMapPoints(const Coordinate& from, double dx, double dy)
{
    const MapPoint p = mapPointForCoordinate(from);
    return coordinateForMapPoint({ p.x + dx, p.y + dy });
}

TEST(DistanceBasedClustering, MatchesThePlainRuleOnRandomSets)
{
    // The fixed seed makes a failing round come up again on the next run.
    QRandomGenerator random(20261217);
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        // The zoom runs from 3 to 20 and the layout cycles through four kinds, so each kind gets
        // 15 rounds. Both counters step together, so layouts 0 and 2 meet only odd zooms here and
        // 1 and 3 only even ones; the check at the next zoom below fills in the other half.
        const int zoom = 3 + round % 18;
        const double reach = NonHierarchicalDistanceBasedAlgorithm::clusterDistanceAtZoom(zoom);
        Items items;
        int id = 0;
        const int kind = round % 4;
        const int count = 50 + int(random.bounded(400));
        // Spots a few boxes apart, so clusters meet and steal items from each other.
        QList<Coordinate> spots;
        for (int s = 0; s < 12; ++s)
            spots.append(offsetByMapPoints(
                city, (random.generateDouble() - 0.5) * reach * 12, (random.generateDouble() - 0.5) * reach * 12));
        for (int i = 0; i < count; ++i) {
            Coordinate at;
            const Coordinate& spot = spots[int(random.bounded(spots.size()))];
            switch (kind) {
            case 0: // spread over a few dozen boxes
                at = offsetByMapPoints(
                    city, (random.generateDouble() - 0.5) * reach * 16, (random.generateDouble() - 0.5) * reach * 16);
                break;
            case 1: // clumped around a few spots
                // Offsets stay within 0.3 of the reach on each axis, so two items of the same
                // clump are at most 0.6 apart and always inside each other's box. The competition
                // is between neighbouring clumps.
                at = offsetByMapPoints(
                    spot, (random.generateDouble() - 0.5) * reach * 0.6, (random.generateDouble() - 0.5) * reach * 0.6);
                break;
            case 2: // many on the very same spots
                at = spot;
                break;
            default: // on the edges of a box around a spot, and just outside
                // Each axis is shifted by -1, 0 or 1 reach, and the x shift is sometimes a
                // millionth longer. That puts items right at the limit of the box, where a wrong
                // choice between "less" and "less or equal" would show up as a different cluster.
                at = offsetByMapPoints(spot, reach * (random.bounded(3) - 1.0) * (random.bounded(2) ? 1 : 1.000001),
                    reach * (random.bounded(3) - 1.0));
                break;
            }
            // Items 5, 102, 199 and so on get a latitude that isn't a number. With at least 50
            // items, each round has one or more of them. They still use up an id, so the algorithm
            // has to leave them out without disturbing the order of the others.
            if (i % 97 == 5)
                at = Coordinate { NAN, at.longitude };
            items.append(std::make_shared<TestItem>(at, id++));
        }
        NonHierarchicalDistanceBasedAlgorithm algorithm;
        algorithm.addItems(items);
        const QStringList expected = referenceClusters(items, zoom);
        ASSERT_EQ(describe(algorithm.clustersAtZoom(zoom)), expected) << "round " << round << " zoom " << zoom;
        // The same items at the next zoom, from the same index.
        ASSERT_EQ(describe(algorithm.clustersAtZoom(zoom + 1)), referenceClusters(items, zoom + 1));
        // Counts the clusters compared, so the test can't pass on nearly empty sets: the total
        // over all rounds has to exceed 1000.
        checked += int(expected.size());
    }
    EXPECT_GT(checked, 1000);
}

TEST(DistanceBasedClustering, ATakenItemMovesOnlyToAStrictlyCloserCentreAndListsComeCentreFirst)
{
    const int zoom = 14;
    const double reach = NonHierarchicalDistanceBasedAlgorithm::clusterDistanceAtZoom(zoom);
    EXPECT_DOUBLE_EQ(reach, 100.0 * (1 << 28) / (256.0 * (1 << 14)));
    // 0 takes 1 (0.8 reach away); 2 lies 0.7 reach from 1, so 1 moves to it and is listed after
    // its new centre. 4 lies 0.5 reach from 3 and 0.7 from 5, so it stays with 3.
    NonHierarchicalDistanceBasedAlgorithm algorithm;
    // Ten reaches east keeps the second group apart from the first. Item 2 lies 1.5 reaches out,
    // so 8.5 separate it from item 3; one zoom further out the reach doubles and the gap is still
    // 4.25.
    const Coordinate far = offsetByMapPoints(city, reach * 10, 0);
    algorithm.addItems({
        std::make_shared<TestItem>(city, 0),
        std::make_shared<TestItem>(offsetByMapPoints(city, reach * 0.8, 0), 1),
        std::make_shared<TestItem>(offsetByMapPoints(city, reach * 1.5, 0), 2),
        std::make_shared<TestItem>(far, 3),
        std::make_shared<TestItem>(offsetByMapPoints(far, reach * 0.5, 0), 4),
        std::make_shared<TestItem>(offsetByMapPoints(far, reach * 1.2, 0), 5),
        std::make_shared<TestItem>(city, 6),
    });
    // 6 shares 0's spot.
    EXPECT_EQ(describe(algorithm.clustersAtZoom(zoom)), QStringList({ "0,6", "2,1", "3,4", "5" }));
    // One zoom out the box doubles and everything near the city joins 0.
    EXPECT_EQ(describe(algorithm.clustersAtZoom(zoom - 1)), QStringList({ "0,1,2,6", "3,4,5" }));
}

TEST(DistanceBasedClustering, EveryItemLandsInExactlyOneClusterAtTheWorldsEdgesToo)
{
    // A city's spread, a lone item across the world, and the world's corners and edges, where a box
    // reaches past the map.
    const Coordinate spots[]
        = { city, offsetByMapPoints(city, 500, 300), offsetByMapPoints(city, -800, 100), { -33.9, 151.2 }, { 0, 180 },
              { 0, -180 }, { 85.0511, 179.9999 }, { -85.0511, -179.9999 }, { 85.0511, 0 }, { -85.0511, 0 }, { 0, 0 } };
    Items items;
    int id = 0;
    for (const Coordinate& spot : spots)
        items.append(std::make_shared<TestItem>(spot, id++));
    NonHierarchicalDistanceBasedAlgorithm algorithm;
    algorithm.addItems(items);
    for (int zoom = 0; zoom <= 21; zoom += 3) {
        SCOPED_TRACE(zoom);
        // The ids run from 0 without gaps, so they serve as indices here. A count of 0 would be a
        // lost item and 2 an item left in its old cluster after it moved, so a list of ones rules
        // out both.
        QList<int> seen(items.size(), 0);
        for (const auto& cluster : algorithm.clustersAtZoom(zoom)) {
            for (const auto& item : cluster->items())
                ++seen[idOf(item)];
        }
        EXPECT_EQ(seen, QList<int>(items.size(), 1));
    }
}

TEST(DistanceBasedClustering, RemovingAndClearingItemsKeepsTheOrderOfTheRest)
{
    NonHierarchicalDistanceBasedAlgorithm algorithm;
    Items items;
    for (int i = 0; i < 300; ++i)
        items.append(std::make_shared<TestItem>(offsetByMapPoints(city, i * 700.0, (i % 7) * 900.0), i));
    // Latitude 91 is out of range, so this item sits at index 300 of the list but is never
    // counted: 300 valid items and the three below make 303.
    items.append(std::make_shared<TestItem>(Coordinate { 91, 0 }, 999));
    // Three more on the spot of item 10: they share its fate until it goes.
    for (int i = 0; i < 3; ++i)
        items.append(std::make_shared<TestItem>(items[10]->position(), 500 + i));
    algorithm.addItems(items);
    EXPECT_EQ(algorithm.itemCount(), 303);

    Items kept;
    for (int i = 0; i < 303; ++i) {
        // Steps over the invalid item at index 300, so that i runs over the 303 valid ones: i =
        // 300, 301 and 302 stand for the three items that share the spot of item 10.
        const auto& item = items[i < 300 ? i : i + 1];
        // Removes the 101 multiples of 3 from 0 to 300 and item 10, which leaves 303 - 102 = 201.
        // On the shared spot, item 10 and id 500 go while 501 and 502 stay, so taking one item off
        // a spot must not take its neighbours along.
        if (i % 3 == 0 || i == 10)
            algorithm.removeItem(item);
        else
            kept.append(item);
    }
    // Removing an item a second time must change nothing, neither the count checked next nor the
    // clusters.
    algorithm.removeItem(items[0]); // gone already
    EXPECT_EQ(algorithm.itemCount(), 201);
    for (int zoom : { 12, 15, 18 })
        EXPECT_EQ(describe(algorithm.clustersAtZoom(zoom)), referenceClusters(kept, zoom)) << zoom;

    algorithm.clearItems();
    EXPECT_TRUE(algorithm.clustersAtZoom(12).isEmpty());
    // The same object goes in again after the clearing, so nothing of its earlier stay may get in
    // the way.
    algorithm.addItems({ items[5] });
    EXPECT_EQ(describe(algorithm.clustersAtZoom(12)), QStringList({ "5" }));
}

// Loads in bulk into an empty index and into one that holds items already, single additions and
// removals between them, spots shared across loads, and the coordinates (0, 0) and (-0, -0), which
// are one place: every step clusters as the plain rule does over the items in the order they came.
TEST(DistanceBasedClustering, BulkLoadsSingleAdditionsAndRemovalsMixedMatchThePlainRule)
{
    QRandomGenerator random(551);
    const int zoom = 13;
    const double reach = NonHierarchicalDistanceBasedAlgorithm::clusterDistanceAtZoom(zoom);
    // The two zeros compare equal but differ in their bits, so an index that told spots apart by
    // raw bits would split one place in two.
    QList<Coordinate> spots { { 0, 0 }, { -0.0, -0.0 } };
    for (int s = 0; s < 40; ++s)
        spots.append(offsetByMapPoints(
            city, (random.generateDouble() - 0.5) * reach * 20, (random.generateDouble() - 0.5) * reach * 20));
    int id = 0;
    // Draws from just 42 spots, so a load of hundreds puts many items on each and shares spots
    // with earlier loads. The id is captured by reference and runs on across loads, which keeps
    // every id unique.
    auto batch = [&](int count) {
        Items items;
        for (int i = 0; i < count; ++i)
            items.append(std::make_shared<TestItem>(spots[int(random.bounded(spots.size()))], id++));
        return items;
    };

    NonHierarchicalDistanceBasedAlgorithm algorithm;
    Items expected = batch(700);
    algorithm.addItems(expected);
    for (const auto& item : batch(5)) {
        algorithm.addItem(item);
        expected.append(item);
    }
    const Items more = batch(900);
    algorithm.addItems(more);
    expected += more;
    for (int z : { zoom, zoom + 3 })
        ASSERT_EQ(describe(algorithm.clustersAtZoom(z)), referenceClusters(expected, z)) << z;

    // Enough removals to close the gaps, then one more load onto what is left.
    Items kept;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Three of every five items go: of 700 + 5 + 900 = 1605, 963 are removed and 642 stay. The
        // last load brings the count to 942, and its items must come after the survivors in order.
        if (i % 5 < 3)
            algorithm.removeItem(expected[i]);
        else
            kept.append(expected[i]);
    }
    const Items last = batch(300);
    algorithm.addItems(last);
    kept += last;
    EXPECT_EQ(algorithm.itemCount(), kept.size());
    for (int z : { zoom, zoom + 3 })
        EXPECT_EQ(describe(algorithm.clustersAtZoom(z)), referenceClusters(kept, z)) << z;
}

// --- Cluster manager

class CountingAlgorithm : public NonHierarchicalDistanceBasedAlgorithm
{
public:
    // The zoom of each clustering in turn. The length of the list tells how many clusterings ran,
    // the values tell at which whole zoom.
    QList<int> zooms;
    QList<std::shared_ptr<Cluster>> clustersAtZoom(int zoom) override
    {
        zooms.append(zoom);
        return NonHierarchicalDistanceBasedAlgorithm::clustersAtZoom(zoom);
    }
};

class RecordingRenderer : public ClusterRenderer
{
public:
    QList<qsizetype> renders; // clusters per pass
    int updates = 0;
    void renderClusters(const QList<std::shared_ptr<Cluster>>& clusters) override { renders.append(clusters.size()); }
    void update() override { ++updates; }
};

class RecordingMapDelegate : public MapModelDelegate
{
public:
    QStringList events;
    // Returned for a marker tap, so that a test can choose whether the map's own delegate counts
    // the tap as handled.
    bool answer = false;
    void mapWillMove(MapModel&, bool) override { events << "willMove"; }
    void mapDidChangeCamera(MapModel&, const CameraPosition&) override
    {
        // Neighbouring camera changes are folded into one entry, because an animation reports as
        // many of them as it has steps and the tests care only about the order of the phases.
        if (events.isEmpty() || events.last() != "changed")
            events << "changed";
    }
    void mapIdleAtCamera(MapModel&, const CameraPosition&) override { events << "idle"; }
    bool mapDidTapMarker(MapModel&, Marker&) override
    {
        events << "tapMarker";
        return answer;
    }
    void mapDidTapOverlay(MapModel&, Overlay&) override { events << "tapOverlay"; }
    void mapDidTapAtCoordinate(MapModel&, const Coordinate&) override { events << "tapAt"; }
};

class RecordingManagerDelegate : public ClusterManagerDelegate
{
public:
    QStringList taps;
    bool answer = false;
    bool clusterManagerDidTapCluster(ClusterManager&, const std::shared_ptr<Cluster>& cluster) override
    {
        taps << QStringLiteral("cluster:%1").arg(cluster->count());
        return answer;
    }
    bool clusterManagerDidTapItem(ClusterManager&, const std::shared_ptr<ClusterItem>& item) override
    {
        taps << QStringLiteral("item:%1").arg(idOf(item));
        return answer;
    }
};

class ClusterManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In manual mode time passes only through advance(), so the delays below can be tested to
        // the millisecond without waiting.
        AnimationClock::setMode(AnimationClock::Mode::manual);
        map.setViewSize({ 390, 844 });
        map.setCamera(CameraPosition(city, 12));
        manager = std::make_unique<ClusterManager>(&map, algorithm, renderer);
        manager->setMapDelegate(&mapDelegate);
        manager->setDelegate(&managerDelegate);
        // The items lie 3000 map points apart in a row. At zoom 14, with a reach of 6400, items 0,
        // 3, 6 and 9 become centres, so the row gives four clusters.
        for (int i = 0; i < 10; ++i)
            manager->addItem(std::make_shared<TestItem>(offsetByMapPoints(city, i * 3000.0, 0), i));
    }
    void TearDown() override
    {
        // The manager is destroyed while the clock is still manual, before the clock goes back to
        // real time for other tests.
        manager.reset();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }

    MapModel map;
    std::shared_ptr<CountingAlgorithm> algorithm = std::make_shared<CountingAlgorithm>();
    std::shared_ptr<RecordingRenderer> renderer = std::make_shared<RecordingRenderer>();
    RecordingMapDelegate mapDelegate;
    RecordingManagerDelegate managerDelegate;
    // Declared last, so it is destroyed before the map and the two delegates, which it is given by
    // address and which have to outlive it.
    std::unique_ptr<ClusterManager> manager;
};

TEST_F(ClusterManagerTest, WholeZoomRoundsHalvesUpInSinglePrecision)
{
    // The cases tell this rounding from its relatives: rounding halves to even would turn 12.5
    // into 12, and rounding halves away from zero would turn -0.5 into -1.
    const std::pair<float, int> cases[]
        = { { 12.4f, 12 }, { 12.5f, 13 }, { 12.6f, 13 }, { 13.4999f, 13 }, { 0.f, 0 }, { -0.5f, 0 }, { 19.5f, 20 } };
    for (const auto& [zoom, whole] : cases)
        EXPECT_EQ(ClusterManager::wholeZoom(zoom), whole) << zoom;
}

TEST_F(ClusterManagerTest, ClustersAtTheWholeZoomAndHandsTheClustersToTheRenderer)
{
    map.setCamera(CameraPosition(city, 13.6f));
    // Going from 12 to 13.6 crosses a whole zoom and asks for a delayed clustering. Letting it run
    // out before the records are cleared leaves only the direct call to be counted.
    AnimationClock::advance(1000);
    algorithm->zooms.clear();
    renderer->renders.clear();
    manager->cluster();
    EXPECT_EQ(algorithm->zooms, QList<int>({ 14 }));
    ASSERT_EQ(renderer->renders.size(), 1);
    EXPECT_GT(renderer->renders.first(), 1);
}

TEST_F(ClusterManagerTest, RequestsWithinTheDelayEndInOneClustering)
{
    manager->requestCluster();
    AnimationClock::advance(150);
    manager->requestCluster();
    // The clock is now at 300 ms. The first request would have come due at 200; the second, made
    // at 150, restarts the 200 ms delay and comes due at 350, which the next 50 ms reach.
    AnimationClock::advance(150);
    EXPECT_TRUE(algorithm->zooms.isEmpty()) << "the first request was replaced by the second";
    AnimationClock::advance(50);
    EXPECT_EQ(algorithm->zooms.size(), 1);
    EXPECT_FALSE(manager->hasPendingCluster());
    AnimationClock::advance(1000);
    EXPECT_EQ(algorithm->zooms.size(), 1);

    // Clearing the items asks for a clustering too, with the camera still.
    manager->clearItems();
    // Added after the request but before it comes due, so the delayed clustering has to see the
    // items as they are when it runs: this one alone, hence one cluster.
    manager->addItem(std::make_shared<TestItem>(city, 42));
    AnimationClock::advance(199);
    EXPECT_EQ(algorithm->zooms.size(), 1);
    AnimationClock::advance(1);
    EXPECT_EQ(algorithm->zooms.size(), 2);
    EXPECT_EQ(renderer->renders.last(), 1);
}

TEST_F(ClusterManagerTest, AChangeOfWholeZoomReclustersAndAnyOtherChangeUpdatesTheRenderer)
{
    manager->cluster(); // remembers zoom 12
    algorithm->zooms.clear();
    map.setCamera(CameraPosition(city, 12.4f));
    map.setCamera(CameraPosition(coordinateAtDistance(city, 300, 90), 12.4f));
    EXPECT_EQ(renderer->updates, 2);
    AnimationClock::advance(500);
    EXPECT_TRUE(algorithm->zooms.isEmpty());

    // 12.4 to 12.6 crosses to the next whole level: one clustering, however many steps.
    map.setCamera(CameraPosition(city, 12.6f));
    // The last clustering was at 12, so this step still counts as a change of whole zoom and asks
    // again instead of updating the renderer. The delay restarts and one clustering comes out of
    // both steps.
    map.setCamera(CameraPosition(city, 12.7f));
    AnimationClock::advance(200);
    EXPECT_EQ(algorithm->zooms, QList<int>({ 13 }));
    // 12.6 to 13.4 stays at 13.
    map.setCamera(CameraPosition(city, 13.4f));
    AnimationClock::advance(500);
    EXPECT_EQ(algorithm->zooms.size(), 1);
    // Two updates came from the steps at 12.4 and one from 13.4. The steps to 12.6 and 12.7 added
    // none.
    EXPECT_EQ(renderer->updates, 3);

    // Without the observation the camera alone changes nothing.
    manager->removeCameraObservation();
    EXPECT_FALSE(manager->observesCamera());
    map.setCamera(CameraPosition(city, 16));
    AnimationClock::advance(500);
    EXPECT_EQ(algorithm->zooms.size(), 1);
    EXPECT_EQ(renderer->updates, 3);
}

TEST_F(ClusterManagerTest, PassesMapEventsOnAndRoutesMarkerTapsByUserData)
{
    // The manager has made itself the map's delegate. The test's own delegate hears map events
    // only because the manager passes them on.
    EXPECT_EQ(map.delegate(), manager.get());
    map.animateCamera(CameraUpdate::setTarget(coordinateAtDistance(city, 500, 90)));
    AnimationClock::advance(1000);
    EXPECT_EQ(mapDelegate.events, QStringList({ "willMove", "changed", "idle" }));
    mapDelegate.events.clear();

    auto cluster = std::make_shared<Cluster>(city, Items { std::make_shared<TestItem>(city, 1) });
    auto clusterMarker = Marker::markerWithPosition(city);
    clusterMarker->setUserData(cluster);
    auto itemMarker = Marker::markerWithPosition(city);
    // The conversion to a pointer to the base class is needed: std::any is matched by exact type,
    // so a stored pointer to TestItem would not be found by a cast to a pointer to ClusterItem.
    itemMarker->setUserData(std::shared_ptr<ClusterItem>(std::make_shared<TestItem>(city, 7)));
    auto plainMarker = Marker::markerWithPosition(city);

    struct Case
    {
        std::shared_ptr<Marker> marker;
        bool managerAnswer;
        bool mapAnswer;
        QString tap;
        QStringList mapEvents;
        bool handled;
    };
    // The manager's delegate is asked first about clusters and items. If it answers true the tap
    // ends there; if false, the map's delegate is asked and its answer is the result. The plain
    // marker skips the first step, so its true answer for the manager plays no part.
    const Case cases[] = {
        { clusterMarker, true, false, "cluster:1", {}, true },
        { clusterMarker, false, true, "cluster:1", { "tapMarker" }, true },
        { itemMarker, false, false, "item:7", { "tapMarker" }, false },
        { itemMarker, true, false, "item:7", {}, true },
        { plainMarker, true, true, {}, { "tapMarker" }, true },
    };
    for (const Case& c : cases) {
        managerDelegate.taps.clear();
        mapDelegate.events.clear();
        managerDelegate.answer = c.managerAnswer;
        mapDelegate.answer = c.mapAnswer;
        // Called directly instead of through a tap on the map, so the markers needn't be placed on
        // it.
        EXPECT_EQ(manager->mapDidTapMarker(map, *c.marker), c.handled);
        EXPECT_EQ(managerDelegate.taps, c.tap.isEmpty() ? QStringList() : QStringList { c.tap });
        EXPECT_EQ(mapDelegate.events, c.mapEvents);
    }

    mapDelegate.events.clear();
    // No marker has been put on the map, so the tap falls through to the coordinate.
    map.tap(QPointF(5, 5));
    EXPECT_EQ(mapDelegate.events, QStringList({ "tapAt" }));
}

TEST(ClusterManagerLifetime, TheMapMayGoBeforeTheManagerAndTheRenderer)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    auto map = std::make_unique<MapModel>();
    map->setViewSize({ 390, 844 });
    map->setCamera(CameraPosition(city, 14));
    auto renderer
        = std::make_shared<DefaultClusterRenderer>(map.get(), std::make_shared<DefaultClusterIconGenerator>());
    ClusterManager manager(map.get(), std::make_shared<NonHierarchicalDistanceBasedAlgorithm>(), renderer);
    // The items span 280 map points, far less than the reach of 6400 at zoom 14, so they form a
    // single cluster.
    for (int i = 0; i < 8; ++i)
        manager.addItem(std::make_shared<TestItem>(offsetByMapPoints(city, i * 40.0, 0), i));
    manager.cluster();
    ASSERT_FALSE(renderer->markers().isEmpty());
    map->setCamera(CameraPosition(city, 12));
    manager.cluster(); // the old markers fade out
    manager.requestCluster();

    // The map goes while markers are fading and a clustering is pending. Advancing the clock then
    // lets both come due without a map, and the direct call after it must cope with that too.
    map.reset();
    AnimationClock::advance(1000);
    manager.cluster();
    EXPECT_EQ(manager.map(), nullptr);
    for (const auto& marker : renderer->markers())
        EXPECT_EQ(marker->map(), nullptr);
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

// --- Default renderer

class RecordingRendererDelegate : public ClusterRendererDelegate
{
public:
    QStringList calls;
    std::shared_ptr<Marker> supplied;
    std::shared_ptr<Marker> rendererMarkerFor(DefaultClusterRenderer&, const std::any& object) override
    {
        // The pointer form of any_cast gives null for another type instead of throwing, so it can
        // be used as a test of what the object holds.
        calls << (std::any_cast<std::shared_ptr<Cluster>>(&object) ? "markerFor(cluster)" : "markerFor(item)");
        // Hands out the supplied marker once and null afterwards. Null leaves the renderer to make
        // its own marker, so one pass covers both ways.
        return std::exchange(supplied, nullptr);
    }
    void rendererWillRenderMarker(DefaultClusterRenderer&, Marker& marker) override
    {
        calls << QStringLiteral("will(onMap=%1)").arg(marker.map() != nullptr);
    }
    void rendererDidRenderMarker(DefaultClusterRenderer&, Marker& marker) override
    {
        calls << QStringLiteral("did(onMap=%1)").arg(marker.map() != nullptr);
    }
};

class DefaultRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimationClock::setMode(AnimationClock::Mode::manual);
        map.setViewSize({ 390, 844 });
        map.setCamera(CameraPosition(city, 14));
        // A row of groups of five from the city eastward, 2 km apart: most lie beyond the view.
        for (int g = 0; g < 20; ++g) {
            const Coordinate spot = coordinateAtDistance(city, g * 2000.0, 90);
            // The five items of a group lie 10 m apart going north. The reach at zoom 14 is
            // roughly 700 m here, so a group always merges and groups 2 km apart never do. The id
            // holds both numbers: 23 is item 3 of group 2.
            for (int i = 0; i < 5; ++i)
                items.append(std::make_shared<TestItem>(coordinateAtDistance(spot, i * 10.0, 0), g * 10 + i));
        }
        algorithm.addItems(items);
    }
    void TearDown() override { AnimationClock::setMode(AnimationClock::Mode::realTime); }

    // Clusters at the camera's whole zoom, as the manager would, but without one: these tests
    // drive the renderer by hand and decide themselves when a pass happens.
    QList<std::shared_ptr<Cluster>> clustersNow()
    {
        return algorithm.clustersAtZoom(ClusterManager::wholeZoom(map.camera().zoom));
    }

    MapModel map;
    NonHierarchicalDistanceBasedAlgorithm algorithm;
    Items items;
    std::shared_ptr<DefaultClusterIconGenerator> icons = std::make_shared<DefaultClusterIconGenerator>();
    // Has to stay below the map and the icons, since members are initialised in the order they are
    // declared and this one uses both.
    DefaultClusterRenderer renderer { &map, icons };
};

TEST_F(DefaultRendererTest, DrawsTheClustersNearTheViewAsOneMarkerOrOnePerItem)
{
    renderer.renderClusters(clustersNow());
    // At zoom 14 the view is about 1.9 km wide: with half a screen around it, the groups at 0
    // and 2 km are drawn and those farther east wait for the camera.
    ASSERT_EQ(map.markers().size(), 2);
    for (const auto& marker : map.markers()) {
        const auto* cluster = std::any_cast<std::shared_ptr<Cluster>>(&marker->userData());
        ASSERT_TRUE(cluster);
        EXPECT_EQ((*cluster)->count(), 5);
        EXPECT_EQ(marker->position(), (*cluster)->position());
        EXPECT_FALSE(marker->icon().isNull());
        EXPECT_EQ(marker->groundAnchor(), QPointF(0.5, 0.5));
        EXPECT_EQ(marker->zIndex(), 1);
    }
    EXPECT_EQ(renderer.markers(), map.markers());

    // Above zoom 20 every item is its own marker, with the plain pin and its item as user data.
    map.setCamera(CameraPosition(city, 20.5f));
    renderer.renderClusters(clustersNow());
    ASSERT_EQ(renderer.markers().size(), 5);
    for (const auto& marker : renderer.markers()) {
        EXPECT_TRUE(std::any_cast<std::shared_ptr<ClusterItem>>(&marker->userData()));
        EXPECT_TRUE(marker->icon().isNull());
        EXPECT_EQ(marker->groundAnchor(), QPointF(0.5, 1.0));
    }

    // A cluster is drawn as one marker from 4 items up and at zoom 20 or below. The table stands
    // on both sides of each limit: 4 against 3, and 20 against 20.01.
    const std::tuple<int, float, bool> rule[]
        = { { 4, 20.f, true }, { 4, 20.01f, false }, { 3, 12.f, false }, { 1, 5.f, false }, { 250, 3.f, true } };
    for (const auto& [count, zoom, asCluster] : rule) {
        // Repeats one item as often as needed, because only the count matters to the rule.
        Cluster cluster(city, Items(count, items.first()));
        EXPECT_EQ(renderer.shouldRenderAsCluster(cluster, zoom), asCluster) << count << " at " << zoom;
    }
}

TEST_F(DefaultRendererTest, TheDelegateSuppliesAndSurroundsEachMarker)
{
    RecordingRendererDelegate delegate;
    auto own = std::make_shared<Marker>();
    delegate.supplied = own;
    renderer.setDelegate(&delegate);
    renderer.renderClusters(clustersNow());
    // The first hook must run while the marker is still off the map, so that a delegate can change
    // it before it shows, and the second once it is on. The sequence repeats whole for each
    // marker.
    EXPECT_EQ(delegate.calls,
        QStringList({ "markerFor(cluster)", "will(onMap=0)", "did(onMap=1)", "markerFor(cluster)", "will(onMap=0)",
            "did(onMap=1)" }));
    ASSERT_EQ(renderer.markers().size(), 2);
    EXPECT_EQ(renderer.markers().first(), own);
    EXPECT_EQ(own->map(), &map);
    // The delegate is a local variable and the renderer belongs to the fixture, so it is detached
    // before it goes out of scope.
    renderer.setDelegate(nullptr);
}

TEST_F(DefaultRendererTest, ZoomingInClearsTheOldMarkersAtOnceAndZoomingOutFadesThemOut)
{
    renderer.renderClusters(clustersNow());
    const auto first = renderer.markers();
    ASSERT_FALSE(first.isEmpty());

    map.setCamera(CameraPosition(city, 15));
    renderer.renderClusters(clustersNow());
    // The clock hasn't moved since the pass, so these checks prove that zooming in removes the old
    // markers without any fade. Their user data goes too, which lets go of the old clusters.
    for (const auto& marker : first) {
        EXPECT_EQ(marker->map(), nullptr);
        EXPECT_FALSE(marker->userData().has_value());
    }
    const auto second = renderer.markers();
    EXPECT_EQ(map.markers(), second);

    map.setCamera(CameraPosition(city, 13));
    renderer.renderClusters(clustersNow());
    AnimationClock::advance(DefaultClusterRenderer::fadeDurationMs / 2);
    for (const auto& marker : second) {
        EXPECT_EQ(marker->map(), &map) << "still fading";
        // A fading marker keeps its cluster until the fade ends, and only then loses both its
        // place on the map and its user data.
        EXPECT_TRUE(marker->userData().has_value());
        EXPECT_LT(marker->opacity(), 1);
    }
    AnimationClock::advance(DefaultClusterRenderer::fadeDurationMs);
    for (const auto& marker : second) {
        EXPECT_EQ(marker->map(), nullptr);
        EXPECT_FALSE(marker->userData().has_value());
    }
    EXPECT_EQ(map.markers(), renderer.markers());
}

TEST_F(DefaultRendererTest, AnUpdateAfterAPanAddsTheClustersThatCameNearAndTouchesNoOther)
{
    renderer.renderClusters(clustersNow());
    const auto before = renderer.markers();
    renderer.update();
    EXPECT_EQ(renderer.markers(), before) << "nothing new in view";

    map.setCamera(CameraPosition(coordinateAtDistance(city, 6000, 90), 14));
    renderer.update();
    const auto after = renderer.markers();
    ASSERT_GT(after.size(), before.size());
    // Markers already drawn keep their place at the front of the list and new ones are appended.
    // Those the camera has left behind stay on the map as well, since an update only adds.
    EXPECT_EQ(after.mid(0, before.size()), before);
    for (const auto& marker : before) {
        EXPECT_EQ(marker->map(), &map);
        EXPECT_EQ(marker->opacity(), 1);
    }
    // Each cluster gets its markers once.
    renderer.update();
    EXPECT_EQ(renderer.markers(), after);
    EXPECT_EQ(map.markers().size(), after.size());
}

// --- Icon generator

TEST(DefaultClusterIconGenerator, CountsByBucketsOnTheirBackgrounds)
{
    DefaultClusterIconGenerator generator;
    // Below the first bucket the exact number shows; from there on it is the largest bucket not
    // above the size, with a plus. So 199 still reads "100+" and 200 is the first to read "200+".
    const std::pair<quint64, QString> texts[] = { { 1, "1" }, { 9, "9" }, { 10, "10+" }, { 49, "10+" }, { 50, "50+" },
        { 199, "100+" }, { 200, "200+" }, { 999, "200+" }, { 1000, "1000+" }, { 250000, "1000+" } };
    for (const auto& [size, text] : texts)
        EXPECT_EQ(generator.textForSize(size), text) << size;
    EXPECT_FALSE(generator.iconForSize(7).isNull());
    EXPECT_GT(generator.iconForSize(1000).width(), generator.iconForSize(7).width())
        << "larger buckets, larger circles";

    // Buckets that don't rise are refused, and the generator falls back to its default ones.
    EXPECT_EQ(DefaultClusterIconGenerator({ 5, 3 }).buckets(), DefaultClusterIconGenerator::defaultBuckets());
    DefaultClusterIconGenerator own({ 5, 20 });
    EXPECT_EQ(own.textForSize(4), "4");
    EXPECT_EQ(own.textForSize(25), "20+");

    QImage small(40, 40, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::red);
    QImage large(60, 60, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::blue);
    DefaultClusterIconGenerator withImages({ 5, 20 }, QList<QImage> { small, large });
    // A size below the first bucket, 3 against 5, takes the first image, and one beyond the last
    // bucket, 30 against 20, takes the last.
    EXPECT_EQ(withImages.iconForSize(3).size(), small.size());
    EXPECT_EQ(withImages.iconForSize(30).size(), large.size());
    // A pixel near the corner is read because the number is drawn over the middle of the image.
    EXPECT_EQ(withImages.iconForSize(30).pixel(1, 1), QColor(Qt::blue).rgb());

    DefaultClusterIconGenerator withColors({ 5, 20 }, QList<QColor> { Qt::green, Qt::green, Qt::green });
    const QImage green = withColors.iconForSize(6);
    // Sampled at half the width and close to the top, inside the circle but clear of the number in
    // its middle.
    EXPECT_EQ(green.pixelColor(green.width() / 2, 6).green(), 255);
}

} // namespace
