#pragma once

#include "platform/ui/CollectionViewFlowLayout.h"

// The month grid's layout: item i of a section sits in column i mod 7 and row i div 7 of that section's page,
// pages following each other along the scroll direction, so one page shows exactly one month. The grid
// places every item; the base flow only keeps the item size, spacing and direction (the calendar sets the item size to
// a seventh of the width and a sixth of the height).
class CalendarFlowLayout : public platform::CollectionViewFlowLayout
{
public:
    CalendarFlowLayout() = default;

    // Moves a cell's attributes to its grid place; supplementary and decoration views keep theirs.
    virtual void applyLayoutAttributes(platform::CollectionViewLayoutAttributes& attributes) const;

    void prepare() override;
    QSizeF contentSize() const override;
    QList<platform::CollectionViewLayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override;
    std::optional<platform::CollectionViewLayoutAttributes> layoutAttributesForItem(
        const platform::IndexPath& path) const override;

private:
    // The page extent: the collection's width (horizontal) or height (vertical).
    QSizeF pageSize() const;
};
