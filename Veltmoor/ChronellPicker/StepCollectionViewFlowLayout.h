#pragma once

#include "platform/ui/CollectionViewFlowLayout.h"

// The day strip's layout: a flick comes to rest with the cell nearest the visible centre centred, and when
// the resting place lies against the flick it moves on by whole cells in the flick's direction, never past
// the first or last offset.
class StepCollectionViewFlowLayout : public platform::CollectionViewFlowLayout
{
public:
    StepCollectionViewFlowLayout() = default;

    QPointF targetContentOffset(const QPointF& proposed, const QPointF& velocity) const override;

    bool isValidOffset(double offset) const;
    double minContentOffset() const;
    double maxContentOffset() const;
    double snapStep() const;
};
