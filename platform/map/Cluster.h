#pragma once

#include "platform/map/ClusterItem.h"

#include <QList>

#include <memory>
#include <vector>

namespace platform::map {

// A group of items drawn together: its position is that of its first item (the centre the
// group formed around), and it holds at least that item.
class Cluster
{
public:
    using ItemStore = std::vector<std::shared_ptr<ClusterItem>>;

    Cluster(const Coordinate& position, QList<std::shared_ptr<ClusterItem>> items);
    // The items at these places of a store that the algorithm shares among all the clusters of
    // one pass: a clustering of many items then copies no item pointer it does not have to.
    Cluster(const Coordinate& position, std::shared_ptr<const ItemStore> store, std::vector<int> places);
    virtual ~Cluster() = default;

    Coordinate position() const { return m_position; }
    qsizetype count() const;
    const std::shared_ptr<ClusterItem>& item(qsizetype index) const;
    // Made on first use for a cluster built from a store.
    const QList<std::shared_ptr<ClusterItem>>& items() const;

private:
    Coordinate m_position;
    std::shared_ptr<const ItemStore> m_store;
    std::vector<int> m_places;
    mutable QList<std::shared_ptr<ClusterItem>> m_items;
    mutable bool m_itemsMade = false;
};

} // namespace platform::map
