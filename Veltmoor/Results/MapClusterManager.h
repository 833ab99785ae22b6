#pragma once

#include "platform/map/ClusterManager.h"

#include <QPointer>

#include <memory>

// The results map's cluster manager. Clustering regroups every item, so it runs only when the
// camera comes to rest at another whole zoom level (or the items changed), never while the camera
// moves; a rest at the same whole level only lets the renderer show what came into view.
class MapClusterManager : public platform::map::ClusterManager
{
public:
    MapClusterManager(platform::map::MapModel* map, std::shared_ptr<platform::map::ClusterAlgorithm> algorithm,
        std::shared_ptr<platform::map::ClusterRenderer> renderer);

    // The camera of the last clustering (or of the manager's creation).
    platform::map::CameraPosition previousCamera() const { return m_previousCamera; }
    platform::map::MapModel* mapView() const { return m_mapView.data(); }

    // Clusters at the map's whole zoom level now, renders the clusters and remembers the camera.
    void cluster() override;
    // Another whole zoom level than the last clustering's: a clustering is requested; the same:
    // the renderer updates. Then the event goes on to the map delegate.
    void mapIdleAtCamera(platform::map::MapModel& map, const platform::map::CameraPosition& camera) override;

private:
    platform::map::CameraPosition m_previousCamera;
    QPointer<platform::map::MapModel> m_mapView;
    std::shared_ptr<platform::map::ClusterRenderer> m_renderer;
};
