#pragma once

#include "platform/map/Coordinate.h"

namespace platform::map {

// Something the clustering groups: a position and whatever the subclass carries with it.
// Items are held by shared pointers and are not changed while they are being clustered.
class ClusterItem
{
public:
    virtual ~ClusterItem() = default;
    virtual Coordinate position() const = 0;
};

} // namespace platform::map
