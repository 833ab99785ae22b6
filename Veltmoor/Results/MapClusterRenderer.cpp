/*
 * Chooses between one cluster marker and single markers, and takes markers off the map in two
 * steps. The pending list holds the markers whose second step is still to come; the timer callback
 * or the destructor finishes each entry.
 */
#include "Veltmoor/Results/MapClusterRenderer.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Results/GoogleMapsZoom.h"
#include "platform/ui/AnimationClock.h"

using namespace platform::map;
using platform::AnimationClock;

MapClusterRenderer::MapClusterRenderer(MapModel* mapView, std::shared_ptr<ClusterIconGenerator> clusterIconGenerator)
    : DefaultClusterRenderer(mapView, std::move(clusterIconGenerator))
{
}

MapClusterRenderer::~MapClusterRenderer()
{
    // The delayed clears would outlive the renderer: finish them now.
    for (const PendingClear& pending : m_pendingClears) {
        // The callback holds a plain pointer to this renderer, so it must not run after the
        // destructor.
        AnimationClock::cancel(pending.id);
        DefaultClusterRenderer::clearMarkers(pending.markers);
    }
}

bool MapClusterRenderer::shouldRenderAsCluster(const Cluster& cluster, float zoom)
{
    const qsizetype count = cluster.count();
    if (count <= 1)
        return false;
    // Written as a negated range so that a NaN zoom, for which both comparisons are false, is
    // turned away too.
    if (!(zoom >= GoogleMapsZoom::defaultMin() && zoom <= GoogleMapsZoom::defaultMax()))
        return false;
    if (count >= Constants::Cluster::minClusterSize && zoom <= GoogleMapsZoom::defaultMax() - 1)
        return true;
    // Reached by small groups, and by larger ones above the last-but-one zoom level. Distances are
    // taken from the first item only, so with a limit of 8 m two items 7 m away on opposite sides
    // still cluster, though 14 m apart.
    const Coordinate reference = cluster.item(0)->position();
    for (qsizetype i = 1; i < count; ++i) {
        if (distanceBetween(reference, cluster.item(i)->position()) > Constants::Cluster::minClusteringDistanceInMeters)
            return false;
    }
    return true;
}

void MapClusterRenderer::clearMarkersAnimated(const QList<std::shared_ptr<Marker>>& markers)
{
    if (markers.isEmpty())
        return;
    for (const auto& marker : markers)
        marker->setMap(nullptr);
    // The id is known only after schedule() returns, so the callback reads it through shared
    // storage to find its own entry.
    auto id = std::make_shared<quint64>(0);
    *id = AnimationClock::schedule(userDataClearDelayMs, [this, markers, id] {
        m_pendingClears.removeIf([&](const PendingClear& pending) { return pending.id == *id; });
        clearMarkers(markers);
    });
    m_pendingClears.append({ *id, markers });
}
