/*
 * Groups items into clusters by distance. Adding an item finds or makes the site for its map
 * point, then appends the item to m_items and the site's number to m_siteOfSlot, so the two lists
 * stay parallel. The quadtree holds sites, not items. Removing an item empties its slot without
 * renumbering the others, until compact() loads the remaining items again. clustersAtZoom() picks
 * centres in slot order, gives sites to them, and returns clusters that refer to items by slot
 * number in the shared store.
 */
#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::map {

double NonHierarchicalDistanceBasedAlgorithm::clusterDistanceAtZoom(int zoom)
{
    // The world is 256 points wide at zoom 0 and doubles with each level, so 100 points are
    // 100/256, about 0.39, of its width at zoom 0 and half that at zoom 1.
    return clusterDistancePoints * mapWorldWidth / (256.0 * std::exp2(double(zoom)));
}

Cluster::ItemStore& NonHierarchicalDistanceBasedAlgorithm::itemsToChange()
{
    // Clusters refer to items by slot number, so changing a store they share would change their
    // contents. The reference returned is to the current store: ask for it again once m_items may
    // have been shared or replaced.
    if (m_items.use_count() > 1)
        m_items = std::make_shared<Cluster::ItemStore>(*m_items);
    return *m_items;
}

void NonHierarchicalDistanceBasedAlgorithm::addItem(const std::shared_ptr<ClusterItem>& item)
{
    addItemTo(itemsToChange(), item);
}

void NonHierarchicalDistanceBasedAlgorithm::addItemTo(
    Cluster::ItemStore& items, const std::shared_ptr<ClusterItem>& item)
{
    if (!item)
        return;
    const Coordinate position = item->position();
    if (!position.isValid())
        return;
    const MapPoint point = mapPointForCoordinate(position);
    auto site = m_siteAt.find(PointKey { point.x, point.y });
    if (site == m_siteAt.end()) {
        // The new site's number is the size of m_sites before the push, so the hash and the tree
        // must be given it before the site is appended.
        site = m_siteAt.insert(PointKey { point.x, point.y }, int(m_sites.size()));
        m_tree.insert(point, int(m_sites.size()));
        m_sites.push_back(Site { point, 0 });
    }
    ++m_sites[std::size_t(*site)].members;
    // Until the first removal builds the index there is nothing to keep up. From then on each
    // added item must be entered, with the store's size before the push as its slot.
    if (m_slotIndexBuilt)
        m_slotOf.insert(item.get(), int(items.size()));
    items.push_back(item);
    m_siteOfSlot.push_back(*site);
}

namespace {

// The spots of one load by their exact coordinate: most items share a spot with many others (the
// listings of one building), so each spot is projected, hashed by its map point and put into the
// tree once, not once per item. Open addressing over the coordinates' bits, grown by doubling.
class SpotTable
{
public:
    explicit SpotTable(std::size_t expected)
    {
        // The capacity stays a power of two because probe() wraps with a mask. For 10000 items the
        // goal is 2500, so 1024 doubles to 4096.
        std::size_t capacity = 1024;
        while (capacity < expected / 4)
            capacity *= 2;
        m_slots.assign(capacity, Slot {});
    }

    // The spot's number, or -1 when the coordinate is new; `insert` then gives it one.
    int& find(const Coordinate& at)
    {
        // Growing at half full leaves unused slots, without which the loop in probe() might not
        // end. It happens before probing so that the reference returned stays valid until the next
        // find(); the caller writes the new number through it.
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        return probe(bitsOf(at.latitude), bitsOf(at.longitude));
    }

private:
    struct Slot
    {
        std::uint64_t latitude = 0;
        std::uint64_t longitude = 0;
        int spot = -1;
        bool used = false;
    };

    static std::uint64_t bitsOf(double degrees)
    {
        // -0 and 0 are one place.
        if (degrees == 0)
            degrees = 0;
        std::uint64_t bits;
        std::memcpy(&bits, &degrees, sizeof bits);
        return bits;
    }

