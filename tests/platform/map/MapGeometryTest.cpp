/*
 * Checks the map's geometry from the projection upwards: coordinates to map points and back,
 * regions and rects built from those points, distances on the sphere, and tile addresses. Map
 * points live on a square world 268435456 units wide whose origin is the north-west corner, with y
 * growing southwards. Expected values are either fixed numbers or come from a second route through
 * the same functions, such as walking a distance and then measuring it. Invalid input is expected
 * to show up as NaN, a null rect or an empty optional, depending on the return type.
 */
#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapRect.h"
#include "platform/map/TileURLTemplate.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::map;

TEST(MapGeometry, KnownMapPoints)
{
    struct Case
    {
        Coordinate coordinate;
        double x;
        double y;
    };
    // x is linear in longitude: 90 degrees gives (90 + 180) / 360 * 268435456 = 201326592. The y
    // values show the axis running from 0 at the northern edge to 268435456 at the southern one,
    // with the equator halfway.
    const Case cases[] = {
        { { 0, 0 }, 134217728, 134217728 },
        { { 0, -180 }, 0, 134217728 },
        { { 0, 180 }, 268435456, 134217728 },
        { { mapMaximumLatitude, 0 }, 134217728, 0 },
        { { -mapMaximumLatitude, 90 }, 201326592, 268435456 },
        // Beyond the square world the latitude clamps to its edge.
        { { 89.9, 0 }, 134217728, 0 },
        { { -90, 0 }, 134217728, 268435456 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coordinate.latitude << "," << c.coordinate.longitude);
        const MapPoint point = mapPointForCoordinate(c.coordinate);
        EXPECT_NEAR(point.x, c.x, 1e-3);
        EXPECT_NEAR(point.y, c.y, 1e-3);
    }
}

TEST(MapGeometry, RoundTripThroughTheProjection)
{
    const Coordinate coordinates[] = { { 40.7237558, -74.0026127 }, { -33.8688, 151.2093 }, { 51.5, -0.12 }, { 0, 0 },
        { 85, 179.999 }, { -85, -179.999 } };
    for (const Coordinate& coordinate : coordinates) {
        SCOPED_TRACE(testing::Message() << coordinate.latitude << "," << coordinate.longitude);
        const Coordinate back = coordinateForMapPoint(mapPointForCoordinate(coordinate));
        EXPECT_NEAR(back.latitude, coordinate.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, coordinate.longitude, 1e-9);
    }
}

TEST(MapGeometry, InvalidCoordinatesGiveNoPoint)
{
    // Longitude -180 itself is projected in the table of known points, while -180.5 is invalid and
    // not wrapped. Both fields of the point become NaN even when only one input is bad.
    for (const Coordinate& bad :
        { Coordinate { NAN, 0 }, Coordinate { 0, INFINITY }, Coordinate { 91, 0 }, Coordinate { 0, -180.5 } }) {
        EXPECT_FALSE(bad.isValid());
        const MapPoint point = mapPointForCoordinate(bad);
        EXPECT_TRUE(std::isnan(point.x) && std::isnan(point.y));
    }
    // When no valid coordinate remains, the bounds are the null rect and not a rect with NaN
    // edges.
    EXPECT_TRUE(MapRect::boundingCoordinates({ Coordinate { NAN, 1 } }).isNull());
}

// Equality has no tolerance: a longitude differing by 1e-7 degrees already makes two coordinates
// unequal. Computed coordinates therefore need a comparison by distance or difference.
TEST(MapGeometry, CoordinatesCompareExactly)
{
    EXPECT_EQ((Coordinate { 40.7, -74.0 }), (Coordinate { 40.7, -74.0 }));
    EXPECT_NE((Coordinate { 1.0, 1.0 }), (Coordinate { 1.0, 1.0000001 }));
}

TEST(MapGeometry, TheCityStartRectCoversTheCity)
{
    // The phone's first map rect, in map points: it spans longitudes -74.134 to -73.786
    // and latitudes 40.533 to 40.975.
    const MapRect initial { { 78939082.32378006, 100668462.70471767 }, { 259518.63849529624, 434954.418995142 } };
    // Because y grows southwards, the rect's origin is its north-west corner and its maximum
    // corner is the south-east one.
    const Coordinate northWest = coordinateForMapPoint(initial.origin);
    const Coordinate southEast = coordinateForMapPoint({ initial.maxX(), initial.maxY() });
    EXPECT_NEAR(northWest.longitude, -74.134, 1e-3);
    EXPECT_NEAR(northWest.latitude, 40.975, 1e-3);
    EXPECT_NEAR(southEast.longitude, -73.786, 1e-3);
    EXPECT_NEAR(southEast.latitude, 40.533, 1e-3);
}

