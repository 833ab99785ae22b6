// The annotation quadtree clustering: zoom levels and cell sizes, the tree's storage and box queries,
// the clustering pass over grid cells, its refusals, and the display diff on an annotation surface.
#include "Veltmoor/OrvAnnotationClustering/OrvClusteringManager.h"
#include "Veltmoor/OrvAnnotationClustering/OrvAnnotationCluster.h"
#include "Veltmoor/Results/OrvAnnotation.h"
#include "platform/map/AnnotationSurface.h"
#include "platform/map/MapModel.h"

#include "support/Settle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::map;

namespace {

using Annotations = OrvClusteringManager::Annotations;

// Gives a new annotation on every call. The tests compare annotations by shared pointer, so two
// calls with the same coordinate and title still give two different annotations, which is what
// lets duplicates be told apart.
std::shared_ptr<Annotation> at(double latitude, double longitude, const QString& title = {})
{
    auto annotation = std::make_shared<OrvAnnotation>();
    annotation->setCoordinate({ latitude, longitude });
    annotation->setTitle(title);
    return annotation;
}

TEST(OrvClusteringManager, ZoomLevelsAndCellSizesByZoomScale)
{
    // The expected levels fit log2 of the scale plus a half, cut towards zero and added to 20. For
    // 0.5 that is -1 + 0.5 = -0.5, cut to 0, so level 20; rounding down instead would give 19. For
    // 0.25 it is -1.5, cut to -1, so level 19.
    const std::pair<double, int> levels[] = { { 1.0, 20 }, { 0.5, 20 }, { 0.25, 19 }, { 2.0, 21 }, { 0.6, 20 } };
    for (const auto& [scale, level] : levels)
        EXPECT_EQ(OrvClusteringManager::OrvZoomScaleToZoomLevel(scale), level) << scale;
    // Scales that a float cannot hold: far in zooms in furthest, far out is the world's level.
    EXPECT_GE(OrvClusteringManager::OrvZoomScaleToZoomLevel(1e300), OrvClusteringManager::OrvZoomScaleToZoomLevel(1e38));
    // log2 of 1e-300 is about -997, which would put the level far below zero; the result has to
    // stop at 0.
    EXPECT_EQ(OrvClusteringManager::OrvZoomScaleToZoomLevel(1e-300), 0);
    // The size does not grow or shrink steadily with the scale: it is smallest at 0.3 and is 88
    // both far out (0.001) and close in (4.0), so each band needs its own sample.
    const std::pair<double, double> cells[]
        = { { 0.3, 16 }, { 0.6, 88 }, { 1.0, 88 }, { 0.1, 32 }, { 0.01, 64 }, { 0.001, 88 }, { 4.0, 88 } };
    for (const auto& [scale, size] : cells)
        EXPECT_EQ(OrvClusteringManager::OrvCellSizeForZoomScale(scale), size) << scale;
}

TEST(OrvQuadTree, StoresEightANodeThenPassesOnAndLeavesOutWhatLiesOutsideTheWorld)
{
    struct Case
    {
        const char* name;
        Coordinate spot;
        // A plain function pointer is enough because the lambdas below capture nothing. It picks
        // the child that has to receive the ninth annotation of the case.
        OrvQuadTreeNode* (*child)(OrvQuadTreeNode&);
    };
    const Case cases[] = {
        { "north-west of the map: upper latitude, lower longitude", { 40.7, -74.0 },
            [](OrvQuadTreeNode& n) { return n.northEast.get(); } },
        { "south-east of the map: lower latitude, upper longitude", { -33.9, 151.2 },
            [](OrvQuadTreeNode& n) { return n.southWest.get(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvClusteringManager manager;
        Annotations nine;
        // All nine share one coordinate, so no split can ever separate them; what overflows the
        // root has to go to one and the same child. The titles only tell them apart in failure
        // output.
        for (int i = 0; i < 9; ++i)
            nine << at(c.spot.latitude, c.spot.longitude, QString::number(i));
        OrvQuadTree tree;
        for (const auto& annotation : nine)
            EXPECT_TRUE(tree.insertAnnotation(annotation));
        // The root keeps its first eight when it splits; they are not handed down. Only the ninth
        // goes to a child.
        EXPECT_EQ(tree.rootNode->count, 8);
        EXPECT_EQ(tree.rootNode->annotations, nine.mid(0, 8));
        // An ASSERT, because the next line reads through a child pointer that a leaf root would
        // not have.
        ASSERT_FALSE(tree.rootNode->isLeaf());
        EXPECT_EQ(c.child(*tree.rootNode)->annotations, nine.mid(8));

        // The same nine through the manager: its list comes out in insertion order here, because
        // the root's eight are read before the child's one.
        manager.setAnnotations(nine);
        EXPECT_EQ(manager.allAnnotations(), nine) << "tree order: a node before its children";
    }

    OrvClusteringManager manager;
    const auto inside = at(85.0, 10);
    // The world's edge lies between 85 and 86 degrees of latitude on either side. A NaN latitude
    // compares false with any bound, so it must be left out too, and none of the three may stop
    // the good one from being stored.
    manager.addAnnotations({ at(86.0, 10), inside, at(std::nan(""), 10), at(-86.0, 10) });
    EXPECT_EQ(manager.allAnnotations(), Annotations { inside });

    // Setting a list replaces what was there, so an empty list leaves an empty tree, and the query
    // after it has to cope with that.
    manager.setAnnotations({});
    EXPECT_TRUE(manager.allAnnotations().isEmpty());
    EXPECT_TRUE(manager.clusteredAnnotationsWithinMapRect(MapRect { { 0, 0 }, { 1e5, 1e5 } }, 1.0 / 32).isEmpty());
}

// Grid cells of 1024 map points: zoom scale 1/32 gives level 16 and cells of 32 screen points.
constexpr double scale = 1.0 / 32;
// 32 screen points divided by a scale of 1/32 are 1024 map points. It must change together with
// the scale above, or the helpers below no longer meet the pass's grid.
constexpr double cell = 1024;
// The whole-number index of the cell that holds the spot. Multiplied by the cell size again it
// gives that cell's edge, from which the helpers count.
const double baseX = std::floor(mapPointForCoordinate({ 40.72, -74.0 }).x / cell);
const double baseY = std::floor(mapPointForCoordinate({ 40.72, -74.0 }).y / cell);

// A coordinate at a fraction of a cell, counted from the base cell.
Coordinate inCell(double column, double row)
{
    // Whole numbers land on a cell edge and fractions inside: (1.5, 0.5) is the middle of the cell
    // one column after the base cell.
    return coordinateForMapPoint({ (baseX + column) * cell, (baseY + row) * cell });
}

MapRect cellsRect(double columns, double rows)
{
    // Pulled in by one map point on each side, so that the rect touches the wanted cells and no
    // neighbour. Two columns run from 1 to 2047 past the base edge, short of the third column at
    // 2048.
    return MapRect { { baseX * cell + 1, baseY * cell + 1 }, { columns * cell - 2, rows * cell - 2 } };
}

TEST(OrvClusteringManager, OneAnnotationACellIsItselfAndMoreAreAClusterAtTheirMean)
{
    // Columns 0.2 and 0.7 both fall in the base cell, so a and b must be joined; 1.5 is in the
    // next one.
    const Coordinate a = inCell(0.2, 0.3);
    const Coordinate b = inCell(0.7, 0.6);
    const auto alone = at(inCell(1.5, 0.5).latitude, inCell(1.5, 0.5).longitude);
    const auto first = at(a.latitude, a.longitude);
    const auto second = at(b.latitude, b.longitude);
    // The lone annotation is put between the other two, so the expected order below comes from the
    // cells and not from the order of insertion.
    OrvClusteringManager manager({ first, alone, second });

    const Annotations result = manager.clusteredAnnotationsWithinMapRect(cellsRect(2, 1), scale);
    ASSERT_EQ(result.size(), 2);
    const auto cluster = std::dynamic_pointer_cast<OrvAnnotationCluster>(result[0]);
    ASSERT_TRUE(cluster);
    EXPECT_EQ(cluster->annotations, (Annotations { first, second }));
    EXPECT_EQ(cluster->title(), QStringLiteral("cluster"));
    EXPECT_TRUE(cluster->subtitle().isEmpty());
    // The mean is taken over degrees, not over map points; on this projection the two differ in
    // latitude.
    EXPECT_DOUBLE_EQ(cluster->coordinate().latitude, (a.latitude + b.latitude) / 2);
    EXPECT_DOUBLE_EQ(cluster->coordinate().longitude, (a.longitude + b.longitude) / 2);
    EXPECT_EQ(result[1], alone) << "a cell of one gives the annotation itself";

    // Every pass makes new clusters.
    EXPECT_NE(manager.clusteredAnnotationsWithinMapRect(cellsRect(2, 1), scale)[0], result[0]);
}

// Every annotation the pass reports, those inside clusters included.
Annotations flattened(const Annotations& result)
{
    // Keeps duplicates: an annotation reported by two cells appears twice here, which is what the
    // callers count.
    Annotations all;
    for (const auto& annotation : result) {
        if (const auto cluster = std::dynamic_pointer_cast<OrvAnnotationCluster>(annotation))
            all << cluster->annotations;
        else
            all << annotation;
    }
    return all;
}

TEST(OrvClusteringManager, AnAnnotationOnASharedCellEdgeOrCornerIsCountedOnce)
{
    // The box of the base cell in degrees: as used below, its x values are latitudes and its y
    // values longitudes.
    const OrvBoundingBox west
        = OrvQuadTreeNode::OrvBoundingBoxForMapRect(MapRect { { baseX * cell, baseY * cell }, { cell, cell } });
    const auto edge = at((west.x0 + west.xf) / 2, west.yf);
    const auto corner = at(west.x0, west.yf);
    OrvClusteringManager manager({ edge, corner });
    // Two by two cells from the base cell take in every cell that meets at the edge and the
    // corner, so a box test that counts both of its ends would report an annotation more than
    // once.
    const Annotations result = manager.clusteredAnnotationsWithinMapRect(cellsRect(2, 2), scale);
    const Annotations reported = flattened(result);
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(reported.count(edge), 1);
    EXPECT_EQ(reported.count(corner), 1);
}

TEST(OrvClusteringManager, EveryAnnotationLandsInExactlyOneClusterWhateverItsCell)
{
    // The world is not a whole number of cells wide at these scales, so its last column of cells reaches
    // past the east edge; the corners and edges of the world sit on cell edges or in that column.
    const Annotations newYork { at(40.72, -74.0), at(40.73, -73.99), at(40.71, -74.01) };
    const Annotations alone { at(-33.9, 151.2, QStringLiteral("Sydney")) };
    // Longitudes 180 and -180 are two separate annotations on the two ends of the world; both have
    // to be reported.
    const Annotations edges { at(0, 180), at(0, -180), at(85.0, 179.999), at(-85.0, -179.999), at(85.0, 0),
        at(-85.0, 0), at(0, 0) };
    const Annotations all = newYork + alone + edges;
    OrvClusteringManager manager(all);
    struct Case
    {
        const char* name;
        MapRect rect;
        double zoomScale;
    };
    // The last two rects are a full world wide but shifted, one from 0.25 to 1.25 world widths and
    // the other from -0.5 to 0.5. They still cover every longitude, so every annotation is
    // expected from them too.
    const Case cases[] = {
        { "the world at 2^-20", MapRect::world(), std::exp2(-20) },
        { "the world at 2^-18", MapRect::world(), std::exp2(-18) },
        { "the world at 2^-12", MapRect::world(), std::exp2(-12) },
        { "a view across the antimeridian", MapRect { { mapWorldWidth * 0.25, 0 }, { mapWorldWidth, mapWorldWidth } },
            std::exp2(-19) },
        { "a view west of the world", MapRect { { -mapWorldWidth * 0.5, 0 }, { mapWorldWidth, mapWorldWidth } },
            std::exp2(-19) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Annotations result = manager.clusteredAnnotationsWithinMapRect(c.rect, c.zoomScale);
        Annotations reported = flattened(result);
        // The total and the counts of one below belong together: the counts show that none is
        // missing or doubled, the total that nothing else is reported.
        EXPECT_EQ(reported.size(), all.size());
        for (const auto& annotation : all)
            EXPECT_EQ(reported.count(annotation), 1)
                << annotation->coordinate().latitude << ", " << annotation->coordinate().longitude;
    }

    // At 2^-20 Sydney lies in the last column, which reaches past the east edge: not with New York.
    const Annotations world = manager.clusteredAnnotationsWithinMapRect(MapRect::world(), std::exp2(-20));
    // Accepts Sydney either by itself or in a cluster with others, as long as New York is not in
    // that cluster.
    EXPECT_TRUE(world.contains(alone.first()) || std::any_of(world.cbegin(), world.cend(), [&](const auto& annotation) {
        const auto cluster = std::dynamic_pointer_cast<OrvAnnotationCluster>(annotation);
        return cluster && cluster->annotations.contains(alone.first())
            && !cluster->annotations.contains(newYork.first());
    }));
}

TEST(OrvClusteringManager, RefusesScalesAndRectsItCannotGrid)
{
    OrvClusteringManager manager({ at(40.72, -74.0) });
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // Each entry spoils one thing: the scale is zero, negative, infinite or NaN, or the rect has a
    // NaN origin, an infinite or negative size, or is null. In the last one each number is finite,
    // but 1e300 times 1e300 overflows a double.
    const std::pair<MapRect, double> refused[] = {
        { cellsRect(1, 1), 0 },
        { cellsRect(1, 1), -1 },
        { cellsRect(1, 1), inf },
        { cellsRect(1, 1), nan },
        { MapRect { { nan, 0 }, { 10, 10 } }, scale },
        { MapRect { { 0, 0 }, { inf, 10 } }, scale },
        { MapRect { { baseX * cell, baseY * cell }, { -5, 10 } }, scale },
        { MapRect::null(), scale },
        { MapRect { { 0, 0 }, { 1e300, 1e300 } }, 1e300 },
    };
    for (const auto& [rect, zoomScale] : refused)
        EXPECT_TRUE(manager.clusteredAnnotationsWithinMapRect(rect, zoomScale).isEmpty()) << zoomScale;
    // The same manager still answers a good rect, so the empty results above come from the refusal
    // and not from an empty tree.
    EXPECT_EQ(manager.clusteredAnnotationsWithinMapRect(cellsRect(1, 1), scale).size(), 1);
}

class OrvDisplayTest : public ::testing::Test
{
protected:
    // Declared before the surface, which holds its address; members are destroyed in reverse
    // order, so the map outlives the surface.
    MapModel map;
    AnnotationSurface surface { &map };
    OrvClusteringManager manager;
};

TEST_F(OrvDisplayTest, KeepsWhatStandsAtAnIncomingCoordinateAddsTheRestAndRemovesEverythingElse)
{
    const auto a = at(40, -74, "A");
    const auto gone = at(41, -74, "gone");
    surface.addAnnotations({ a, gone });
    const auto b = at(40, -74, "B");
    const auto c = at(40.5, -73.5, "C");
    // Matching goes by coordinate and not by object: b stands where a does, so a stays and b is
    // never added, while c is new and "gone" has no counterpart.
    manager.displayAnnotations({ b, c }, &surface);
    EXPECT_EQ(surface.annotations().size(), 2) << "nothing changes before the main thread's next turn";
    testsupport::settle();
    EXPECT_EQ(surface.annotations(), (Annotations { a, c }));

    // Of two shown at one coordinate text only the later stays; the earlier does not linger.
    const auto twin = at(40, -74, "twin");
    // Now a and twin share a coordinate. D matches it as well, but only keeps twin in place.
    surface.addAnnotation(twin);
    manager.displayAnnotations({ at(40, -74, "D"), c }, &surface);
    testsupport::settle();
    EXPECT_EQ(surface.annotations(), (Annotations { c, twin }));

    // A refreshing location takes what stands there off first: the new one is added.
    const auto e = at(40, -74, "E");
    // With the location given, twin is taken off first, so E finds its place empty and is added
    // after c, which stays.
    manager.displayAnnotations({ e, c }, &surface, Coordinate { 40, -74 });
    testsupport::settle();
    EXPECT_EQ(surface.annotations(), (Annotations { c, e }));
}

} // namespace
