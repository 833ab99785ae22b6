#include "Veltmoor/OrvAnnotationClustering/OrvClusteringManager.h"

#include "Veltmoor/Extension/Location.h"
#include "Veltmoor/OrvAnnotationClustering/OrvAnnotationCluster.h"
#include "platform/core/Dispatch.h"
#include "platform/map/AnnotationSurface.h"

#include <QHash>
#include <QPointer>

#include <cmath>
#include <limits>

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
    const float k = std::floor(std::log2(float(scale)));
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
    const int minX = int(bounds[0]), maxX = int(bounds[1]), minY = int(bounds[2]), maxY = int(bounds[3]);

    std::lock_guard guard(m_lock);
    Annotations result;
    for (qint64 i = minX; i <= maxX; ++i) {
        for (qint64 j = minY; j <= maxY; ++j) {
            const MapRect cell { { double(i) / scaleFactor, double(j) / scaleFactor },
                { 1 / scaleFactor, 1 / scaleFactor } };
            const OrvBoundingBox box = OrvQuadTreeNode::OrvBoundingBoxForMapRect(cell);
            double latitudeSum = 0;
            double longitudeSum = 0;
            Annotations inCell;
            if (m_tree) {
                m_tree->enumerateAnnotationsInBox(box, [&](const std::shared_ptr<Annotation>& annotation) {
                    const Coordinate coordinate = annotation->coordinate();
                    latitudeSum += coordinate.latitude;
                    longitudeSum += coordinate.longitude;
                    inCell.append(annotation);
                });
            }
            if (inCell.size() == 1) {
                result.append(inCell.first());
            } else if (inCell.size() > 1) {
                auto cluster = std::make_shared<OrvAnnotationCluster>();
                const double count = double(inCell.size());
                cluster->setCoordinate({ latitudeSum / count, longitudeSum / count });
                cluster->annotations = inCell;
                result.append(cluster);
            }
        }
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