TEST(MapGeometry, RegionToMapRect)
{
    const CoordinateRegion region { { 40.75, -73.98 }, { 0.2, 0.4 } };
    const MapRect rect = region.mapRect();
    // Spans are full extents centred on the region, so each side gets half: 40.75 plus and minus
    // 0.1, and -73.98 plus and minus 0.2.
    const MapPoint northWest = mapPointForCoordinate({ 40.85, -74.18 });
    const MapPoint southEast = mapPointForCoordinate({ 40.65, -73.78 });
    EXPECT_DOUBLE_EQ(rect.minX(), northWest.x);
    EXPECT_DOUBLE_EQ(rect.minY(), northWest.y);
    EXPECT_DOUBLE_EQ(rect.size.width, southEast.x - northWest.x);
    EXPECT_DOUBLE_EQ(rect.size.height, southEast.y - northWest.y);

    // Back to a region: same centre longitude and spans, centre latitude close (Mercator
    // is not linear in latitude).
    const auto back = CoordinateRegion::fromMapRect(rect);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->span.latitudeDelta, 0.2, 1e-9);
    EXPECT_NEAR(back->span.longitudeDelta, 0.4, 1e-9);
    EXPECT_NEAR(back->center.longitude, -73.98, 1e-9);
    EXPECT_NEAR(back->center.latitude, 40.75, 1e-3);

    // Invalidity carries through both conversions: a NaN centre gives a null rect, and a null rect
    // gives no region.
    EXPECT_TRUE((CoordinateRegion { { NAN, 0 }, { 1, 1 } }).mapRect().isNull());
    EXPECT_FALSE(CoordinateRegion::fromMapRect(MapRect::null()));
}

TEST(MapGeometry, RegionFromDistanceMatchesDistances)
{
    const Coordinate center { 40.7589, -73.9851 };
    // The two 600s are full extents in metres, not radii, which is why half of each span must
    // measure 300 m. Here that is about 0.0054 degrees of latitude but 0.0071 of longitude, since
    // meridians draw together away from the equator.
    const CoordinateRegion region = CoordinateRegion::fromDistance(center, 600, 600);
    const Coordinate north { center.latitude + region.span.latitudeDelta / 2, center.longitude };
    const Coordinate east { center.latitude, center.longitude + region.span.longitudeDelta / 2 };
    EXPECT_NEAR(distanceBetween(center, north), 300, 1e-6);
    // Half the width measured along the parallel is 300 m; the great circle is a hair shorter.
    EXPECT_NEAR(distanceBetween(center, east), 300, 1e-3);
    EXPECT_TRUE(region.mapRect().contains(mapPointForCoordinate(center)));
}

TEST(MapGeometry, Distances)
{
    // One degree of longitude on the equator, and the same along a meridian.
    EXPECT_NEAR(distanceBetween({ 0, 0 }, { 0, 1 }), 111195.08, 0.01);
    EXPECT_NEAR(distanceBetween({ 0, 0 }, { 1, 0 }), 111195.08, 0.01);
    // Identical points must give zero, and opposite points half the circumference. Both are ends
    // of the range where rounding can push an inverse sine or cosine out of its domain and yield
    // NaN.
    EXPECT_DOUBLE_EQ(distanceBetween({ 40.7, -74 }, { 40.7, -74 }), 0);
    EXPECT_NEAR(distanceBetween({ 0, 0 }, { 0, 180 }), M_PI * earthRadiusMetres, 1e-6);
    EXPECT_TRUE(std::isnan(distanceBetween({ 100, 0 }, { 0, 0 })));

    // Walking a distance and measuring it agree, which lets callers place points that
    // lie exactly so many metres apart.
    const Coordinate start { 40.7237558, -74.0026127 };
    // Bearings are in degrees clockwise from north. The pair 8.0 and 8.01 differs by one
    // centimetre, far more than the 1e-6 m tolerance, so points can be placed reliably on either
    // side of a threshold.
    for (double bearing : { 0.0, 45.0, 90.0, 200.0 }) {
        for (double metres : { 8.0, 8.01, 600.0, 25000.0 }) {
            SCOPED_TRACE(testing::Message() << bearing << "deg " << metres << "m");
            EXPECT_NEAR(distanceBetween(start, coordinateAtDistance(start, metres, bearing)), metres, 1e-6);
        }
    }
    // Crossing the date line wraps the longitude.
    EXPECT_NEAR(coordinateAtDistance({ 0, 179.9999 }, 100, 90).longitude, -179.9990, 1e-3);
}

