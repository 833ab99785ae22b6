/*
 * Feeds literal JSON to GeoJsonParser::parse and checks both what comes out and what is refused.
 * The parser answers an optional list of features, and GeoJsonParser::polygons gathers their
 * shapes into polygons whose rings can then be tested against a point. The first two tests share
 * one boundary text, so the shape checked ring by ring is also the one probed for containment. An
 * optional is asserted before it is dereferenced, so a failed parse ends the test there.
 */
#include "platform/map/GeoJsonParser.h"

#include <gtest/gtest.h>

using namespace platform::map;

namespace {

// A small neighbourhood outline in the form the geography service sends: a square block
// with a park cut out of it, and a detached pier as a second polygon.
const char* const neighborhoodBoundary = R"({
  "type": "Feature",
  "id": 17,
  "properties": { "name": "Harbour Flats" },
  "geometry": {
    "type": "MultiPolygon",
    "coordinates": [
      [
        [[-74.010, 40.700], [-73.990, 40.700], [-73.990, 40.720], [-74.010, 40.720], [-74.010, 40.700]],
        [[-74.004, 40.706], [-74.004, 40.714], [-73.996, 40.714], [-73.996, 40.706], [-74.004, 40.706]]
      ],
      [
        [[-74.020, 40.700], [-74.015, 40.700], [-74.015, 40.702], [-74.020, 40.702], [-74.020, 40.700]]
      ]
    ]
  }
})";

} // namespace

TEST(GeoJsonParser, NeighborhoodBoundaryParsesIntoRings)
{
    const auto features = GeoJsonParser::parse(QByteArray(neighborhoodBoundary));
    ASSERT_TRUE(features);
    ASSERT_EQ(features->size(), 1);
    const GeoJsonFeature& feature = features->first();
    EXPECT_EQ(feature.properties.value("name").toString(), "Harbour Flats");
    EXPECT_EQ(feature.id.toInt(), 17);

    const QList<Polygon> polygons = GeoJsonParser::polygons(*features);
    // The block arrives as an outline ring followed by its hole and the pier as a single ring, in
    // the order of the text. These counts are asserted, not just expected, because the indexing
    // below relies on them.
    ASSERT_EQ(polygons.size(), 2);
    ASSERT_EQ(polygons[0].rings.size(), 2);
    ASSERT_EQ(polygons[1].rings.size(), 1);
    // Positions are longitude first; the repeated closing position is dropped.
    ASSERT_EQ(polygons[0].rings[0].size(), 4);
    // Coordinate takes latitude first, so [-74.010, 40.700] in the text must come out as { 40.700,
    // -74.010 }. A swapped pair would put the latitude at -74.
    EXPECT_EQ(polygons[0].rings[0][0], (Coordinate { 40.700, -74.010 }));
    EXPECT_EQ(polygons[0].rings[0][2], (Coordinate { 40.720, -73.990 }));
}

TEST(GeoJsonParser, ContainmentAgreesWithTheBoundary)
{
    const auto features = GeoJsonParser::parse(QByteArray(neighborhoodBoundary));
    ASSERT_TRUE(features);
    const QList<Polygon> polygons = GeoJsonParser::polygons(*features);
    // A point belongs to the neighborhood when one polygon contains it. Each polygon is asked
    // separately, so a hole only cuts into its own outline and the pier cannot be affected by the
    // park.
    auto inNeighborhood = [&](const Coordinate& c, Qt::FillRule rule) {
        for (const Polygon& polygon : polygons) {
            if (polygon.contains(c, rule))
                return true;
        }
        return false;
    };
    struct Case
    {
        const char* what;
        Coordinate point;
        bool inside;
    };
    // The points sit on either side of particular edges. Longitude -74.012 falls in the gap
    // between the pier's east edge at -74.015 and the block's west edge at -74.010, while {
    // 40.710, -74.000 } is inside the outline but also inside the park ring, so it counts as
    // outside.
    const Case cases[] = {
        { "block corner area", { 40.702, -74.008 }, true },
        { "east side of the block", { 40.710, -73.992 }, true },
        { "in the park (hole)", { 40.710, -74.000 }, false },
        { "on the pier", { 40.701, -74.017 }, true },
        { "between block and pier", { 40.701, -74.012 }, false },
        { "north of everything", { 40.730, -74.000 }, false },
        { "far away", { -33.86, 151.21 }, false },
        { "invalid", { 200, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inNeighborhood(c.point, Qt::OddEvenFill), c.inside);
    }
    // The park ring runs the other way round from the outline, as GeoJSON asks, so the
    // winding rule cuts it out as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inNeighborhood(c.point, Qt::WindingFill), c.inside);
    }
}

