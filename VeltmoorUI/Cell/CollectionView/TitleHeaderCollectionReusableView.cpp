#include "VeltmoorUI/Cell/CollectionView/TitleHeaderCollectionReusableView.h"

#include "platform/ui/Label.h"

TitleHeaderCollectionReusableView::TitleHeaderCollectionReusableView(QWidget* parent)
    : platform::CollectionReusableView(parent)
{
}

platform::Label* TitleHeaderCollectionReusableView::label()
{
    if (!m_label)
        m_label = new platform::Label(this);
    return m_label;
}
