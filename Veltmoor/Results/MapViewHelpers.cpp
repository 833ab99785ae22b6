/*
 * Works on the map view each caller passes in and keeps no state of its own, apart from a request
 * number stored as a property on the map's model. zoomToCoordinates raises that number, works out
 * its bounds on a pool thread and returns to the main thread, where the number decides whether the
 * camera still moves. The conversions use the projection as it stands at the call. The drawing
 * functions give a shape its look, attach it to the model and, except for addCircles, hand it back
 * to the caller.
 */
#include "Veltmoor/Results/MapViewHelpers.h"

#include "Veltmoor/Boundary/DeleteMarker.h"
#include "Veltmoor/Extension/Location.h"
#include "Veltmoor/Results/GoogleMapsZoom.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Dispatch.h"
#include "platform/map/CircleOverlay.h"
#include "platform/map/CoordinateBounds.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/map/PolylineOverlay.h"
#include "platform/services/LocationService.h"
#include "platform/ui/ImageView.h"

#include <QFile>
#include <QPointer>
#include <QThreadPool>

using namespace platform::map;

namespace MapViewHelpers {

namespace {

// Counts the fits asked of a map, so only the latest one moves its camera.
const char* const zoomRequestProperty = "veltmoorZoomToCoordinatesRequest";

// The colour's own alpha is replaced, not multiplied: a half transparent colour given 0.25 ends at
// 0.25. The caller's colour is untouched, as this is a copy.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

void setCamera(MapView& mapView, double latitude, double longitude, float zoom)
{
    mapView.model().setCamera(CameraPosition({ latitude, longitude }, zoom));
}

void setVeltmoorPosition(MapView& mapView, float zoom)
{
    setCamera(mapView, veltmoorCoordinate.latitude, veltmoorCoordinate.longitude, zoom);
}

void setDefaultZoomRange(MapView& mapView)
{
    // The upper end is one below the buildings level: 19 - 1 = 18.
    mapView.model().setMinimumZoom(
        GoogleMapsZoom(GoogleMapsZoom::city).rawValue(), GoogleMapsZoom(GoogleMapsZoom::buildings).rawValue() - 1);
}

void setStyle(MapView& mapView, const QUrl& url)
{
    // Only local file URLs are tried; any other URL takes the same path as a file that does not
    // load.
    const std::optional<MapStyle> style = url.isLocalFile() ? MapStyle::fromFile(url.toLocalFile()) : std::nullopt;
    if (!style) {
        DebugLog::line(QStringLiteral("Loading map style failed. ") + url.toString());
        return;
    }
    mapView.model().setStyle(*style);
}

void setBundledStyle(MapView& mapView)
{
    const QString path = QStringLiteral(":/resources/map_styles.json");
    // A bundle without the file is passed over silently, while a file that is there but does not
    // load is logged.
    if (!QFile::exists(path))
        return;
    if (const std::optional<MapStyle> style = MapStyle::fromFile(path))
        mapView.model().setStyle(*style);
    else
        DebugLog::line(QStringLiteral("loading map style failed"));
}

void useAppTiles(MapView& mapView)
{
    // Without settings the map keeps the tile template it has.
    if (const auto tiles = CoordinateExtension::MapTileSettings::current())
        mapView.setTileURLTemplate(tiles->text());
}

void showLocation(MapView& mapView, bool show)
{
    if (!show) {
        mapView.model().setMyLocationEnabled(false);
        return;
    }
    // Without permission nothing is changed, so a dot that is already on is not turned off by this
    // call.
    if (platform::services::isAuthorized(platform::services::LocationService::shared().authorizationStatus()))
        mapView.model().setMyLocationEnabled(true);
}

void zoomToCoordinates(MapView& mapView, const QList<Coordinate>& coordinates)
{
    // The bounds start from the first coordinate, so an empty list must stop here. It also leaves
    // the request number alone, and an earlier fit still pending may go ahead.
    if (coordinates.isEmpty())
        return;
    // The task outlives this call, so it holds a guarded pointer to the model, not the view
    // reference, and its own copy of the coordinates.
    QPointer<MapModel> model = &mapView.model();
    // A property not yet set reads as 0, so the first request is 1. After two quick calls the
    // model holds 2, and the answer to request 1 is dropped whichever finishes first.
    const qulonglong request = model->property(zoomRequestProperty).toULongLong() + 1;
    model->setProperty(zoomRequestProperty, request);
    QThreadPool::globalInstance()->start([model, coordinates, request] {
        // Starts as a box around the first point alone and grows with each further one; a single
        // coordinate gives a box without extent.
        CoordinateBounds bounds(coordinates.first(), coordinates.first());
        for (const Coordinate& coordinate : coordinates)
            bounds = bounds.including(coordinate);
        const CameraUpdate update = CameraUpdate::fit(bounds);
        // The map is only looked at back on the main thread, where it may have gone meanwhile.
        platform::dispatchMain([model, update, request] {
            // An answer to an earlier call that arrives late must not undo a later one.
            if (model && model->property(zoomRequestProperty).toULongLong() == request)
                model->animateCamera(update);
        });
    });
}

void supersedePendingZoom(MapView& mapView)
{
    MapModel& model = mapView.model();
    // Raises the number without starting a fit: a pending request 3 then finds 4 and leaves the
    // camera alone.
    model.setProperty(zoomRequestProperty, model.property(zoomRequestProperty).toULongLong() + 1);
}

QPointF point(const MapView& mapView, const Coordinate& coordinate)
{
    return mapView.model().projection().pointForCoordinate(coordinate);
}

QList<QPointF> points(const MapView& mapView, const QList<Coordinate>& coordinates)
{
    // Taken once, so that the whole list is converted through the same projection.
    const MapProjection projection = mapView.model().projection();
    QList<QPointF> result;
    result.reserve(coordinates.size());
    for (const Coordinate& coordinate : coordinates)
        result.append(projection.pointForCoordinate(coordinate));
    return result;
}

QList<Coordinate> coordinates(const MapView& mapView, const QList<QPointF>& points)
{
    const MapProjection projection = mapView.model().projection();
    QList<Coordinate> result;
    result.reserve(points.size());
    for (const QPointF& point : points)
        result.append(projection.coordinateForPoint(point));
    return result;
}

std::pair<Coordinate, QPointF> coordinate(const MapView& mapView, const QPointF& touchPoint)
{
    return { mapView.model().projection().coordinateForPoint(touchPoint), touchPoint };
}

MutablePath paths(const QList<Coordinate>& coordinates)
{
    return MutablePath(coordinates);
}

void addCircles(MapView& mapView, const QList<Coordinate>& coordinates, const QColor& color)
{
    const MutablePath path = paths(coordinates);
    for (qsizetype i = 0; i < path.count(); ++i) {
        auto circle = CircleOverlay::circle(path.coordinateAtIndex(i), 100);
        circle->setTappable(true);
        circle->setStrokeColor(color);
        circle->setStrokeWidth(3);
        // Circles at 20 are drawn over lines at 10, and lines over polygons at 0.
        circle->setZIndex(20);
        circle->setMap(&mapView.model());
    }
}

std::shared_ptr<PolygonOverlay> addPolygon(
    MapView& mapView, const QList<Coordinate>& coordinates, const QColor& color, std::optional<double> strokeWidth)
{
    auto polygon = PolygonOverlay::polygon(paths(coordinates));
    polygon->setTappable(true);
    polygon->setTitle(QStringLiteral("Polygon color: ") + UIColor::toHexString(color));
    // Without a width the stroke keeps the overlay's defaults, and the colour shows only in the
    // fill.
    if (strokeWidth) {
        polygon->setStrokeWidth(*strokeWidth);
        polygon->setStrokeColor(color);
    }
    polygon->setFillColor(withAlpha(color, 0.25));
    polygon->setZIndex(0);
    polygon->setMap(&mapView.model());
    return polygon;
}

std::shared_ptr<PolylineOverlay> addLines(
    MapView& mapView, const QList<Coordinate>& coordinates, const QColor& color, double strokeWidth)
{
    auto line = PolylineOverlay::polyline(paths(coordinates));
    line->setStrokeColor(color);
    line->setStrokeWidth(strokeWidth);
    line->setZIndex(10);
    line->setTitle(QStringLiteral("Polyline color: ") + UIColor::toHexString(color));
    line->setMap(&mapView.model());
    return line;
}

std::shared_ptr<PolylineOverlay> addPolygonline(
    MapView& mapView, const QList<Coordinate>& coordinates, const QColor& color, double strokeWidth)
{
    // Closed on a copy, as the caller's list is const: A, B, C becomes A, B, C, A. An empty list
    // stays empty, because first() needs an element.
    QList<Coordinate> closed = coordinates;
    if (!closed.isEmpty())
        closed.append(closed.first());
    auto line = addLines(mapView, closed, color, strokeWidth);
    // Replaces the "Polyline color" title that addLines has just given the line.
    line->setTitle(QStringLiteral("Polygonline color: ") + UIColor::toHexString(color));
    return line;
}

std::shared_ptr<GeoJsonLayer> addGeometry(MapView& mapView, const QList<GeoJsonFeature>& geometries, double strokeWidth,
    const std::optional<QColor>& color, const QString& styleID, const std::optional<QString>& title)
{
    GeoJsonStyle style;
    style.styleID = styleID;
    // Without a colour the style keeps its default stroke and fill.
    if (color) {
        style.strokeColor = *color;
        style.fillColor = withAlpha(*color, 0.1);
    }
    style.width = strokeWidth;
    style.title = title.value_or(QString());
    auto layer = std::make_shared<GeoJsonLayer>(&mapView.model(), geometries, style);
    layer->render();
    layer->titleOverlays(
        QStringLiteral("Polygon color: ") + (color ? UIColor::toHexString(*color) : QStringLiteral("none")));
    return layer;
}

std::shared_ptr<DeleteMarker> addAnnotation(
    MapView& mapView, const Coordinate& coordinate, const QImage& image, std::shared_ptr<PolygonOverlay> polygon)
{
    // The caller's share in the polygon is moved into the marker's constructor, so `polygon` must
    // not be used after this line.
    auto marker = std::make_shared<DeleteMarker>(coordinate, std::move(polygon));
    auto* icon = new platform::View(QRectF(0, 0, 30, 30));
    // Half the side of 30, which turns the square into a circle.
    icon->setCornerRadius(15);
    icon->setBackgroundColor(Qt::white);
    auto* imageView = new platform::ImageView(image);
    // Centres the image: a margin of 7 on each side and 16 for the image make 30.
    imageView->setFrame(QRectF(7, 7, 16, 16));
    icon->addSubview(imageView);
    marker->setIconView(icon);
    marker->setMap(&mapView.model());
    return marker;
}

} // namespace MapViewHelpers
