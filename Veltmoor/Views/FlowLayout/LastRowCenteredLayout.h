#pragma once

#include "platform/ui/CollectionViewFlowLayout.h"

// A flow layout that centres a short last row (fewer than 6 items) horizontally in the requested
// rectangle instead of leaving it at the left.
class LastRowCenteredLayout : public platform::CollectionViewFlowLayout
{
public:
    LastRowCenteredLayout() = default;

    QList<platform::CollectionViewLayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override;
    // The same decision over any list the flow layout gave for `rect`; the list given is not changed.
    static QList<platform::CollectionViewLayoutAttributes> centeringLastRow(
        const QList<platform::CollectionViewLayoutAttributes>& attributes, const QRectF& rect);

    static constexpr int fullRow = 6;
};
