/*
 * Keeps one timeline row stretched over the cell's content area, and resets that row before the
 * cell is used again, so nothing of the former event stays on it.
 */
#include "Veltmoor/Detail/UnitHistoryCollectionViewCell.h"

#include "Veltmoor/Detail/UnitHistoryView.h"

UnitHistoryCollectionViewCell::UnitHistoryCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    unitHistoryView = new UnitHistoryView(contentView());
}

void UnitHistoryCollectionViewCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    unitHistoryView->resetSubview();
}

void UnitHistoryCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    unitHistoryView->setFrame(contentView()->bounds());
}
