/*
 * Keeps numbered points in a flat vector of square nodes, where an inner node refers to its four
 * adjacent children by the index of the first. Insertion and removal walk down from node 0 by one
 * halving test, and the bulk build partitions by the same test; if the two differed, remove would
 * look in the wrong leaf. Adding children can move the whole vector, so code that grows it goes
 * back to indices afterwards. Only clear gives nodes up; removal leaves emptied leaves in place.
 */
#include "platform/map/PointQuadTree.h"

#include <algorithm>

namespace platform::map {

PointQuadTree::PointQuadTree()
{
    clear();
}

void PointQuadTree::clear()
{
    // Node 0, the root over the whole world, must exist before anything else runs, since the walks
    // start there unchecked.
    m_nodes.clear();
    m_nodes.push_back(Node { 0, 0, mapWorldWidth });
    m_size = 0;
}

int PointQuadTree::childFor(const Node& node, double x, double y) const
{
    const double half = node.size / 2;
    // A point on the middle line belongs to the higher half: with x0 = 0 and size = 8, x = 4 gives
    // column 1 and x = 3.9 gives column 0.
    const int column = x >= node.x0 + half ? 1 : 0;
    const int row = y >= node.y0 + half ? 1 : 0;
    return node.firstChild + row * 2 + column;
}

int PointQuadTree::leafFor(double x, double y) const
{
    int index = 0;
    while (m_nodes[std::size_t(index)].firstChild >= 0)
        index = childFor(m_nodes[std::size_t(index)], x, y);
    return index;
}

void PointQuadTree::insert(const MapPoint& point, int id)
{
    const int leaf = leafFor(point.x, point.y);
    m_nodes[std::size_t(leaf)].entries.push_back(Entry { point.x, point.y, id });
    ++m_size;
    // Not to be used after split, which may reallocate m_nodes.
    const Node& node = m_nodes[std::size_t(leaf)];
    // The 33rd entry triggers a split. At the depth limit a leaf just keeps growing, which ends
    // the recursion for points on one spot.
    if (node.entries.size() > leafCapacity && node.depth < maximumDepth)
        split(leaf);
}

void PointQuadTree::split(int index)
{
    const int first = int(m_nodes.size());
    {
        // A copy, because push_back may reallocate m_nodes while the children are being made from
        // it.
        const Node parent = m_nodes[std::size_t(index)];
        const double half = parent.size / 2;
        for (int i = 0; i < 4; ++i)
            m_nodes.push_back(
                Node { parent.x0 + (i % 2) * half, parent.y0 + (i / 2) * half, half, -1, parent.depth + 1 });
    }
    Node& parent = m_nodes[std::size_t(index)];
    parent.firstChild = first;
    std::vector<Entry> entries;
    // Searches read entries from leaves only, so a node that becomes an inner one must hand over
    // all of its own.
    entries.swap(parent.entries);
    for (const Entry& entry : entries)
        m_nodes[std::size_t(childFor(m_nodes[std::size_t(index)], entry.x, entry.y))].entries.push_back(entry);
    // Points crowded into one quarter split again until a leaf holds few or is tiny.
    for (int i = 0; i < 4; ++i) {
        const Node& child = m_nodes[std::size_t(first + i)];
        if (child.entries.size() > leafCapacity && child.depth < maximumDepth)
            split(first + i);
    }
}

void PointQuadTree::insertAll(const std::vector<std::pair<MapPoint, int>>& entries)
{
    // A tree that was split and then emptied has size 0 but several nodes, and build needs a lone
    // root.
    if (m_size > 0 || m_nodes.size() > 1) {
        for (const auto& [point, id] : entries)
            insert(point, id);
        return;
    }
    std::vector<Entry> all;
    all.reserve(entries.size());
    for (const auto& [point, id] : entries)
        all.push_back(Entry { point.x, point.y, id });
    m_size = int(all.size());
    build(0, all, 0, all.size());
}

void PointQuadTree::build(int index, std::vector<Entry>& entries, std::size_t first, std::size_t last)
{
    const Node node = m_nodes[std::size_t(index)];
    if (last - first <= leafCapacity || node.depth >= maximumDepth) {
        m_nodes[std::size_t(index)].entries.assign(
            entries.begin() + std::ptrdiff_t(first), entries.begin() + std::ptrdiff_t(last));
        return;
    }
    // The quarters in childFor's order (row by row, left column first), split at the middle as
    // childFor splits.
    const double midX = node.x0 + node.size / 2;
    const double midY = node.y0 + node.size / 2;
    const auto begin = entries.begin();
    // The negated >= sends a NaN to the same side as childFor does, which a plain < would not.
    auto leftColumn = [&](const Entry& entry) { return !(entry.x >= midX); };
    const auto secondRow = std::partition(begin + std::ptrdiff_t(first), begin + std::ptrdiff_t(last),
        [&](const Entry& entry) { return !(entry.y >= midY); });
    const auto firstRowRight = std::partition(begin + std::ptrdiff_t(first), secondRow, leftColumn);
    const auto secondRowRight = std::partition(secondRow, begin + std::ptrdiff_t(last), leftColumn);
    // Child i gets the run from bounds[i] to bounds[i + 1]. If 40 entries fall 10, 5, 20 and 5
    // into the quarters, the bounds are 0, 10, 15, 35 and 40; an empty quarter has two equal
    // bounds.
    const std::size_t bounds[5] = { first, std::size_t(firstRowRight - begin), std::size_t(secondRow - begin),
        std::size_t(secondRowRight - begin), last };

    const int children = int(m_nodes.size());
    const double half = node.size / 2;
    for (int i = 0; i < 4; ++i)
        m_nodes.push_back(Node { node.x0 + (i % 2) * half, node.y0 + (i / 2) * half, half, -1, node.depth + 1 });
    m_nodes[std::size_t(index)].firstChild = children;
    for (int i = 0; i < 4; ++i)
        build(children + i, entries, bounds[i], bounds[i + 1]);
}

bool PointQuadTree::remove(const MapPoint& point, int id)
{
    // The point picks the leaf, the id the entry within it.
    auto& entries = m_nodes[std::size_t(leafFor(point.x, point.y))].entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == id; });
    if (found == entries.end())
        return false;
    *found = entries.back();
    // The last entry has filled the gap, so nothing shifts, but the order within a leaf is not
    // kept.
    entries.pop_back();
    --m_size;
    return true;
}

} // namespace platform::map
