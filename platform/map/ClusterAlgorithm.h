#pragma once

#include "platform/map/Cluster.h"

namespace platform::map {

// Groups items into clusters at a whole zoom level.
class ClusterAlgorithm
{
public:
    virtual ~ClusterAlgorithm() = default;
    virtual void addItems(const QList<std::shared_ptr<ClusterItem>>& items) = 0;
    // Takes the item (the same object) out; an item that is not in changes nothing.
    virtual void removeItem(const std::shared_ptr<ClusterItem>& item) = 0;
    virtual void clearItems() = 0;
    virtual QList<std::shared_ptr<Cluster>> clustersAtZoom(int zoom) = 0;
};

} // namespace platform::map
