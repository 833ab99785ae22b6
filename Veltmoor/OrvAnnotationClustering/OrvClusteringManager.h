#pragma once

#include "Veltmoor/OrvAnnotationClustering/OrvQuadTree.h"

#include <QList>

#include <memory>
#include <mutex>

namespace platform::map {
class AnnotationSurface;
}

class OrvClusteringManager;

// Told nothing yet: the manager keeps a delegate for the map screen that adopts it.
class OrvClusteringManagerDelegate
{
public:
    virtual ~OrvClusteringManagerDelegate() = default;
    virtual double cellSizeFactorForCoordinator(OrvClusteringManager& coordinator) = 0;
};

// Groups annotations of an annotation map into clusters, one per grid cell of screen points, over a
// quadtree; and brings the annotations a map shows in line with a new set, adding and removing only
// what differs. Adding, clustering and listing may run on different threads: one lock guards the tree.
class OrvClusteringManager
{
public:
    using Annotations = QList<std::shared_ptr<platform::map::Annotation>>;

    OrvClusteringManager() = default;
    explicit OrvClusteringManager(const Annotations& annotations);

    // Drops every annotation held and adds these (those inside the world).
    void setAnnotations(const Annotations& annotations);
    void addAnnotations(const Annotations& annotations);

    // zoomScale is screen points per map point. Cells of one annotation give that annotation, cells of
    // more a new cluster at their mean coordinate. A zoom scale that is not positive and finite, or a
    // rect that is not finite or has a negative size, gives nothing.
    Annotations clusteredAnnotationsWithinMapRect(const platform::map::MapRect& rect, double zoomScale);
    // In tree order.
    Annotations allAnnotations();

    // On a later turn of the main thread: the map keeps the annotations it shows at a coordinate the new
    // set also has, gains the new set's others and loses every other annotation it shows.
    void displayAnnotations(const Annotations& annotations, platform::map::AnnotationSurface* onMapView);
    // The same, except that what the map shows exactly at `location` is taken off first, so the new
    // annotation there is always added afresh.
    void displayAnnotations(const Annotations& annotations, platform::map::AnnotationSurface* onMapView,
        const platform::map::Coordinate& withRefreshingLocation);

    static int OrvZoomScaleToZoomLevel(double scale);
    static double OrvCellSizeForZoomScale(double scale);

    // Not called by the manager; held strongly, as the screen that adopts it may be its only owner.
    std::shared_ptr<OrvClusteringManagerDelegate> delegate;

private:
    void display(const Annotations& annotations, platform::map::AnnotationSurface* mapView,
        std::optional<platform::map::Coordinate> refreshingLocation);

    std::unique_ptr<OrvQuadTree> m_tree;
    std::recursive_mutex m_lock;
};
