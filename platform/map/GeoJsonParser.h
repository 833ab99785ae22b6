#pragma once

#include "platform/map/Polygon.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace platform::map {

// One drawable shape of a GeoJSON document: a point, or a polygon whose first ring is
// the outline and whose other rings are holes. A MultiPolygon yields one polygon each.
struct GeoJsonGeometry
{
    enum class Kind { Point, Polygon };
    Kind kind = Kind::Point;
    Coordinate point; // Kind::Point
    Polygon polygon; // Kind::Polygon
};

struct GeoJsonFeature
{
    QList<GeoJsonGeometry> geometries; // in document order
    QJsonObject properties;
    QJsonValue id; // undefined when the feature has none
};

// Reads GeoJSON (a FeatureCollection, a Feature or a bare geometry) into features; a bare
// geometry becomes one feature without properties. Point, Polygon and MultiPolygon are
// read, also inside a GeometryCollection; lines and multi-points are valid but left out.
// Positions are [longitude, latitude, ...]. Rings come back open: a last position that
// repeats the first is dropped. Anything malformed (an unknown type, a position that is
// not two finite numbers in range, a ring of fewer than three distinct corners) makes
// the whole document unreadable: nothing is returned.
class GeoJsonParser
{
public:
    static std::optional<QList<GeoJsonFeature>> parse(const QByteArray& json);
    static std::optional<QList<GeoJsonFeature>> parse(const QJsonObject& object);

    // Every polygon of the features, in order.
    static QList<Polygon> polygons(const QList<GeoJsonFeature>& features);
};

} // namespace platform::map
