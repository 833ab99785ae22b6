/*
 * Turns GeoJSON text or an already parsed object into a flat list of drawable geometries per
 * feature. Control runs downwards: parse() picks the kind of root object, readFeature() reads the
 * members around a geometry, readGeometry() branches on its type, and the ring and position
 * readers check the numbers. Each reader reports failure by an empty optional or false, and its
 * caller passes that straight up, so one bad position discards the whole result. Shapes found
 * before a failure may already be in the output list, which is why the callers drop that list with
 * the feature.
 */
#include "platform/map/GeoJsonParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace platform::map {

namespace {

// GeometryCollections may nest; a hostile document must not run the stack out.
constexpr int maximumNesting = 16;

std::optional<Coordinate> readPosition(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray position = value.toArray();
    // Further numbers, such as an altitude, are allowed and ignored; numbers written as strings
    // are refused.
    if (position.size() < 2 || !position[0].isDouble() || !position[1].isDouble())
        return std::nullopt;
    // GeoJSON puts longitude first while Coordinate takes latitude first, so [13.4, 52.5] becomes
    // latitude 52.5, longitude 13.4.
    const Coordinate coordinate { position[1].toDouble(), position[0].toDouble() };
    if (!coordinate.isValid())
        return std::nullopt;
    return coordinate;
}

std::optional<CoordinateRing> readRing(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    CoordinateRing ring;
    for (const QJsonValue& element : value.toArray()) {
        const std::optional<Coordinate> coordinate = readPosition(element);
        if (!coordinate)
            return std::nullopt;
        ring.append(*coordinate);
    }
    // GeoJSON closes a ring by repeating its first position. The repeat goes before the corners
    // are counted: A, B, C, A leaves three and passes, while A, B, A leaves two and fails. A ring
    // that arrives open is accepted as well.
    if (ring.size() > 1 && ring.first() == ring.last())
        ring.removeLast();
    if (ring.size() < 3)
        return std::nullopt;
    return ring;
}

std::optional<Polygon> readPolygon(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    Polygon polygon;
    for (const QJsonValue& element : value.toArray()) {
        std::optional<CoordinateRing> ring = readRing(element);
        // One bad hole refuses the whole polygon; dropping just the hole would fill an area meant
        // to stay open.
        if (!ring)
            return std::nullopt;
        polygon.rings.append(std::move(*ring));
    }
    return polygon;
}

bool appendPolygon(QList<GeoJsonGeometry>& out, const QJsonValue& coordinates)
{
    std::optional<Polygon> polygon = readPolygon(coordinates);
    if (!polygon)
        return false;
    if (!polygon->rings.isEmpty()) // an empty polygon is valid and draws nothing
        out.append({ GeoJsonGeometry::Kind::Polygon, {}, std::move(*polygon) });
    return true;
}

// Appends what it finds to `out`, so nested collections end up as one flat list in document order.
// True does not mean that something was added: an empty polygon or a line succeeds and adds
// nothing.
bool readGeometry(const QJsonObject& object, QList<GeoJsonGeometry>& out, int depth)
{
    // The outermost geometry has depth 0 and each enclosing collection adds one. A point inside 16
    // nested collections is still read; inside 17 it is refused.
    if (depth > maximumNesting)
        return false;
    const QString type = object.value(QLatin1String("type")).toString();
    const QJsonValue coordinates = object.value(QLatin1String("coordinates"));
    if (type == QLatin1String("Point")) {
        const std::optional<Coordinate> point = readPosition(coordinates);
        if (!point)
            return false;
        out.append({ GeoJsonGeometry::Kind::Point, *point, {} });
        return true;
    }
    if (type == QLatin1String("Polygon"))
        return appendPolygon(out, coordinates);
    if (type == QLatin1String("MultiPolygon")) {
        if (!coordinates.isArray())
            return false;
        for (const QJsonValue& polygon : coordinates.toArray()) {
            if (!appendPolygon(out, polygon))
                return false;
        }
        return true;
    }
    if (type == QLatin1String("GeometryCollection")) {
        const QJsonValue geometries = object.value(QLatin1String("geometries"));
        if (!geometries.isArray())
            return false;
        for (const QJsonValue& geometry : geometries.toArray()) {
            // The recursion shares `out` and passes a raised depth, which is what makes the
            // nesting limit work.
            if (!geometry.isObject() || !readGeometry(geometry.toObject(), out, depth + 1))
                return false;
        }
        return true;
    }
    // Valid GeoJSON that this layer does not draw.
    if (type == QLatin1String("LineString") || type == QLatin1String("MultiLineString")
        || type == QLatin1String("MultiPoint"))
        return coordinates.isArray();
    // A missing or non-string type reads as an empty string, matches no branch and ends here.
    return false;
}

std::optional<GeoJsonFeature> readFeature(const QJsonObject& object)
{
    if (object.value(QLatin1String("type")).toString() != QLatin1String("Feature"))
        return std::nullopt;
    GeoJsonFeature feature;
    const QJsonValue geometry = object.value(QLatin1String("geometry"));
    if (geometry.isObject()) {
        if (!readGeometry(geometry.toObject(), feature.geometries, 0))
            return std::nullopt;
    } else if (!geometry.isNull()) { // null is a feature without a location
        // A missing geometry member reads as undefined, which is not null, so such a feature is
        // refused too.
        return std::nullopt;
    }
    // Properties that are missing, null or not an object become an empty object and do not fail
    // the feature.
    feature.properties = object.value(QLatin1String("properties")).toObject();
    if (object.contains(QLatin1String("id")))
        feature.id = object.value(QLatin1String("id"));
    return feature;
}

} // namespace

std::optional<QList<GeoJsonFeature>> GeoJsonParser::parse(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON whose root is an array is refused as well, since GeoJSON has an object at its
    // root.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return parse(document.object());
}

std::optional<QList<GeoJsonFeature>> GeoJsonParser::parse(const QJsonObject& object)
{
    const QString type = object.value(QLatin1String("type")).toString();
    QList<GeoJsonFeature> features;
    if (type == QLatin1String("FeatureCollection")) {
        const QJsonValue list = object.value(QLatin1String("features"));
        if (!list.isArray())
            return std::nullopt;
        for (const QJsonValue& element : list.toArray()) {
            std::optional<GeoJsonFeature> feature = element.isObject() ? readFeature(element.toObject()) : std::nullopt;
            if (!feature)
                return std::nullopt;
            features.append(std::move(*feature));
        }
        // An empty features array gives an empty list, which differs from the empty optional that
        // stands for a failure.
        return features;
    }
    if (type == QLatin1String("Feature")) {
        std::optional<GeoJsonFeature> feature = readFeature(object);
        if (!feature)
            return std::nullopt;
        features.append(std::move(*feature));
        return features;
    }
    // Any other type is tried as a bare geometry; an unknown one fails in readGeometry().
    GeoJsonFeature feature;
    if (!readGeometry(object, feature.geometries, 0))
        return std::nullopt;
    features.append(std::move(feature));
    return features;
}

QList<Polygon> GeoJsonParser::polygons(const QList<GeoJsonFeature>& features)
{
    QList<Polygon> result;
    for (const GeoJsonFeature& feature : features) {
        for (const GeoJsonGeometry& geometry : feature.geometries) {
            if (geometry.kind == GeoJsonGeometry::Kind::Polygon)
                result.append(geometry.polygon);
        }
    }
    return result;
}

} // namespace platform::map