TEST(GeoJsonParser, WrappersAndBareGeometries)
{
    // A bare geometry is wrapped in a single feature. The third number of the position, 12, is
    // accepted and plays no part in the resulting point.
    const auto point = GeoJsonParser::parse(QByteArray(R"({"type":"Point","coordinates":[-73.98,40.75,12]})"));
    ASSERT_TRUE(point);
    ASSERT_EQ(point->size(), 1);
    ASSERT_EQ(point->first().geometries.size(), 1);
    EXPECT_EQ(point->first().geometries[0].kind, GeoJsonGeometry::Kind::Point);
    EXPECT_EQ(point->first().geometries[0].point, (Coordinate { 40.75, -73.98 }));

    const auto collection = GeoJsonParser::parse(QByteArray(R"({"type":"FeatureCollection","features":[
        {"type":"Feature","properties":null,"geometry":null},
        {"type":"Feature","properties":{"a":1},"geometry":{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1]]]}},
        {"type":"Feature","geometry":{"type":"GeometryCollection","geometries":[
            {"type":"LineString","coordinates":[[0,0],[1,1]]},
            {"type":"Point","coordinates":[2,3]}]}}
    ]})"));
    ASSERT_TRUE(collection);
    ASSERT_EQ(collection->size(), 3);
    // A null geometry is valid: the feature keeps its place in the list and simply has nothing to
    // draw, so the indexes of the features after it do not shift.
    EXPECT_TRUE((*collection)[0].geometries.isEmpty());
    ASSERT_EQ((*collection)[1].geometries.size(), 1);
    EXPECT_EQ((*collection)[1].geometries[0].polygon.rings[0].size(), 3); // open ring kept as given
    ASSERT_EQ((*collection)[2].geometries.size(), 1); // the line is not drawn here
    // With the line skipped, the point [2,3] moves up to index 0 and reads as latitude 3,
    // longitude 2.
    EXPECT_EQ((*collection)[2].geometries[0].point, (Coordinate { 3, 2 }));

    // An empty collection is a success with no features, distinct from the disengaged optional
    // that malformed input gives.
    const auto empty = GeoJsonParser::parse(QByteArray(R"({"type":"FeatureCollection","features":[]})"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(GeoJsonParser, MalformedInputGivesNothing)
{
    // One bad part refuses the whole document, even beside good parts: the MultiPolygon with a
    // valid first polygon fails because its second has a single position. A ring needs three
    // distinct positions, so [0,0],[1,1],[0,0] fails once its closing position is dropped. Unknown
    // types such as "Circle" fail too, unlike a LineString, which is merely skipped.
    const char* const bad[] = {
        "",
        "not json",
        "[]",
        "{}",
        R"({"type":"Polygon"})",
        R"({"type":"Circle","coordinates":[0,0]})",
        R"({"type":"Point","coordinates":[1]})",
        R"({"type":"Point","coordinates":["1","2"]})",
        R"({"type":"Point","coordinates":[0,95]})",
        R"({"type":"Point","coordinates":[181,0]})",
        R"({"type":"Polygon","coordinates":[[[0,0],[1,1],[0,0]]]})",
        R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]], 5]})",
        R"({"type":"Polygon","coordinates":[[[0,0],[1,0],null,[0,0]]]})",
        R"({"type":"MultiPolygon","coordinates":{}})",
        R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1]]], [[[0,0]]]]})",
        R"({"type":"Feature","geometry":5})",
        R"({"type":"Feature","geometry":{"type":"Nope"}})",
        R"({"type":"FeatureCollection","features":[{"type":"Point","coordinates":[0,0]}]})",
        R"({"type":"FeatureCollection","features":{}})",
        R"({"type":"GeometryCollection","geometries":[1]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GeoJsonParser::parse(QByteArray(text)));
    }

    // Deeply nested collections are refused rather than followed.
    QByteArray nested = R"({"type":"Point","coordinates":[0,0]})";
    // Each pass wraps the previous text once more, ending 40 collections deep around a valid
    // point, so depth is the only reason left to refuse it.
    for (int i = 0; i < 40; ++i)
        nested = R"({"type":"GeometryCollection","geometries":[)" + nested + "]}";
    EXPECT_FALSE(GeoJsonParser::parse(nested));
}
