#pragma once

#include "platform/map/Cluster.h"

namespace platform::map {

// Shows clusters on a map.
class ClusterRenderer
{
public:
    virtual ~ClusterRenderer() = default;
    // Draws these clusters in place of the ones drawn before.
    virtual void renderClusters(const QList<std::shared_ptr<Cluster>>& clusters) = 0;
    // The camera moved within a whole zoom level: show what came into view, reclustering nothing.
    virtual void update() = 0;
};

} // namespace platform::map
