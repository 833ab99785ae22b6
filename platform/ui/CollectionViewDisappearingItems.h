#pragma once

#include "platform/ui/CollectionViewLayoutAttributes.h"

#include <optional>

namespace platform {

// A collection layout that animates items deleted by a batch update away implements this beside
// CollectionViewLayout; the collection then animates a deleted cell from where it is to these
// attributes (frame and alpha) over disappearingItemSeconds before it leaves. Asked before the
// layout's pass for the new data, so the layout still answers where the item was. None takes the
// cell away at once, as a layout without this does.
class CollectionViewDisappearingItems
{
public:
    static constexpr double disappearingItemSeconds = 0.3;

    virtual ~CollectionViewDisappearingItems() = default;
    virtual std::optional<CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const IndexPath& path) const = 0;
};

} // namespace platform
