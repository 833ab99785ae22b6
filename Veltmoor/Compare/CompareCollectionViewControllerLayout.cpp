/*
 * Snaps a released horizontal scroll to a page boundary and supplies the end state of a deleted
 * column. targetContentOffset() reads the live offset and pageWidth() from the collection and
 * leaves the arithmetic to the static restingX(), which needs no collection. Without a collection
 * the proposed offset is returned unchanged.
 */
#include "Veltmoor/Compare/CompareCollectionViewControllerLayout.h"

#include "platform/ui/CollectionView.h"

#include <cmath>

double CompareCollectionViewControllerLayout::pageWidth() const
{
    const platform::CollectionView* view = collectionView();
    return view ? view->bounds().width() / 2 : 0;
}

double CompareCollectionViewControllerLayout::restingX(
    double offsetX, double velocityX, double pageWidth, double flickVelocity)
{
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(pageWidth > 0))
        return offsetX;
    const double raw = offsetX / pageWidth;
    const double currentPage = velocityX > 0 ? std::floor(raw) : std::ceil(raw);
    const double nextPage = velocityX > 0 ? std::ceil(raw) : std::floor(raw);
    // Moving right at page 1.3 gives 0.7, so a flick goes on to page 2, while a slow release
    // rounds back to 1. Moving left, currentPage is the ceiling and the sum is at least 1, so a
    // flick goes to the floor: 1.7 ends on 1.
    const bool shortPan = std::abs(1 + currentPage - raw) > 0.5;
    const bool flick = std::abs(velocityX) > flickVelocity;
    // std::round takes halves away from zero.
    return (shortPan && flick ? nextPage : std::round(raw)) * pageWidth;
}

QPointF CompareCollectionViewControllerLayout::targetContentOffset(
    const QPointF& proposed, const QPointF& velocity) const
{
    const platform::CollectionView* view = collectionView();
    if (!view)
        return proposed;
    // From where the content is now, not where the scroll would coast to.
    return QPointF(restingX(view->contentOffset().x(), velocity.x(), pageWidth(), flickVelocity()), proposed.y());
}

std::optional<platform::CollectionViewLayoutAttributes>
CompareCollectionViewControllerLayout::finalLayoutAttributesForDisappearingItem(const platform::IndexPath& path) const
{
    // Where the column was before the deletion.
    std::optional<platform::CollectionViewLayoutAttributes> attributes = layoutAttributesForItem(path);
    if (!attributes)
        return std::nullopt;
    QRectF frame = attributes->frame;
    // A column at top 0 and 600 high ends at -1200.
    frame.moveTop(frame.top() - 2 * frame.height());
    attributes->frame = frame;
    attributes->alpha = 0;
    return attributes;
}
