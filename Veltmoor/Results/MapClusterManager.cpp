#include "Veltmoor/Results/MapClusterManager.h"

using namespace platform::map;

MapClusterManager::MapClusterManager(
    MapModel* map, std::shared_ptr<ClusterAlgorithm> algorithm, std::shared_ptr<ClusterRenderer> renderer)
    : ClusterManager(map, std::move(algorithm), renderer)
    , m_mapView(map)
    , m_renderer(std::move(renderer))
{
    if (map)
        m_previousCamera = map->camera();
    // Every camera step would otherwise cost a renderer pass or a clustering request while the
    // user is still moving the map; the idle event is enough.
    removeCameraObservation();
}

void MapClusterManager::cluster()
{
    if (!m_mapView)
        return;
    const CameraPosition camera = m_mapView->camera();
    const auto clusters = algorithm()->clustersAtZoom(wholeZoom(camera.zoom));
    if (m_renderer)
        m_renderer->renderClusters(clusters);
    m_previousCamera = camera;
}

void MapClusterManager::mapIdleAtCamera(MapModel& map, const CameraPosition& camera)
{
    if (wholeZoom(m_previousCamera.zoom) != wholeZoom(map.camera().zoom))
        requestCluster();
    else if (m_renderer)
        m_renderer->update();
    if (MapModelDelegate* delegate = mapDelegate())
        delegate->mapIdleAtCamera(map, camera);
}