TEST(MapGeometry, RectUnionIntersectionContainment)
{
    const MapRect a { { 0, 0 }, { 10, 10 } };
    const MapRect b { { 5, 5 }, { 10, 10 } };
    const MapRect far { { 100, 100 }, { 1, 1 } };
    const MapRect touching { { 10, 0 }, { 5, 5 } };

    EXPECT_EQ(a.united(b), (MapRect { { 0, 0 }, { 15, 15 } }));
    // The null rect is the neutral element of union, so a running union can start from it without
    // dragging in the world's origin.
    EXPECT_EQ(MapRect::null().united(a), a);
    EXPECT_EQ(a.united(MapRect::null()), a);
    EXPECT_TRUE(MapRect::null().united(MapRect::null()).isNull());

    EXPECT_EQ(a.intersected(b), (MapRect { { 5, 5 }, { 5, 5 } }));
    EXPECT_TRUE(a.intersected(far).isNull());
    EXPECT_FALSE(a.intersects(far));
    // Sharing an edge counts as intersecting, although the common part is empty. Code that needs a
    // real overlap has to look at the intersection, not just at intersects.
    EXPECT_TRUE(a.intersects(touching));
    EXPECT_TRUE(a.intersected(touching).isEmpty());

    EXPECT_TRUE(a.contains(MapPoint { 0, 0 }));
    // Points on the far edges are outside while the near corner is inside, so side-by-side rects
    // do not both claim a point on their shared edge. For rects, reaching the far edge is still
    // containment: the one below ends exactly at 10.
    EXPECT_FALSE(a.contains(MapPoint { 10, 5 }));
    EXPECT_TRUE(a.contains(MapRect { { 2, 2 }, { 8, 8 } }));
    EXPECT_FALSE(a.contains(b));
    EXPECT_FALSE(MapRect::null().contains(MapPoint { 0, 0 }));
    EXPECT_TRUE(MapRect::world().contains(mapPointForCoordinate({ 40, -74 })));

    // A small rect at each point, as the map does for groups of pins, stays inside the
    // union of everything.
    MapRect all = MapRect::null();
    const Coordinate pins[] = { { 40.70, -74.01 }, { 40.80, -73.95 }, { 40.75, -73.90 } };
    for (const Coordinate& pin : pins)
        all = all.united({ mapPointForCoordinate(pin), { 0.1, 0.1 } });
    // The origin combines two pins, the westernmost at -74.01 and the northernmost at 40.80. Only
    // origins are compared, because the 0.1-unit rects extend past the pins to the east and south.
    EXPECT_EQ(MapRect::boundingCoordinates({ pins[0], pins[1], pins[2] }).origin, all.origin);
}

TEST(MapGeometry, TileAddressesFromATemplate)
{
    // Spaces around the template are trimmed before use. The arguments of url are zoom, x, y,
    // whatever order the placeholders take in the text.
    const auto source = TileURLTemplate::fromText(QStringLiteral(" https://tiles.example/{z}/{x}/{y}.png?key=k "));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->url(14, 4823, 6160).toString(), QStringLiteral("https://tiles.example/14/4823/6160.png?key=k"));
    // Placeholders in any order, in the query too, as some servers publish them.
    const auto query = TileURLTemplate::fromText(QStringLiteral("http://127.0.0.1:8787/t?z={z}&y={y}&x={x}"));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->url(1, 0, 1).toString(), QStringLiteral("http://127.0.0.1:8787/t?z=1&y=1&x=0"));
    // A usable template needs all three placeholders, an http or https scheme and a well-formed
    // host. The samples include one without {y}, a relative path, an ftp address, an address with
    // no host and a host with a space in it.
    for (const char* text : { "", "https://tiles.example/{z}/{x}.png", "tiles/{z}/{x}/{y}.png",
             "ftp://tiles.example/{z}/{x}/{y}.png", "https:///{z}/{x}/{y}.png", "https://tiles example/{z}/{x}/{y}" }) {
        EXPECT_FALSE(TileURLTemplate::fromText(QString::fromLatin1(text))) << text;
    }
}
