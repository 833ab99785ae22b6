#pragma once

#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QImage>

#include <optional>

namespace platform {
class ImageView;
}

// A photo filling its item, fitted with its aspect ratio kept.
class ImageCollectionViewCell : public platform::CollectionViewCell, public ReusableView
{
    Q_OBJECT

public:
    explicit ImageCollectionViewCell(QWidget* parent = nullptr);
    ~ImageCollectionViewCell() override;

    // Made on first use at the cell's bounds, aspect-fit.
    platform::ImageView* imageView();

    virtual void setupSubview();
    virtual void setImage(const std::optional<QImage>& image);

protected:
    void layoutSubviews() override;

private:
    platform::ImageView* m_imageView = nullptr;
};
