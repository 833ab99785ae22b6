#pragma once

#include "platform/ui/CollectionReusableView.h"

namespace platform {

// An item of a collection. Content goes into contentView(), which always fills the cell; an optional
// selectedBackgroundView shows while the cell is selected or highlighted.
class CollectionViewCell : public CollectionReusableView
{
    Q_OBJECT

public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    View* contentView() const { return m_contentView; }
    View* selectedBackgroundView() const { return m_selectedBackground; }
    // The cell takes ownership.
    void setSelectedBackgroundView(View* view);

    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);

protected:
    void layoutSubviews() override;

private:
    void updateSelectedBackground();

    View* m_contentView = nullptr;
    View* m_selectedBackground = nullptr;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace platform
