/*
 * Holds a cluster's position and its items in one of two forms: a ready list, or indexes into a
 * shared store. count() and item() read either form directly, while items() builds the list from
 * the store when first asked and keeps it.
 */
#include "platform/map/Cluster.h"

namespace platform::map {

Cluster::Cluster(const Coordinate& position, QList<std::shared_ptr<ClusterItem>> items)
    : m_position(position)
    , m_items(std::move(items))
    , m_itemsMade(true)
{
}

Cluster::Cluster(const Coordinate& position, std::shared_ptr<const ItemStore> store, std::vector<int> places)
    : m_position(position)
    , m_store(std::move(store))
    , m_places(std::move(places))
{
}

qsizetype Cluster::count() const
{
    return m_store ? qsizetype(m_places.size()) : m_items.size();
}

const std::shared_ptr<ClusterItem>& Cluster::item(qsizetype index) const
{
    // The index must lie from 0 to count() - 1. With places 4, 7 and 9, item(1) is entry 7 of the
    // store.
    return m_store ? (*m_store)[std::size_t(m_places[std::size_t(index)])] : m_items[index];
}

const QList<std::shared_ptr<ClusterItem>>& Cluster::items() const
{
    // The first call writes to the cluster although the method is const, so it must not run
    // alongside another call on the same object.
    if (!m_itemsMade) {
        m_items.reserve(qsizetype(m_places.size()));
        for (int place : m_places)
            m_items.append((*m_store)[std::size_t(place)]);
        m_itemsMade = true;
    }
    return m_items;
}

} // namespace platform::map