    int& probe(std::uint64_t latitude, std::uint64_t longitude)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::uint64_t hash = latitude * 0x9E3779B97F4A7C15ull ^ (longitude + 0x632BE59BD9B4E019ull);
        // The shifts bring high bits down, since the mask below keeps only the low ones.
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 32;
        for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            // A miss claims the slot at once and leaves its spot at -1, which is how the caller
            // recognises a new coordinate.
            if (!slot.used) {
                slot.latitude = latitude;
                slot.longitude = longitude;
                slot.used = true;
                ++m_used;
                return slot.spot;
            }
            if (slot.latitude == latitude && slot.longitude == longitude)
                return slot.spot;
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        // After the swap `old` holds the filled slots and m_slots the larger empty table. The
        // count restarts at zero because probe() counts each slot again as it is claimed.
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old) {
            if (slot.used)
                probe(slot.latitude, slot.longitude) = slot.spot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

} // namespace

void NonHierarchicalDistanceBasedAlgorithm::addItems(const QList<std::shared_ptr<ClusterItem>>& items)
{
    Cluster::ItemStore& store = itemsToChange();
    store.reserve(store.size() + std::size_t(items.size()));
    m_siteOfSlot.reserve(m_siteOfSlot.size() + std::size_t(items.size()));
    SpotTable spots(std::size_t(items.size()));
    // New sites go into the tree together at the end, which builds an empty tree in one pass.
    std::vector<std::pair<MapPoint, int>> newSites;
    for (const auto& item : items) {
        if (!item)
            continue;
        const Coordinate position = item->position();
        if (!position.isValid())
            continue;
        int& site = spots.find(position);
        if (site < 0) {
            const MapPoint point = mapPointForCoordinate(position);
            // A coordinate new to this load may still have a site, from an earlier load or from
            // another coordinate that projects to the same map point.
            auto known = m_siteAt.find(PointKey { point.x, point.y });
            if (known == m_siteAt.end()) {
                known = m_siteAt.insert(PointKey { point.x, point.y }, int(m_sites.size()));
                newSites.emplace_back(point, int(m_sites.size()));
                m_sites.push_back(Site { point, 0 });
            }
            // This writes into the spot table, so the next item at the same coordinate skips the
            // projection and the lookup by map point.
            site = *known;
        }
        ++m_sites[std::size_t(site)].members;
        if (m_slotIndexBuilt)
            m_slotOf.insert(item.get(), int(store.size()));
        store.push_back(item);
        m_siteOfSlot.push_back(site);
    }
    m_tree.insertAll(newSites);
}

void NonHierarchicalDistanceBasedAlgorithm::removeItem(const std::shared_ptr<ClusterItem>& item)
{
    if (!m_slotIndexBuilt) {
        const Cluster::ItemStore& items = *m_items;
        m_slotOf.reserve(qsizetype(items.size()));
        for (std::size_t slot = 0; slot < items.size(); ++slot) {
            if (items[slot])
                m_slotOf.insert(items[slot].get(), int(slot));
        }
        m_slotIndexBuilt = true;
    }
    // Items are matched by pointer, not by position. A null or unknown item is not in the index
    // and changes nothing.
    const auto found = m_slotOf.constFind(item.get());
    if (found == m_slotOf.cend())
        return;
    const std::size_t slot = std::size_t(*found);
    m_slotOf.erase(found);
    Site& site = m_sites[std::size_t(m_siteOfSlot[slot])];
    if (--site.members == 0) {
        // An empty site stays in the list (other slots point by number) but leaves the tree.
        m_tree.remove(site.point, m_siteOfSlot[slot]);
        // With the key gone, a later item at this point gets a new site and is entered in the tree
        // again.
        m_siteAt.remove(PointKey { site.point.x, site.point.y });
    }
    // The slot is emptied rather than erased, as erasing would shift the slot numbers held in
    // m_slotOf and the entries of m_siteOfSlot.
    itemsToChange()[slot].reset();
    ++m_removed;
    // Compacting waits until more than 64 slots and more than half of them are empty: with 100
    // slots that is the 65th removal, with 200 the 101st.
    if (m_removed > 64 && m_removed * 2 > int(m_items->size()))
        compact();
}

void NonHierarchicalDistanceBasedAlgorithm::clearItems()
{
    m_items = std::make_shared<Cluster::ItemStore>();
    m_siteOfSlot.clear();
    m_sites.clear();
    m_siteAt.clear();
    m_slotOf.clear();
    m_slotIndexBuilt = false;
    m_tree.clear();
    m_removed = 0;
}

// Closes the gaps that removed items left, keeping the order of the rest.
void NonHierarchicalDistanceBasedAlgorithm::compact()
{
    const auto items = m_items;
    const bool indexed = m_slotIndexBuilt;
    QList<std::shared_ptr<ClusterItem>> kept;
    kept.reserve(qsizetype(items->size()) - m_removed);
    for (const auto& item : *items) {
        if (item)
            kept.append(item);
    }
    clearItems();
    // clearItems() switched the index off. Switching it on before addItems() lets that call enter
    // the new slots, so the next removal finds a complete index.
    m_slotIndexBuilt = indexed;
    addItems(kept);
}

QList<std::shared_ptr<Cluster>> NonHierarchicalDistanceBasedAlgorithm::clustersAtZoom(int zoom)
{
    const double reach = clusterDistanceAtZoom(zoom);
    // The box is searched a hair wider: the exact test below decides, so rounding in
    // centre ± reach never drops a spot lying on the edge.
    const double margin = reach * 1e-9;
    // The cluster each site belongs to (-1: not taken yet) and its squared distance to that centre.
    std::vector<int> owner(m_sites.size(), -1);
    std::vector<double> distance(m_sites.size(), 0);
    std::vector<int> centres; // slots
    const Cluster::ItemStore& items = *m_items;
    const std::size_t slotCount = items.size();
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        // An item whose site is already taken never becomes a centre. This also covers later items
        // on a centre's own spot, since the search below takes that site too.
        if (!items[slot] || owner[std::size_t(m_siteOfSlot[slot])] >= 0)
            continue;
        const int cluster = int(centres.size());
        centres.push_back(int(slot));
        const MapPoint centre = m_sites[std::size_t(m_siteOfSlot[slot])].point;
        m_tree.search(centre.x - reach - margin, centre.y - reach - margin, centre.x + reach + margin,
            centre.y + reach + margin, [&](int site, const MapPoint& point) {
                const double dx = point.x - centre.x;
                const double dy = point.y - centre.y;
                // The reach is a square, while closeness below is the straight distance: with a
                // reach of 10, an offset of (9, 9) is taken although it is about 12.7 away.
                if (std::abs(dx) > reach || std::abs(dy) > reach)
                    return;
                const double squared = dx * dx + dy * dy;
                int& current = owner[std::size_t(site)];
                // With a reach of 10 and centres at x = 0 and x = 12, a site at 7 goes to the
                // first (49) and then moves to the second (25). A centre keeps its own site, as
                // its distance there is 0 and nothing is strictly less.
                if (current < 0 || squared < distance[std::size_t(site)]) {
                    current = cluster;
                    distance[std::size_t(site)] = squared;
                }
            });
    }

