#pragma once

#include "platform/map/MapPoint.h"

#include <vector>

namespace platform::map {

// Map points with a number each, kept in a quadtree over the world so that the points in a
// box are found without looking at the others. Points are added and removed one at a time, or
// many at once into an empty tree; many points on one spot are fine (a leaf stops splitting at a
// few map points across).
class PointQuadTree
{
public:
    PointQuadTree();

    void insert(const MapPoint& point, int id);
    // Puts many entries into an empty tree in one pass: the tree comes out as inserting them one
    // at a time would make it, without moving entries again at every split. Into a tree that
    // holds entries already, they are inserted one at a time.
    void insertAll(const std::vector<std::pair<MapPoint, int>>& entries);
    // Removes the entry with this point and id; false when there is none.
    bool remove(const MapPoint& point, int id);
    void clear();
    int size() const { return m_size; }

    // Calls `visit(id, point)` for every entry with minX ≤ x ≤ maxX and minY ≤ y ≤ maxY.
    template<class Visit> void search(double minX, double minY, double maxX, double maxY, Visit&& visit) const;

private:
    struct Entry
    {
        double x;
        double y;
        int id;
    };
    struct Node
    {
        double x0;
        double y0;
        double size;
        int firstChild = -1; // four children from here on; -1 for a leaf
        int depth = 0;
        std::vector<Entry> entries;
    };
    static constexpr std::size_t leafCapacity = 32;
    static constexpr int maximumDepth = 24;

    int leafFor(double x, double y) const;
    int childFor(const Node& node, double x, double y) const;
    void split(int index);
    // Makes node `index` hold entries[first, last), splitting it while it holds too many.
    void build(int index, std::vector<Entry>& entries, std::size_t first, std::size_t last);

    std::vector<Node> m_nodes;
    int m_size = 0;
};

template<class Visit>
void PointQuadTree::search(double minX, double minY, double maxX, double maxY, Visit&& visit) const
{
    int stack[4 * maximumDepth + 8];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = m_nodes[std::size_t(stack[--top])];
        if (node.x0 > maxX || node.y0 > maxY || node.x0 + node.size < minX || node.y0 + node.size < minY)
            continue;
        if (node.firstChild >= 0) {
            for (int i = 0; i < 4; ++i)
                stack[top++] = node.firstChild + i;
            continue;
        }
        for (const Entry& entry : node.entries) {
            if (entry.x >= minX && entry.x <= maxX && entry.y >= minY && entry.y <= maxY)
                visit(entry.id, MapPoint { entry.x, entry.y });
        }
    }
}

} // namespace platform::map
