#pragma once

#include "platform/ui/CollectionViewFlowLayout.h"

#include <functional>

// A horizontally scrolling flow layout that comes to rest with the item nearest the middle of the
// proposed stop centred in the visible width.
class POMCollectionViewFlowLayout : public platform::CollectionViewFlowLayout
{
public:
    POMCollectionViewFlowLayout() = default;

    QPointF targetContentOffset(const QPointF& proposed, const QPointF& velocity) const override;
    // The same decision for a visible size and the elements in the target rectangle; the proposed
    // offset when there is none.
    static QPointF nearestCentredOffset(const QPointF& proposed, const QSizeF& visible, double itemWidth,
        const QList<platform::CollectionViewLayoutAttributes>& elements);
};
