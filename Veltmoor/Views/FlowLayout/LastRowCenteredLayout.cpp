#include "Veltmoor/Views/FlowLayout/LastRowCenteredLayout.h"

using platform::CollectionViewLayoutAttributes;

QList<CollectionViewLayoutAttributes> LastRowCenteredLayout::layoutAttributesForElements(const QRectF& rect) const
{
    return centeringLastRow(CollectionViewFlowLayout::layoutAttributesForElements(rect), rect);
}

QList<CollectionViewLayoutAttributes> LastRowCenteredLayout::centeringLastRow(
    const QList<CollectionViewLayoutAttributes>& attributes, const QRectF& rect)
{
    if (attributes.isEmpty())
        return attributes;
    // Copies: what the flow layout handed over stays as it was.
    QList<CollectionViewLayoutAttributes> copies = attributes;
    const double top = copies.last().frame.y();
    QList<qsizetype> lastRow;
    for (qsizetype i = copies.size() - 1; i >= 0; --i)
        if (copies.at(i).frame.y() == top)
            lastRow.append(i);
    if (lastRow.size() >= fullRow)
        return copies;
    const double dx = (rect.width() - copies.first().frame.left() - copies.last().frame.right()) / 2;
    for (qsizetype i : lastRow)
        copies[i].frame.translate(dx, 0);
    return copies;
}
