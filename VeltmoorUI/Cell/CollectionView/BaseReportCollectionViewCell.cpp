#include "VeltmoorUI/Cell/CollectionView/BaseReportCollectionViewCell.h"

#include "platform/ui/Label.h"

BaseReportCollectionViewCell::BaseReportCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
}

void BaseReportCollectionViewCell::awakeFromNib()
{
    m_bar.awake(this, contentView());
    setupSubview();
}

void BaseReportCollectionViewCell::setupSubview()
{
    m_bar.style();
}

void BaseReportCollectionViewCell::setTitle(const QString& title)
{
    titleLabel()->setText(title);
}
