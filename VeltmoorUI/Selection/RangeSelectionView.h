#pragma once

#include "VeltmoorUI/ListingSelectionView.h"

#include <QList>
#include <QRectF>

// The option grid for choices that form a range: a bar in the choice colour runs behind the row
// from the centre of the first selected option to the centre of the last.
class RangeSelectionView : public ListingSelectionView
{
    Q_OBJECT

public:
    // The bar's height before any option is selected.
    static constexpr double height = 32;

    using ListingSelectionView::ListingSelectionView;

    void select(bool selected, SelectionCollectionViewCell* cell, const platform::IndexPath& path) override;
    void reloadData() override;
    // Records one selected option (x its centre) and redraws the bar.
    void addFrame(const QRectF& frame);
    platform::View* customView();

private:
    QList<QRectF> m_selectedFrames;
    platform::View* m_customView = nullptr;
};
