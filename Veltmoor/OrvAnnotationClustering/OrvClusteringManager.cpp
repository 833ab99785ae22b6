#include "Veltmoor/OrvAnnotationClustering/OrvClusteringManager.h"

#include "Veltmoor/Extension/Location.h"
#include "Veltmoor/OrvAnnotationClustering/OrvAnnotationCluster.h"
#include "platform/core/Dispatch.h"
#include "platform/map/AnnotationSurface.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using namespace platform::map;

OrvClusteringManager::OrvClusteringManager(const Annotations& annotations)
{
    addAnnotations(annotations);
}

void OrvClusteringManager::setAnnotations(const Annotations& annotations)
{
    std::lock_guard guard(m_lock);
    m_tree.reset();
    addAnnotations(annotations);
}

void OrvClusteringManager::addAnnotations(const Annotations& annotations)
{
    std::lock_guard guard(m_lock);
    if (!m_tree)
        m_tree = std::make_unique<OrvQuadTree>();
    for (const auto& annotation : annotations) {
        if (annotation)
            m_tree->insertAnnotation(annotation);
    }
}

int OrvClusteringManager::OrvZoomScaleToZoomLevel(double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        return 0;
    const int worldLevel = int(std::log2(mapWorldWidth / 256.0));
    // A scale beyond float's range turns into an infinite exponent, which no int holds: it stands at float's ends.
    const float k = std::clamp(std::floor(std::log2(float(scale))), -150.0f, 128.0f);
    const int level = worldLevel + int(k + 0.5f);
    return std::max(level, 0);
}

double OrvClusteringManager::OrvCellSizeForZoomScale(double scale)
{
    switch (OrvZoomScaleToZoomLevel(scale)) {
    case 13:
    case 14:
    case 15:
        return 64;
    case 16:
    case 17:
    case 18:
        return 32;
    case 19:
        return 16;
    default:
        return 88;
    }
}

OrvClusteringManager::Annotations OrvClusteringManager::clusteredAnnotationsWithinMapRect(
    const MapRect& rect, double zoomScale)
{
    if (!(zoomScale > 0) || !std::isfinite(zoomScale))
        return {};
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width)
        || !std::isfinite(rect.size.height) || rect.size.width < 0 || rect.size.height < 0)
        return {};
    const double scaleFactor = zoomScale / OrvCellSizeForZoomScale(zoomScale);
    const double bounds[]
        = { std::floor(rect.origin.x * scaleFactor), std::floor((rect.origin.x + rect.size.width) * scaleFactor),
              std::floor(rect.origin.y * scaleFactor), std::floor((rect.origin.y + rect.size.height) * scaleFactor) };
    for (double bound : bounds) {
        if (!(std::abs(bound) < double(std::numeric_limits<int>::max())))
            return {};
    }
    const qint64 minX = qint64(bounds[0]), maxX = qint64(bounds[1]), minY = qint64(bounds[2]), maxY = qint64(bounds[3]);

    std::lock_guard guard(m_lock);
    if (!m_tree)
        return {};
    // Each annotation belongs to the one cell that holds its map point, the cells being half-open:
    // one on the edge of two cells is counted once, and a cell that reaches past the world's edge (the
    // last column when the world is not a whole number of cells wide) keeps what lies inside the world.
    // Testing each cell's coordinate box instead would count edge annotations twice and lose those of a
    // cell whose box wraps round the antimeridian.
    const double west = double(minX) / scaleFactor;
    const double east = double(maxX + 1) / scaleFactor;
    const double north = std::clamp(double(minY) / scaleFactor, 0.0, mapWorldWidth);
    const double south = std::clamp(double(maxY + 1) / scaleFactor, 0.0, mapWorldWidth);
    const Coordinate northWest = coordinateForMapPoint({ std::clamp(west, 0.0, mapWorldWidth), north });
    const Coordinate southEast = coordinateForMapPoint({ std::clamp(east, 0.0, mapWorldWidth), south });
    // A hair wider than the cells: the cell of each annotation's map point decides, not the box's rounding.
    constexpr double margin = 1e-9;
    OrvBoundingBox box { southEast.latitude - margin, northWest.longitude - margin, northWest.latitude + margin,
        southEast.longitude + margin };
    // Cells beyond either side of the world show that side's annotations once more round the globe.
    const bool wraps = west < 0 || east > mapWorldWidth;
    if (wraps) {
        box.y0 = -180;
        box.yf = 180;
    }
    std::map<std::pair<qint64, qint64>, Annotations> cells;
    m_tree->enumerateAnnotationsInBox(box, [&](const std::shared_ptr<Annotation>& annotation) {
        const MapPoint point = mapPointForCoordinate(annotation->coordinate());
        const qint64 row = qint64(std::floor(point.y * scaleFactor));
        if (row < minY || row > maxY)
            return;
        for (const double x : { point.x, point.x + mapWorldWidth, point.x - mapWorldWidth }) {
            const qint64 column = qint64(std::floor(x * scaleFactor));
            if (column >= minX && column <= maxX) {
                cells[{ column, row }].append(annotation);
                return;
            }
            if (!wraps)
                return;
        }
    });

    // West to east, and north to south within a column; a cell's annotations in tree order.
    Annotations result;
    for (const auto& [cell, inCell] : cells) {
        if (inCell.size() == 1) {
            result.append(inCell.first());
            continue;
        }
        double latitudeSum = 0;
        double longitudeSum = 0;
        for (const auto& annotation : inCell) {
            latitudeSum += annotation->coordinate().latitude;
            longitudeSum += annotation->coordinate().longitude;
        }
        auto cluster = std::make_shared<OrvAnnotationCluster>();
        const double count = double(inCell.size());
        cluster->setCoordinate({ latitudeSum / count, longitudeSum / count });
        cluster->annotations = inCell;
        result.append(cluster);
    }
    return result;
}

