#pragma once

#include "platform/map/DefaultClusterRenderer.h"

#include <QList>

// Draws the results map's clusters. Results that stand within a few metres of each other stay one
// marker at every zoom; markers appear at their place at once; markers that leave the map go at
// once and lose their user data half a second later, so a tap that was on its way still finds it.
class MapClusterRenderer : public platform::map::DefaultClusterRenderer
{
public:
    static constexpr double userDataClearDelayMs = 500;

    MapClusterRenderer(
        platform::map::MapModel* mapView, std::shared_ptr<platform::map::ClusterIconGenerator> clusterIconGenerator);
    ~MapClusterRenderer() override;

    platform::map::MapModel* mapView() const { return map(); }

    // No for one item or a zoom outside 5…20 (or not a number); yes for 4 items or more up to
    // zoom 19; otherwise yes only when no item lies more than 8 m from the first one.
    bool shouldRenderAsCluster(const platform::map::Cluster& cluster, float zoom) override;
    // Off the map at once; user data and map cleared userDataClearDelayMs later.
    void clearMarkersAnimated(const QList<std::shared_ptr<platform::map::Marker>>& markers) override;

private:
    struct PendingClear
    {
        quint64 id;
        QList<std::shared_ptr<platform::map::Marker>> markers;
    };
    QList<PendingClear> m_pendingClears;
};
