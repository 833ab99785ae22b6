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
//
// Items are kept in a quadtree as they are added, so clustering never rebuilds an index. The
// tree holds each distinct map point once: items on one spot (the listings of one building)
// are always taken, and moved, together, so the walk decides for the spot once. addItems()
// loads in bulk: each spot is projected once, and the tree of a first load is built in one pass.
class NonHierarchicalDistanceBasedAlgorithm : public ClusterAlgorithm
{
public:
    static constexpr double clusterDistancePoints = 100;

    NonHierarchicalDistanceBasedAlgorithm() = default;

    // Items with an invalid position are left out.
    void addItems(const QList<std::shared_ptr<ClusterItem>>& items) override;
    void addItem(const std::shared_ptr<ClusterItem>& item);
    void removeItem(const std::shared_ptr<ClusterItem>& item) override;
    void clearItems() override;
    QList<std::shared_ptr<Cluster>> clustersAtZoom(int zoom) override;

    int itemCount() const { return int(m_items->size()) - m_removed; }
    // The half side of a cluster's box at a zoom, in map points.
    static double clusterDistanceAtZoom(int zoom);

private:
    struct PointKey
    {
        double x;
        double y;
        friend bool operator==(const PointKey& a, const PointKey& b) { return a.x == b.x && a.y == b.y; }
        friend size_t qHash(const PointKey& key, size_t seed = 0) { return qHashMulti(seed, key.x, key.y); }
    };
    struct Site
    {
        MapPoint point;
        int members = 0; // items still on it
    };

    void addItemTo(Cluster::ItemStore& items, const std::shared_ptr<ClusterItem>& item);
    void compact();
    // The slots, for a change: copied first while clusters of an earlier pass still share them.
    Cluster::ItemStore& itemsToChange();

    // Slots in the order items were added; a removed item leaves an empty slot until compacted.
    std::shared_ptr<Cluster::ItemStore> m_items = std::make_shared<Cluster::ItemStore>();
    std::vector<int> m_siteOfSlot;
    std::vector<Site> m_sites;
    QHash<PointKey, int> m_siteAt;
    // Made on the first removal only: loading many items should not pay for it.
    QHash<const ClusterItem*, int> m_slotOf;
    bool m_slotIndexBuilt = false;
    PointQuadTree m_tree;
    int m_removed = 0;
};

} // namespace platform::map
