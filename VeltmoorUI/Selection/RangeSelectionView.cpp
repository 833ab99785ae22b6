#include "VeltmoorUI/Selection/RangeSelectionView.h"

#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/CollectionViewLayoutAttributes.h"

#include <algorithm>

platform::View* RangeSelectionView::customView()
{
    if (!m_customView) {
        m_customView = new platform::View(QRectF(0, 0, 0, height));
        m_customView->setBackgroundColor(UIColor::tradewindLight());
        addSubview(m_customView);
    }
    return m_customView;
}

void RangeSelectionView::select(bool, SelectionCollectionViewCell* cell, const platform::IndexPath& path)
{
    if (!cell)
        return;
    // A cell being configured may still carry the frame of the item it showed before: the layout
    // knows where this option goes.
    QRectF frame = cell->frame();
    if (const auto attributes = collectionView()->collectionViewLayout()->layoutAttributesForItem(path))
        frame = attributes->frame;
    addFrame(QRectF(frame.center().x(), frame.y(), frame.width(), frame.height()));
}

void RangeSelectionView::addFrame(const QRectF& frame)
{
    m_selectedFrames << frame;
    platform::View* bar = customView();
    const auto [least, most] = std::minmax_element(m_selectedFrames.cbegin(), m_selectedFrames.cend(),
        [](const QRectF& a, const QRectF& b) { return a.x() < b.x(); });
    bar->setFrame(QRectF(least->x(), 0, most->x() - least->x(), frame.height()));
    sendSubviewToBack(bar);
}

void RangeSelectionView::reloadData()
{
    m_selectedFrames.clear();
    customView()->setFrame(QRectF(0, 0, 0, height));
    ListingSelectionView::reloadData();
}