OrvClusteringManager::Annotations OrvClusteringManager::allAnnotations()
{
    std::lock_guard guard(m_lock);
    Annotations all;
    if (m_tree)
        m_tree->enumerateAnnotationsUsingBlock(
            [&](const std::shared_ptr<Annotation>& annotation) { all.append(annotation); });
    return all;
}

void OrvClusteringManager::displayAnnotations(const Annotations& annotations, AnnotationSurface* onMapView)
{
    display(annotations, onMapView, std::nullopt);
}

void OrvClusteringManager::displayAnnotations(
    const Annotations& annotations, AnnotationSurface* onMapView, const Coordinate& withRefreshingLocation)
{
    display(annotations, onMapView, withRefreshingLocation);
}

void OrvClusteringManager::display(
    const Annotations& annotations, AnnotationSurface* mapView, std::optional<Coordinate> refreshingLocation)
{
    if (!mapView)
        return;
    platform::dispatchMain(mapView, [annotations, mapView, refreshingLocation] {
        using CoordinateExtension::titleFromCoordinate;
        // Read when the diff runs, not when it was asked for.
        QHash<QString, std::shared_ptr<Annotation>> current;
        Annotations toRemove;
        for (const auto& shown : mapView->annotations()) {
            if (refreshingLocation && shown->coordinate() == *refreshingLocation) {
                mapView->removeAnnotation(shown);
                continue;
            }
            // Of several annotations at one coordinate text only the last takes part; the earlier
            // ones go, or they would stay on the map for ever.
            const QString key = titleFromCoordinate(shown->coordinate());
            if (const auto earlier = current.constFind(key); earlier != current.cend())
                toRemove.append(*earlier);
            current.insert(key, shown);
        }
        QHash<QString, std::shared_ptr<Annotation>> incoming;
        for (const auto& annotation : annotations) {
            if (annotation)
                incoming.insert(titleFromCoordinate(annotation->coordinate()), annotation);
        }
        Annotations toAdd;
        for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
            if (!current.contains(it.key()))
                toAdd.append(it.value());
        }
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            if (!incoming.contains(it.key()))
                toRemove.append(it.value());
        }
        mapView->addAnnotations(toAdd);
        mapView->removeAnnotations(toRemove);
    });
}
