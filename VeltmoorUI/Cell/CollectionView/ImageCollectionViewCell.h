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

    // The photo as drawn in a box of `size` points: a large photo is scaled once to the screen's
    // pixels for that box and kept in a bounded cache, so a scrolled grid does not scale
    // megapixel photos at every frame; a photo no larger than the box is itself.
    static QImage thumbnail(const QImage& photo, const QSizeF& size);

protected:
    void layoutSubviews() override;

private:
    void showPhoto();

    platform::ImageView* m_imageView = nullptr;
    QImage m_photo;
};
