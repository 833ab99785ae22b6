/*
 * Passes a layout's invalidation on to its collection; without one it does nothing.
 */
#include "platform/ui/CollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

namespace platform {

void CollectionViewLayout::invalidateLayout()
{
    if (m_collectionView)
        m_collectionView->invalidateLayout();
}

} // namespace platform
