/*
 * Stores annotations in a tree of latitude/longitude boxes and finds those inside a given box. An
 * insertion walks down from the root, filling each node it meets before moving on to a child, so
 * inner nodes keep annotations of their own. A search starts at the root too and skips a subtree
 * whose box misses the query. Both rely on each child's box lying within its parent's.
 */
#include "Veltmoor/OrvAnnotationClustering/OrvQuadTree.h"

using namespace platform::map;

void OrvQuadTreeNode::subdivide()
{
    // All four are made together: isLeaf() looks at northEast alone, and a search dereferences the
    // other three once it is set.
    northEast = std::make_unique<OrvQuadTreeNode>();
    northWest = std::make_unique<OrvQuadTreeNode>();
    southEast = std::make_unique<OrvQuadTreeNode>();
    southWest = std::make_unique<OrvQuadTreeNode>();
    if (!boundingBox)
        return;
    const OrvBoundingBox box = *boundingBox;
    // A box of latitude 0 to 80 and longitude 0 to 180 splits at 40 and 90; northEast then gets
    // latitude 40 to 80 and longitude 0 to 90.
    const double xMid = (box.xf + box.x0) / 2;
    const double yMid = (box.yf + box.y0) / 2;
    northEast->boundingBox = OrvBoundingBoxMake(xMid, box.y0, box.xf, yMid);
    northWest->boundingBox = OrvBoundingBoxMake(box.x0, box.y0, xMid, yMid);
    southEast->boundingBox = OrvBoundingBoxMake(xMid, yMid, box.xf, box.yf);
    southWest->boundingBox = OrvBoundingBoxMake(box.x0, yMid, xMid, box.yf);
}

bool OrvQuadTreeNode::OrvBoundingBoxContainsCoordinate(const OrvBoundingBox& box, const Coordinate& coordinate)
{
    return box.x0 <= coordinate.latitude && coordinate.latitude <= box.xf && box.y0 <= coordinate.longitude
        && coordinate.longitude <= box.yf;
}

OrvBoundingBox OrvQuadTreeNode::OrvBoundingBoxForMapRect(const MapRect& rect)
{
    const Coordinate topLeft = coordinateForMapPoint(rect.origin);
    const Coordinate bottomRight
        = coordinateForMapPoint({ rect.origin.x + rect.size.width, rect.origin.y + rect.size.height });
    // Map y grows southwards while latitude grows northwards, so the rect's bottom right corner
    // supplies the lower latitude, x0.
    return OrvBoundingBoxMake(bottomRight.latitude, topLeft.longitude, topLeft.latitude, bottomRight.longitude);
}

bool OrvQuadTreeNode::OrvBoundingBoxIntersectsBoundingBox(const OrvBoundingBox& box1, const OrvBoundingBox& box2)
{
    return box1.x0 <= box2.xf && box1.xf >= box2.x0 && box1.y0 <= box2.yf && box1.yf >= box2.y0;
}

MapRect OrvQuadTreeNode::OrvMapRectForBoundingBox(const OrvBoundingBox& box)
{
    const MapPoint p1 = mapPointForCoordinate({ box.x0, box.y0 });
    const MapPoint p2 = mapPointForCoordinate({ box.xf, box.yf });
    // The origin takes its x from the south-west corner and its y from the north-east one, as the
    // north edge has the smaller map y.
    return MapRect { { p1.x, p2.y }, { std::abs(p2.x - p1.x), std::abs(p2.y - p1.y) } };
}

OrvQuadTree::OrvQuadTree()
    : rootNode(std::make_unique<OrvQuadTreeNode>(OrvQuadTreeNode::OrvBoundingBoxForMapRect(MapRect::world())))
{
}

bool OrvQuadTree::insertAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    return insertAnnotation(annotation, *rootNode);
}

bool OrvQuadTree::insertAnnotation(const std::shared_ptr<Annotation>& annotation, OrvQuadTreeNode& toNode)
{
    // Many annotations on one spot make a chain of nodes, eight a level: walked, not recursed, so no
    // number of them can exhaust the stack.
    const Coordinate coordinate = annotation->coordinate();
    OrvQuadTreeNode* node = &toNode;
    while (true) {
        // This can fail only at the starting node, because a child is tested before the walk moves
        // to it.
        if (!node->boundingBox || !OrvQuadTreeNode::OrvBoundingBoxContainsCoordinate(*node->boundingBox, coordinate))
            return false;
        // Of nine annotations on one spot inside the world, the first eight stay in the root; the
        // ninth splits it and goes to a child.
        if (node->count < nodeCapacity) {
            node->annotations.append(annotation);
            ++node->count;
            return true;
        }
        if (node->isLeaf())
            node->subdivide();
        OrvQuadTreeNode* next = nullptr;
        // Siblings share their middle edges, so a coordinate there fits more than one child. The
        // first match in this order takes it, which keeps the annotation from being stored twice.
        for (OrvQuadTreeNode* child :
            { node->northEast.get(), node->northWest.get(), node->southEast.get(), node->southWest.get() }) {
            if (child->boundingBox
                && OrvQuadTreeNode::OrvBoundingBoxContainsCoordinate(*child->boundingBox, coordinate)) {
                next = child;
                break;
            }
        }
        if (!next)
            return false;
        node = next;
    }
}

void OrvQuadTree::enumerateAnnotationsInBox(const OrvBoundingBox& box, const Callback& callback) const
{
    enumerateAnnotationsInBox(box, *rootNode, callback);
}

void OrvQuadTree::enumerateAnnotationsUsingBlock(const Callback& block) const
{
    enumerateAnnotationsInBox(OrvQuadTreeNode::OrvBoundingBoxForMapRect(MapRect::world()), *rootNode, block);
}

void OrvQuadTree::enumerateAnnotationsInBox(
    const OrvBoundingBox& box, const OrvQuadTreeNode& withNode, const Callback& callback) const
{
    if (!withNode.boundingBox || !OrvQuadTreeNode::OrvBoundingBoxIntersectsBoundingBox(*withNode.boundingBox, box))
        return;
    for (const auto& annotation : withNode.annotations) {
        // An intersecting node may reach beyond the query box, so each annotation is tested by
        // itself.
        if (OrvQuadTreeNode::OrvBoundingBoxContainsCoordinate(box, annotation->coordinate()))
            callback(annotation);
    }
    if (withNode.isLeaf())
        return;
    for (const OrvQuadTreeNode* child :
        { withNode.northEast.get(), withNode.northWest.get(), withNode.southEast.get(), withNode.southWest.get() })
        enumerateAnnotationsInBox(box, *child, callback);
}
