// A GeoJSON boundary read into features and polygons.
#include "FuzzSupport.h"

#include "platform/map/GeoJsonParser.h"

// Parses the raw bytes and checks each geometry by its kind, then runs the polygon extraction over
// the same features; input that gives no feature list ends the run early.
FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::map;
    const std::optional<QList<GeoJsonFeature>> features = GeoJsonParser::parse(fuzz::bytes(data, size));
    if (!features)
        return 0;
    for (const GeoJsonFeature& feature : *features) {
        for (const GeoJsonGeometry& geometry : feature.geometries) {
            // Every kind other than Point falls through to the polygon rules: at least one ring,
            // each with three or more valid corners.
            if (geometry.kind == GeoJsonGeometry::Kind::Point) {
                FUZZ_CHECK(geometry.point.isValid());
                continue;
            }
            FUZZ_CHECK(!geometry.polygon.rings.isEmpty());
            for (const auto& ring : geometry.polygon.rings) {
                FUZZ_CHECK(ring.size() >= 3);
                for (const Coordinate& corner : ring)
                    FUZZ_CHECK(corner.isValid());
            }
        }
    }
    (void)GeoJsonParser::polygons(*features);
    return 0;
}
