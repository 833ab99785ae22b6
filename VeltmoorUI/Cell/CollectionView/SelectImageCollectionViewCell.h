#pragma once

#include "VeltmoorUI/Cell/CollectionView/ImageCollectionViewCell.h"

#include <QRectF>

namespace platform {
class GestureRecognizer;
class Label;
class View;
} // namespace platform

// A photo of the photo picker: a frame hugging the photo (thin and grey, or 3 points and teal when
// selected) and, at the photo's top-left corner, a check-box badge or the photo's number. Gesture
// recognizers added to the cell land on that corner, so a drag there reorders and a drag elsewhere
// scrolls the grid.
class SelectImageCollectionViewCell : public ImageCollectionViewCell
{
    Q_OBJECT

public:
    explicit SelectImageCollectionViewCell(QWidget* parent = nullptr);
    ~SelectImageCollectionViewCell() override;

    QRectF checkBoxFrame { 12, 12, 24, 24 };
    QRectF containerFrame { 0, 0, 64, 64 };

    platform::View* highlightView();
    platform::View* maskImageView();
    platform::View* containerView();
    platform::ImageView* checkBoxImageView();
    platform::Label* label();

    void setupSubview() override;
    void setCellSelected(bool selected);
    // Shows the photo, then fits the frame, the mask and the corner to the photo's rectangle.
    void setImage(const std::optional<QImage>& image) override;
    void addGestureRecognizer(platform::GestureRecognizer* recognizer);
    void setLabelText(const std::optional<QString>& text);

    // The reorder recognizer the picker put on the corner; one per cell.
    platform::GestureRecognizer* reorderRecognizer = nullptr;

protected:
    void layoutSubviews() override;

private:
    void fitToPhoto();

    platform::View* m_highlightView = nullptr;
    platform::View* m_maskImageView = nullptr;
    platform::View* m_containerView = nullptr;
    platform::ImageView* m_checkBoxImageView = nullptr;
    platform::Label* m_label = nullptr;
};
