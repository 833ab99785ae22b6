#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"

#include <cmath>

namespace platform::map {

double NonHierarchicalDistanceBasedAlgorithm::clusterDistanceAtZoom(int zoom)
{
    return clusterDistancePoints * mapWorldWidth / (256.0 * std::exp2(double(zoom)));
}

void NonHierarchicalDistanceBasedAlgorithm::addItem(const std::shared_ptr<ClusterItem>& item)
{
    if (!item || m_slots.contains(item.get()))
        return;
    const Coordinate position = item->position();
    if (!position.isValid())
        return;
    const MapPoint point = mapPointForCoordinate(position);
    const int slot = int(m_items.size());
    m_items.push_back(item);
    m_points.push_back(point);
    m_slots.insert(item.get(), slot);
    m_tree.insert(point, slot);
}

void NonHierarchicalDistanceBasedAlgorithm::addItems(const QList<std::shared_ptr<ClusterItem>>& items)
{
    m_items.reserve(m_items.size() + std::size_t(items.size()));
    m_points.reserve(m_points.size() + std::size_t(items.size()));
    m_slots.reserve(m_slots.size() + items.size());
    for (const auto& item : items)
        addItem(item);
}

void NonHierarchicalDistanceBasedAlgorithm::removeItem(const std::shared_ptr<ClusterItem>& item)
{
    const auto found = m_slots.constFind(item.get());
    if (found == m_slots.cend())
        return;
    const int slot = *found;
    m_slots.erase(found);
    m_tree.remove(m_points[std::size_t(slot)], slot);
    m_items[std::size_t(slot)].reset();
    ++m_removed;
    if (m_removed > 64 && m_removed * 2 > int(m_items.size()))
        compact();
}

void NonHierarchicalDistanceBasedAlgorithm::clearItems()
{
    m_items.clear();
    m_points.clear();
    m_slots.clear();
    m_tree.clear();
    m_removed = 0;
}

// Closes the gaps that removed items left, keeping the order of the rest.
void NonHierarchicalDistanceBasedAlgorithm::compact()
{
    auto items = std::move(m_items);
    clearItems();
    for (const auto& item : items) {
        if (item)
            addItem(item);
    }
}

QList<std::shared_ptr<Cluster>> NonHierarchicalDistanceBasedAlgorithm::clustersAtZoom(int zoom)
{
    const double reach = clusterDistanceAtZoom(zoom);
    const std::size_t slotCount = m_items.size();
    // The cluster each slot belongs to (-1: not taken yet) and its squared distance to that centre.
    std::vector<int> owner(slotCount, -1);
    std::vector<double> distance(slotCount, 0);
    std::vector<int> centres;
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        if (owner[slot] >= 0 || !m_items[slot])
            continue;
        const int cluster = int(centres.size());
        centres.push_back(int(slot));
        const MapPoint centre = m_points[slot];
        // The box is searched a hair wider: the exact test below decides, so rounding in
        // centre ± reach never drops an item lying on the edge.
        const double margin = reach * 1e-9;
        m_tree.search(centre.x - reach - margin, centre.y - reach - margin, centre.x + reach + margin,
            centre.y + reach + margin, [&](int id, const MapPoint& point) {
                const double dx = point.x - centre.x;
                const double dy = point.y - centre.y;
                if (std::abs(dx) > reach || std::abs(dy) > reach)
                    return;
                const double squared = dx * dx + dy * dy;
                int& current = owner[std::size_t(id)];
                if (current < 0 || squared < distance[std::size_t(id)]) {
                    current = cluster;
                    distance[std::size_t(id)] = squared;
                }
            });
    }

    std::vector<QList<std::shared_ptr<ClusterItem>>> members(centres.size());
    {
        std::vector<int> counts(centres.size(), 0);
        for (std::size_t slot = 0; slot < slotCount; ++slot) {
            if (owner[slot] >= 0)
                ++counts[std::size_t(owner[slot])];
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            members[c].reserve(counts[c]);
            members[c].append(m_items[std::size_t(centres[c])]);
        }
    }
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        const int cluster = owner[slot];
        if (cluster >= 0 && centres[std::size_t(cluster)] != int(slot))
            members[std::size_t(cluster)].append(m_items[slot]);
    }

    QList<std::shared_ptr<Cluster>> clusters;
    clusters.reserve(qsizetype(centres.size()));
    for (std::size_t c = 0; c < centres.size(); ++c) {
        const auto& centre = m_items[std::size_t(centres[c])];
        clusters.append(std::make_shared<Cluster>(centre->position(), std::move(members[c])));
    }
    return clusters;
}

} // namespace platform::map
