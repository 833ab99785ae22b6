/*
 * Connects a map's camera to clustering: a camera observer compares whole zoom levels with
 * m_previousCamera, then either starts a delayed pass through algorithm and renderer or lets the
 * renderer fill in the view. The manager is also the map's delegate, so map events go through it
 * to m_mapDelegate, with marker taps offered to m_delegate first.
 */
#include "platform/map/ClusterManager.h"

#include "platform/ui/AnimationClock.h"

#include <cmath>

namespace platform::map {

ClusterManager::ClusterManager(
    MapModel* map, std::shared_ptr<ClusterAlgorithm> algorithm, std::shared_ptr<ClusterRenderer> renderer)
    : m_map(map)
    , m_algorithm(std::move(algorithm))
    , m_renderer(std::move(renderer))
{
    if (!m_map)
        return;
    m_previousCamera = m_map->camera();
    m_map->setDelegate(this);
    m_cameraObserver = m_map->addCameraObserver([this](const CameraPosition& camera) { cameraChanged(camera); });
}

ClusterManager::~ClusterManager()
{
    // The scheduled callback captures this, so it must not outlive the manager.
    if (m_pending)
        AnimationClock::cancel(m_pending);
    if (m_map) {
        removeCameraObservation();
        // Another delegate may have been set since construction; that one stays in place.
        if (m_map->delegate() == this)
            m_map->setDelegate(nullptr);
    }
}

int ClusterManager::wholeZoom(float zoom)
{
    // A zoom of 14.5 gives 15 and 14.4 gives 14; halves go up below zero too, so -0.5 gives 0.
    return int(std::floor(zoom + 0.5f));
}

void ClusterManager::addItem(const std::shared_ptr<ClusterItem>& item)
{
    // Adding requests no clustering, so the markers stay as they are until the next pass.
    m_algorithm->addItems({ item });
}

void ClusterManager::addItems(const QList<std::shared_ptr<ClusterItem>>& items)
{
    m_algorithm->addItems(items);
}

void ClusterManager::removeItem(const std::shared_ptr<ClusterItem>& item)
{
    m_algorithm->removeItem(item);
}

void ClusterManager::clearItems()
{
    m_algorithm->clearItems();
    requestCluster();
}

void ClusterManager::cluster()
{
    if (!m_map)
        return;
    const CameraPosition camera = m_map->camera();
    const auto clusters = m_algorithm->clustersAtZoom(wholeZoom(camera.zoom));
    if (m_renderer)
        m_renderer->renderClusters(clusters);
    m_previousCamera = camera;
}

void ClusterManager::requestCluster()
{
    if (m_pending)
        AnimationClock::cancel(m_pending);
    m_pending = AnimationClock::schedule(requestDelayMs, [this] {
        // Cleared before the pass, so a request made during cluster() keeps its own id.
        m_pending = 0;
        cluster();
    });
}

void ClusterManager::cancelPendingCluster()
{
    if (m_pending)
        AnimationClock::cancel(m_pending);
    m_pending = 0;
}

void ClusterManager::removeCameraObservation()
{
    if (m_cameraObserver && m_map)
        m_map->removeCameraObserver(m_cameraObserver);
    m_cameraObserver = 0;
}

void ClusterManager::cameraChanged(const CameraPosition& camera)
{
    // The comparison is with the camera of the last pass: going from 14.4 to 14.6 requests one,
    // and further changes at level 15 restart the delay. A return to level 14 before it runs
    // leaves the request pending.
    if (wholeZoom(camera.zoom) != wholeZoom(m_previousCamera.zoom))
        requestCluster();
    else if (m_renderer)
        m_renderer->update();
}

void ClusterManager::mapWillMove(MapModel& map, bool gesture)
{
    if (m_mapDelegate)
        m_mapDelegate->mapWillMove(map, gesture);
}

void ClusterManager::mapDidChangeCamera(MapModel& map, const CameraPosition& camera)
{
    if (m_mapDelegate)
        m_mapDelegate->mapDidChangeCamera(map, camera);
}

void ClusterManager::mapIdleAtCamera(MapModel& map, const CameraPosition& camera)
{
    if (m_mapDelegate)
        m_mapDelegate->mapIdleAtCamera(map, camera);
}

bool ClusterManager::mapDidTapMarker(MapModel& map, Marker& marker)
{
    const std::any& data = marker.userData();
    if (m_delegate) {
        // The pointer form of any_cast gives null on another type and matches exactly, so the user
        // data must hold this very shared_ptr type, not one to a subclass.
        if (const auto* cluster = std::any_cast<std::shared_ptr<Cluster>>(&data)) {
            if (m_delegate->clusterManagerDidTapCluster(*this, *cluster))
                return true;
        } else if (const auto* item = std::any_cast<std::shared_ptr<ClusterItem>>(&data)) {
            if (m_delegate->clusterManagerDidTapItem(*this, *item))
                return true;
        }
    }
    return m_mapDelegate && m_mapDelegate->mapDidTapMarker(map, marker);
}

void ClusterManager::mapDidTapOverlay(MapModel& map, Overlay& overlay)
{
    if (m_mapDelegate)
        m_mapDelegate->mapDidTapOverlay(map, overlay);
}

void ClusterManager::mapDidTapAtCoordinate(MapModel& map, const Coordinate& coordinate)
{
    if (m_mapDelegate)
        m_mapDelegate->mapDidTapAtCoordinate(map, coordinate);
}

bool ClusterManager::mapShouldCloseCallout(MapModel& map)
{
    return m_mapDelegate && m_mapDelegate->mapShouldCloseCallout(map);
}

} // namespace platform::map
