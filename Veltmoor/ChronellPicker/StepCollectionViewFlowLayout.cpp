/*
 * Chooses where a horizontal scroll of the collection comes to rest, working in content offsets.
 * targetContentOffset() looks at the cells that would be in view at the proposed offset and shifts
 * it to centre the nearest one; the other methods give the cell pitch and the range of offsets it
 * works with.
 */
#include "Veltmoor/ChronellPicker/StepCollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <limits>

double StepCollectionViewFlowLayout::snapStep() const
{
    return itemSize().width() + minimumLineSpacing();
}

double StepCollectionViewFlowLayout::minContentOffset() const
{
    return collectionView() ? -collectionView()->contentInset().left : 0;
}

double StepCollectionViewFlowLayout::maxContentOffset() const
{
    // With a left inset of 150, content 1000 wide and cells of 75, the offsets run from -150 to
    // 775. At 775 a last cell starting at 925 stands 150 from the view's left edge.
    const double contentWidth = collectionView() ? collectionView()->contentSize().width() : 0;
    return minContentOffset() + contentWidth - itemSize().width();
}

bool StepCollectionViewFlowLayout::isValidOffset(double offset) const
{
    return minContentOffset() <= offset && offset <= maxContentOffset();
}

QPointF StepCollectionViewFlowLayout::targetContentOffset(const QPointF& proposed, const QPointF& velocity) const
{
    const platform::CollectionView* view = collectionView();
    if (!view)
        return proposed;
    const QSizeF size = view->bounds().size();
    const double centre = proposed.x() + size.width() / 2;
    double adjustment = std::numeric_limits<double>::max();
    bool found = false;
    for (const auto& attributes : layoutAttributesForElements(QRectF(QPointF(proposed.x(), 0), size))) {
        if (attributes.category != platform::CollectionViewLayoutAttributes::Category::cell)
            continue;
        // A proposed offset of 100 in a view 375 wide has its centre at 287.5; a cell centred at
        // 300 is 12.5 away, giving 112.5. On a tie the cell met first wins.
        const double distance = attributes.frame.center().x() - centre;
        if (std::abs(distance) < std::abs(adjustment)) {
            adjustment = distance;
            found = true;
        }
    }
    // No cell in sight: nothing to centre, so the scroll rests where it was going.
    if (!found)
        return QPointF(proposed.x(), 0);
    double next = proposed.x() + adjustment;
    double answer = next;
    const double d = proposed.x() - view->contentOffset().x();
    const double v = velocity.x();
    while (true) {
        answer = next;
        if (d == 0 || v == 0 || (v > 0 && d > 0) || (v < 0 && d < 0))
            break;
        next += v > 0 ? snapStep() : -snapStep();
        if (!isValidOffset(next))
            break;
    }
    return QPointF(answer, 0);
}
