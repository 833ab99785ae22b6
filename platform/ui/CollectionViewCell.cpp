#include "platform/ui/CollectionViewCell.h"

namespace platform {

CollectionViewCell::CollectionViewCell(QWidget* parent)
    : CollectionReusableView(parent)
{
    m_contentView = new View(bounds(), this);
}

void CollectionViewCell::setSelectedBackgroundView(View* view)
{
    if (view == m_selectedBackground)
        return;
    delete m_selectedBackground;
    m_selectedBackground = view;
    if (view) {
        insertSubviewBelow(view, m_contentView);
        view->setFrame(bounds());
    }
    updateSelectedBackground();
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    updateSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateSelectedBackground();
}

void CollectionViewCell::updateSelectedBackground()
{
    if (m_selectedBackground)
        m_selectedBackground->setHidden(!(m_selected || m_highlighted));
}

void CollectionViewCell::layoutSubviews()
{
    View::layoutSubviews();
    m_contentView->setFrame(bounds());
    if (m_selectedBackground)
        m_selectedBackground->setFrame(bounds());
}

} // namespace platform
