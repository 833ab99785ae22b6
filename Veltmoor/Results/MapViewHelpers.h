#pragma once

#include "Veltmoor/Constants/ConstantsValues.h"
#include "platform/map/GeoJsonLayer.h"
#include "platform/map/GeoJsonParser.h"
#include "platform/map/MutablePath.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

class DeleteMarker;

namespace platform::map {
class CircleOverlay;
class MapView;
class PolygonOverlay;
class PolylineOverlay;
} // namespace platform::map

// What every map screen of the app does with its map view: the default city camera, the zoom range the
// user may reach, the style, conversions between map and view, and the look of the app's overlays.
// Main thread only; what they draw stays on the map until the caller takes it off.
namespace MapViewHelpers {

// The default city centre.
inline constexpr platform::map::Coordinate veltmoorCoordinate = Constants::Map::VeltmoorCoordinates;

// --- Camera and set-up
// At once, without animation.
void setCamera(platform::map::MapView& mapView, double latitude, double longitude, float zoom);
void setVeltmoorPosition(platform::map::MapView& mapView, float zoom = 10);
// City (10) up to one step below single buildings (19).
void setDefaultZoomRange(platform::map::MapView& mapView);
// A file that does not load leaves the style as it was and says so on the debug console.
void setStyle(platform::map::MapView& mapView, const QUrl& url);
// The bundle's "map_styles.json"; a style that does not load leaves the default one.
void setBundledStyle(platform::map::MapView& mapView);
// The map tiles the app is set up with (the API's own unless configured otherwise).
void useAppTiles(platform::map::MapView& mapView);
// On only while the app may use the device's location; off always.
void showLocation(platform::map::MapView& mapView, bool show);
// Moves the camera, animated, to show every coordinate. The bounds are worked out off the main thread;
// when calls overlap, the camera ends on the last call's bounds.
void zoomToCoordinates(platform::map::MapView& mapView, const QList<platform::map::Coordinate>& coordinates);
// A camera move made now: a zoomToCoordinates still working out its bounds no longer moves the camera.
void supersedePendingZoom(platform::map::MapView& mapView);

// --- Conversions through the map's current projection
QPointF point(const platform::map::MapView& mapView, const platform::map::Coordinate& coordinate);
QList<QPointF> points(const platform::map::MapView& mapView, const QList<platform::map::Coordinate>& coordinates);
QList<platform::map::Coordinate> coordinates(const platform::map::MapView& mapView, const QList<QPointF>& points);
// The coordinate under a touch at `touchPoint` of the view, and the point itself.
std::pair<platform::map::Coordinate, QPointF> coordinate(
    const platform::map::MapView& mapView, const QPointF& touchPoint);

// --- Overlays
platform::map::MutablePath paths(const QList<platform::map::Coordinate>& coordinates);
// A tappable circle of 100 m at each coordinate: stroke 3 in the colour, z-index 20.
void addCircles(
    platform::map::MapView& mapView, const QList<platform::map::Coordinate>& coordinates, const QColor& color);
// Tappable, titled "Polygon color: #rrggbb", filled with the colour at alpha 0.25, z-index 0; the stroke
// takes the colour and width only when a width is given.
std::shared_ptr<platform::map::PolygonOverlay> addPolygon(platform::map::MapView& mapView,
    const QList<platform::map::Coordinate>& coordinates, const QColor& color, std::optional<double> strokeWidth = {});
// An open line, titled "Polyline color: #rrggbb", z-index 10.
std::shared_ptr<platform::map::PolylineOverlay> addLines(platform::map::MapView& mapView,
    const QList<platform::map::Coordinate>& coordinates, const QColor& color, double strokeWidth);
// A polygon's outline as a line back to its first point, titled "Polygonline color: #rrggbb".
std::shared_ptr<platform::map::PolylineOverlay> addPolygonline(platform::map::MapView& mapView,
    const QList<platform::map::Coordinate>& coordinates, const QColor& color, double strokeWidth);
// GeoJSON shapes in one style (fill the colour at alpha 0.1), each titled "Polygon color: #rrggbb+<index>"
// ("none" without a colour). The layer is kept by the caller to take the shapes off later.
std::shared_ptr<platform::map::GeoJsonLayer> addGeometry(platform::map::MapView& mapView,
    const QList<platform::map::GeoJsonFeature>& geometries, double strokeWidth = 0.25,
    const std::optional<QColor>& color = {}, const QString& styleID = {}, const std::optional<QString>& title = {});
// The boundary editor's delete handle: the image in a white 30-point circle.
std::shared_ptr<DeleteMarker> addAnnotation(platform::map::MapView& mapView,
    const platform::map::Coordinate& coordinate, const QImage& image,
    std::shared_ptr<platform::map::PolygonOverlay> polygon);

} // namespace MapViewHelpers
