#pragma once

#include "platform/map/ClusterAlgorithm.h"
#include "platform/map/PointQuadTree.h"

#include <QHash>

#include <vector>

namespace platform::map {

// Clusters by distance on the screen at a whole zoom level: the items are walked in the order
// they were added; each one not yet taken becomes the centre of a new cluster and takes every
// item within clusterDistancePoints of it across and down (edges included). An item already
// taken moves to the new cluster only when it is strictly closer to the new centre than to
// its own. A cluster lists its centre, then its other items in the order they were added.
// Items are kept in a quadtree as they are added, so clustering never rebuilds an index.
class NonHierarchicalDistanceBasedAlgorithm : public ClusterAlgorithm
{
public:
    static constexpr double clusterDistancePoints = 100;

    NonHierarchicalDistanceBasedAlgorithm() = default;

    // Items with an invalid position, and items already in, are left out.
    void addItems(const QList<std::shared_ptr<ClusterItem>>& items) override;
    void addItem(const std::shared_ptr<ClusterItem>& item);
    void removeItem(const std::shared_ptr<ClusterItem>& item) override;
    void clearItems() override;
    QList<std::shared_ptr<Cluster>> clustersAtZoom(int zoom) override;

    int itemCount() const { return m_tree.size(); }
    // The half side of a cluster's box at a zoom, in map points.
    static double clusterDistanceAtZoom(int zoom);

private:
    void compact();

    // Slots in the order items were added; a removed item leaves an empty slot until compacted.
    std::vector<std::shared_ptr<ClusterItem>> m_items;
    std::vector<MapPoint> m_points;
    QHash<const ClusterItem*, int> m_slots;
    PointQuadTree m_tree;
    int m_removed = 0;
};

} // namespace platform::map