    // Counting waits until all centres are chosen because sites can still change hands before
    // that. By now each filled slot's site has an owner, so no -1 is used as an index.
    std::vector<int> counts(centres.size(), 0);
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        if (items[slot])
            ++counts[std::size_t(owner[std::size_t(m_siteOfSlot[slot])])];
    }
    std::vector<std::vector<int>> places(centres.size());
    for (std::size_t c = 0; c < centres.size(); ++c) {
        places[c].reserve(std::size_t(counts[c]));
        places[c].push_back(centres[c]);
    }
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        if (!items[slot])
            continue;
        const int cluster = owner[std::size_t(m_siteOfSlot[slot])];
        // Slots are compared, not sites: the centre is already listed first, but other items on
        // its spot must still be added.
        if (centres[std::size_t(cluster)] != int(slot))
            places[std::size_t(cluster)].push_back(int(slot));
    }

    // The clusters share the slots; a later change of the items copies them first.
    const std::shared_ptr<const Cluster::ItemStore> store = m_items;
    QList<std::shared_ptr<Cluster>> clusters;
    clusters.reserve(qsizetype(centres.size()));
    for (std::size_t c = 0; c < centres.size(); ++c) {
        clusters.append(
            std::make_shared<Cluster>(items[std::size_t(centres[c])]->position(), store, std::move(places[c])));
    }
    return clusters;
}

} // namespace platform::map
