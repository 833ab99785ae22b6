/*
 * Keeps the clusters of the latest pass and places their markers as they come near the view.
 * renderClusters() swaps in a new list, places markers and takes the old ones off; update() runs
 * the same placing step when the camera moves. m_rendered runs parallel to m_clusters and stops a
 * cluster from being placed twice in a pass. Fades run as clock tickers that hold the old markers
 * until they are cleared.
 */
#include "platform/map/DefaultClusterRenderer.h"

#include "platform/map/MapModel.h"
#include "platform/ui/AnimationClock.h"

#include <algorithm>

namespace platform::map {

DefaultClusterRenderer::DefaultClusterRenderer(MapModel* map, std::shared_ptr<ClusterIconGenerator> iconGenerator)
    : m_map(map)
    , m_iconGenerator(std::move(iconGenerator))
{
}

DefaultClusterRenderer::~DefaultClusterRenderer()
{
    // The ticker callbacks capture this, so none may run after destruction.
    for (quint64 fade : m_fades)
        AnimationClock::removeTicker(fade);
}

bool DefaultClusterRenderer::shouldRenderAsCluster(const Cluster& cluster, float zoom)
{
    // Three items get a marker each, four share one at zoom 20, and at 20.5 even a large cluster
    // splits into its items.
    return cluster.count() >= minimumClusterSize && zoom <= maximumClusterZoom;
}

std::shared_ptr<Marker> DefaultClusterRenderer::markerFor(const std::any& object)
{
    if (m_delegate) {
        if (auto marker = m_delegate->rendererMarkerFor(*this, object))
            return marker;
    }
    return std::make_shared<Marker>();
}

std::shared_ptr<Marker> DefaultClusterRenderer::markerWithPosition(const Coordinate& position,
    const Coordinate& /*from*/, const std::any& userData, const QImage& clusterIcon, bool /*animated*/)
{
    auto marker = markerFor(userData);
    marker->setPosition(position);
    marker->setUserData(userData);
    // Without an icon, the look of a marker supplied by the delegate is left as it is.
    if (!clusterIcon.isNull()) {
        marker->setIcon(clusterIcon);
        marker->setGroundAnchor(QPointF(0.5, 0.5));
    }
    marker->setZIndex(m_zIndex);
    if (m_delegate)
        m_delegate->rendererWillRenderMarker(*this, *marker);
    marker->setMap(m_map);
    if (m_delegate)
        m_delegate->rendererDidRenderMarker(*this, *marker);
    return marker;
}

void DefaultClusterRenderer::clearMarkers(const QList<std::shared_ptr<Marker>>& markers)
{
    for (const auto& marker : markers) {
        marker->setUserData({});
        marker->setMap(nullptr);
    }
}

void DefaultClusterRenderer::clearMarkersAnimated(const QList<std::shared_ptr<Marker>>& markers)
{
    if (markers.isEmpty())
        return;
    const double start = AnimationClock::now();
    // The id is known only once addTicker() returns, so the callback reads it through shared
    // storage.
    auto id = std::make_shared<quint64>(0);
    *id = AnimationClock::addTicker([this, markers, start, id](double now) {
        // After 50 ms progress is 0.25 and the opacity 0.75.
        const double progress = (now - start) / fadeDurationMs;
        if (progress < 1) {
            for (const auto& marker : markers)
                marker->setOpacity(1 - progress);
            return;
        }
        AnimationClock::removeTicker(*id);
        m_fades.erase(std::remove(m_fades.begin(), m_fades.end(), *id), m_fades.end());
        clearMarkers(markers);
    });
    m_fades.push_back(*id);
}

void DefaultClusterRenderer::renderCluster(const std::shared_ptr<Cluster>& cluster, float zoom)
{
    if (shouldRenderAsCluster(*cluster, zoom)) {
        const QImage icon = m_iconGenerator ? m_iconGenerator->iconForSize(quint64(cluster->count())) : QImage();
        m_markers.append(markerWithPosition(cluster->position(), cluster->position(), cluster, icon, false));
        return;
    }
    for (const auto& item : cluster->items())
        m_markers.append(markerWithPosition(item->position(), cluster->position(), item, QImage(), false));
}

void DefaultClusterRenderer::addMarkersInView()
{
    if (!m_map)
        return;
    // For a view from x 100 to 300, the range tested below runs from 0 to 400.
    const MapRect view = m_map->projection().visibleMapRect();
    // Half a screen around the view, so a short pan finds its markers already there.
    const MapRect near { { view.minX() - view.size.width / 2, view.minY() - view.size.height / 2 },
        { view.size.width * 2, view.size.height * 2 } };
    const float zoom = m_map->camera().zoom;
    for (qsizetype i = 0; i < m_clusters.size(); ++i) {
        if (m_rendered[std::size_t(i)])
            continue;
        // The cluster's own position decides, even when it is then drawn as separate items
        // elsewhere.
        const MapPoint point = mapPointForCoordinate(m_clusters[i]->position());
        if (point.x < near.minX() || point.x > near.maxX() || point.y < near.minY() || point.y > near.maxY())
            continue;
        m_rendered[std::size_t(i)] = true;
        renderCluster(m_clusters[i], zoom);
    }
}

void DefaultClusterRenderer::renderClusters(const QList<std::shared_ptr<Cluster>>& clusters)
{
    const float zoom = m_map ? m_map->camera().zoom : 0;
    // m_previousZoom starts at 0, so without m_hasRendered a first pass could count as zooming in.
    const bool zoomedIn = m_hasRendered && zoom > m_previousZoom;
    const QList<std::shared_ptr<Marker>> previous = std::move(m_markers);
    m_markers.clear();
    m_clusters = clusters;
    // Sized with m_clusters, because addMarkersInView() indexes both together.
    m_rendered.assign(std::size_t(clusters.size()), false);
    // New markers go up before the old ones leave, so the map is not blank in between.
    addMarkersInView();
    m_previousZoom = zoom;
    m_hasRendered = true;
    // From zoom 14 to 15 the old markers go at once; an equal or lower zoom fades them out.
    if (zoomedIn)
        clearMarkers(previous);
    else
        clearMarkersAnimated(previous);
}

void DefaultClusterRenderer::update()
{
    addMarkersInView();
}

} // namespace platform::map
