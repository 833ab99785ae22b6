#include "Veltmoor/Views/FlowLayout/POMCollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <cmath>
#include <optional>

using platform::CollectionViewLayoutAttributes;

QPointF POMCollectionViewFlowLayout::targetContentOffset(const QPointF& proposed, const QPointF&) const
{
    const platform::CollectionView* view = collectionView();
    if (!view)
        return proposed;
    const QSizeF visible = view->bounds().size();
    const QRectF target(proposed.x(), 0, visible.width(), visible.height());
    return nearestCentredOffset(proposed, visible, itemSize().width(), layoutAttributesForElements(target));
}

QPointF POMCollectionViewFlowLayout::nearestCentredOffset(const QPointF& proposed, const QSizeF& visible,
    double itemWidth, const QList<CollectionViewLayoutAttributes>& elements)
{
    const double centred = proposed.x() + (visible.width() - itemWidth) / 2;
    std::optional<double> nearest;
    for (const CollectionViewLayoutAttributes& element : elements) {
        const double d = element.frame.x() - centred;
        // On equal distance the element earlier in the list keeps its place.
        if (!nearest || std::abs(d) < std::abs(*nearest))
            nearest = d;
    }
    // Nothing in the target rectangle: there is no nearest item, so the proposed stop stands.
    if (!nearest)
        return proposed;
    return QPointF(proposed.x() + *nearest, proposed.y());
}
