#pragma once

#include "platform/map/Annotation.h"
#include "platform/map/MapRect.h"

#include <QList>

#include <functional>
#include <memory>

// A box of coordinates. x is latitude and y longitude throughout the quadtree.
struct OrvBoundingBox
{
    double x0 = 0; // south edge
    double y0 = 0; // west edge
    double xf = 0; // north edge
    double yf = 0; // east edge
};

// One square of the quadtree: up to the tree's capacity of annotations of its own, then four children
// that take the later ones. Children are named after their latitude/longitude halves, not the compass.
class OrvQuadTreeNode
{
public:
    OrvQuadTreeNode() = default;
    explicit OrvQuadTreeNode(const OrvBoundingBox& boundingBox)
        : boundingBox(boundingBox)
    {
    }

    bool isLeaf() const { return !northEast; }
    void subdivide();

    static OrvBoundingBox OrvBoundingBoxMake(double x0, double y0, double xf, double yf) { return { x0, y0, xf, yf }; }
    // All four edges belong to the box; a NaN coordinate is never inside.
    static bool OrvBoundingBoxContainsCoordinate(
        const OrvBoundingBox& box, const platform::map::Coordinate& coordinate);
    static OrvBoundingBox OrvBoundingBoxForMapRect(const platform::map::MapRect& rect);
    // Boxes that only touch intersect.
    static bool OrvBoundingBoxIntersectsBoundingBox(const OrvBoundingBox& box1, const OrvBoundingBox& box2);
    static platform::map::MapRect OrvMapRectForBoundingBox(const OrvBoundingBox& box);

    std::optional<OrvBoundingBox> boundingBox;
    std::unique_ptr<OrvQuadTreeNode> northEast;
    std::unique_ptr<OrvQuadTreeNode> northWest;
    std::unique_ptr<OrvQuadTreeNode> southEast;
    std::unique_ptr<OrvQuadTreeNode> southWest;
    int count = 0;
    QList<std::shared_ptr<platform::map::Annotation>> annotations;
};

// Annotations indexed by coordinate over the whole map world. It only grows; it takes no lock.
class OrvQuadTree
{
public:
    using Callback = std::function<void(const std::shared_ptr<platform::map::Annotation>&)>;

    static constexpr int nodeCapacity = 8;

    OrvQuadTree();

    // False when the coordinate lies outside the world (beyond about ±85.05° or NaN).
    bool insertAnnotation(const std::shared_ptr<platform::map::Annotation>& annotation);
    bool insertAnnotation(const std::shared_ptr<platform::map::Annotation>& annotation, OrvQuadTreeNode& toNode);
    // Depth first, a node's own annotations before its children's.
    void enumerateAnnotationsInBox(const OrvBoundingBox& box, const Callback& callback) const;
    void enumerateAnnotationsUsingBlock(const Callback& block) const;
    void enumerateAnnotationsInBox(
        const OrvBoundingBox& box, const OrvQuadTreeNode& withNode, const Callback& callback) const;

    std::unique_ptr<OrvQuadTreeNode> rootNode;
};
