#pragma once

#include "platform/ui/TableViewCell.h"

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A neighborhood row of the neighborhood picker (a title and a two-state check box), or, set up the other way,
// the picker's no-results row.
class NeighborhoodSelectorTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit NeighborhoodSelectorTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::Label* cellTitleLabel() const { return m_cellTitleLabel; }
    platform::ImageView* checkmarkImageView() const { return m_checkmarkImageView; }
    platform::View* selectionContainerView() const { return m_selectionContainerView; }
    platform::Label* noResultsText() const { return m_noResultsText; }

    virtual void setUpAsNeighborhoodCell(const QString& name);
    virtual void setUpAsNoResultsCell();

    void setSelected(bool selected, bool animated) override;

protected:
    void layoutSubviews() override;

private:
    platform::Label* m_cellTitleLabel = nullptr;
    platform::ImageView* m_checkmarkImageView = nullptr;
    platform::View* m_selectionContainerView = nullptr;
    platform::Label* m_noResultsText = nullptr;
};
