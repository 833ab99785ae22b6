#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/TableViewCell.h"

#include <QImage>
#include <QPointer>

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform
class NeighborhoodGroupSelectorTableViewCell;

// Hears the expand button of a city or group row.
class NeighborhoodGroupSelectorTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~NeighborhoodGroupSelectorTableViewCellDelegate() = default;
    // `expandGroup` is the row's new expanded state.
    virtual void neighborhoodGroupSelectorTableViewCell(NeighborhoodGroupSelectorTableViewCell* cell, bool expandGroup) = 0;
};

// A city or neighborhood-group row of the neighborhood picker: a title, a three-state check box (ticked,
// partly chosen, empty) and an expand button whose chevron points up while the row is expanded.
class NeighborhoodGroupSelectorTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    // The check box pictures, made once.
    static const QImage& checkboxImage();
    static const QImage& checkboxSelectedImage();
    static const QImage& checkboxPartialSelectionImage();

    explicit NeighborhoodGroupSelectorTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::Label* cellTitleLabel() const { return m_cellTitleLabel; }
    platform::ImageView* checkmark() const { return m_checkmark; }
    platform::View* selectionContainerView() const { return m_selectionContainerView; }
    platform::Button* chevronUpButton() const { return m_chevronUpButton; }

    bool isExpanded() const { return m_isExpanded; }
    // Used while the row is not selected: something inside the scope is chosen.
    bool isPartialSelected = false;
    platform::DelegateRef<NeighborhoodGroupSelectorTableViewCellDelegate> delegate;

    // Turns the chevron to match; tells the delegate nothing.
    virtual void setExpanded(bool expanded);
    // Toggles the expanded state and tells the delegate.
    virtual void expandButtonTouched();

    void setSelected(bool selected, bool animated) override;

protected:
    void layoutSubviews() override;

private:
    void assignExpanded(bool expanded);

    platform::Label* m_cellTitleLabel = nullptr;
    platform::ImageView* m_checkmark = nullptr;
    platform::View* m_selectionContainerView = nullptr;
    platform::Button* m_chevronUpButton = nullptr;
    bool m_isExpanded = true;
};
