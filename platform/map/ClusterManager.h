#pragma once

#include "platform/map/ClusterAlgorithm.h"
#include "platform/map/ClusterRenderer.h"
#include "platform/map/MapModel.h"

#include <QPointer>

#include <memory>

namespace platform::map {

class ClusterManager;

// Taps on the markers the manager's renderer placed. True: handled, the map does nothing more.
class ClusterManagerDelegate
{
public:
    virtual ~ClusterManagerDelegate() = default;
    virtual bool clusterManagerDidTapCluster(ClusterManager& /*manager*/, const std::shared_ptr<Cluster>& /*cluster*/)
    {
        return false;
    }
    virtual bool clusterManagerDidTapItem(ClusterManager& /*manager*/, const std::shared_ptr<ClusterItem>& /*item*/)
    {
        return false;
    }
};

// Keeps the items, clusters them with its algorithm at the map's whole zoom level and hands the
// clusters to its renderer. It becomes the map's delegate and passes every map event on to
// its own map delegate. Clustering requests are coalesced: each waits requestDelayMs on the
// animation clock and only the latest one pending runs. While it observes the camera, a
// change of whole zoom level requests a clustering and any other change updates the renderer.
class ClusterManager : public MapModelDelegate
{
public:
    static constexpr double requestDelayMs = 200;

    ClusterManager(
        MapModel* map, std::shared_ptr<ClusterAlgorithm> algorithm, std::shared_ptr<ClusterRenderer> renderer);
    ~ClusterManager() override;
    ClusterManager(const ClusterManager&) = delete;
    ClusterManager& operator=(const ClusterManager&) = delete;

    // The nearest whole zoom level, halves going up, worked out in single precision.
    static int wholeZoom(float zoom);

    MapModel* map() const { return m_map.data(); }
    ClusterAlgorithm* algorithm() const { return m_algorithm.get(); }
    ClusterRenderer* renderer() const { return m_renderer.get(); }

    // Not owned; unset them before they go.
    ClusterManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ClusterManagerDelegate* delegate) { m_delegate = delegate; }
    MapModelDelegate* mapDelegate() const { return m_mapDelegate; }
    void setMapDelegate(MapModelDelegate* delegate) { m_mapDelegate = delegate; }

    void addItem(const std::shared_ptr<ClusterItem>& item);
    void addItems(const QList<std::shared_ptr<ClusterItem>>& items);
    void removeItem(const std::shared_ptr<ClusterItem>& item);
    // Removes every item and requests a clustering.
    void clearItems();

    // Clusters at the map's whole zoom level now and renders the clusters.
    virtual void cluster();
    // Clusters requestDelayMs from now, in place of any request still pending.
    void requestCluster();
    // Drops the request still pending: a caller that clusters now has done what it would do.
    void cancelPendingCluster();
    bool hasPendingCluster() const { return m_pending != 0; }

    bool observesCamera() const { return m_cameraObserver != 0; }
    // From now on camera changes neither cluster nor update the renderer.
    void removeCameraObservation();

    // --- The map's events, passed on to the map delegate.
    void mapWillMove(MapModel& map, bool gesture) override;
    void mapDidChangeCamera(MapModel& map, const CameraPosition& camera) override;
    void mapIdleAtCamera(MapModel& map, const CameraPosition& camera) override;
    bool mapDidTapMarker(MapModel& map, Marker& marker) override;
    void mapDidTapOverlay(MapModel& map, Overlay& overlay) override;
    void mapDidTapAtCoordinate(MapModel& map, const Coordinate& coordinate) override;
    bool mapShouldCloseCallout(MapModel& map) override;

private:
    void cameraChanged(const CameraPosition& camera);

    // The map may go first: the manager and renderer then leave it alone.
    QPointer<MapModel> m_map;
    std::shared_ptr<ClusterAlgorithm> m_algorithm;
    std::shared_ptr<ClusterRenderer> m_renderer;
    ClusterManagerDelegate* m_delegate = nullptr;
    MapModelDelegate* m_mapDelegate = nullptr;
    CameraPosition m_previousCamera;
    int m_cameraObserver = 0;
    quint64 m_pending = 0;
};

} // namespace platform::map
