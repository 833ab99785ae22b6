#pragma once

#include "platform/ui/CollectionViewDisappearingItems.h"
#include "platform/ui/CollectionViewFlowLayout.h"

// The compare screen's flow layout: a released scroll rests on a page boundary, a page being half
// the collection's width (one column on the phone, three on the tablet), and a deleted column
// slides up by twice its height while it fades out.
class CompareCollectionViewControllerLayout : public platform::CollectionViewFlowLayout,
                                              public platform::CollectionViewDisappearingItems
{
public:
    // The speed (points per millisecond) above which a release counts as a flick.
    double flickVelocity() const { return 0.3; }
    double pageWidth() const;

    QPointF targetContentOffset(const QPointF& proposed, const QPointF& velocity) const override;
    std::optional<platform::CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const platform::IndexPath& path) const override;

    // The resting x for a content offset `offsetX`, a horizontal velocity and a page width: the
    // rule of targetContentOffset() on its own, for any collection.
    static double restingX(double offsetX, double velocityX, double pageWidth, double flickVelocity);
};
