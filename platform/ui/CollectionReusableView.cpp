/*
 * Keeps the attributes a layout last gave a view and applies their frame, alpha and hidden flag to
 * it.
 */
#include "platform/ui/CollectionReusableView.h"

namespace platform {

CollectionReusableView::CollectionReusableView(QWidget* parent)
    : View(parent)
{
}

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes)
{
    m_attributes = attributes;
    setFrame(attributes.frame);
    setAlpha(attributes.alpha);
    setHidden(attributes.hidden);
}

} // namespace platform
