#include "platform/map/PointQuadTree.h"

#include <algorithm>

namespace platform::map {

PointQuadTree::PointQuadTree()
{
    clear();
}

void PointQuadTree::clear()
{
    m_nodes.clear();
    m_nodes.push_back(Node { 0, 0, mapWorldWidth });
    m_size = 0;
}

int PointQuadTree::childFor(const Node& node, double x, double y) const
{
    const double half = node.size / 2;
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
    const Node& node = m_nodes[std::size_t(leaf)];
    if (node.entries.size() > leafCapacity && node.depth < maximumDepth)
        split(leaf);
}

void PointQuadTree::split(int index)
{
    const int first = int(m_nodes.size());
    {
        const Node parent = m_nodes[std::size_t(index)];
        const double half = parent.size / 2;
        for (int i = 0; i < 4; ++i)
            m_nodes.push_back(
                Node { parent.x0 + (i % 2) * half, parent.y0 + (i / 2) * half, half, -1, parent.depth + 1 });
    }
    Node& parent = m_nodes[std::size_t(index)];
    parent.firstChild = first;
    std::vector<Entry> entries;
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

bool PointQuadTree::remove(const MapPoint& point, int id)
{
    auto& entries = m_nodes[std::size_t(leafFor(point.x, point.y))].entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == id; });
    if (found == entries.end())
        return false;
    *found = entries.back();
    entries.pop_back();
    --m_size;
    return true;
}

} // namespace platform::map
