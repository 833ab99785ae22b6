#pragma once

#include <QImage>

namespace platform::map {

// Draws the icon of a cluster of `size` items.
class ClusterIconGenerator
{
public:
    virtual ~ClusterIconGenerator() = default;
    virtual QImage iconForSize(quint64 size) = 0;
};

} // namespace platform::map
