#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

namespace platform {
class ImageView;
}

// One picture of a detail header's photo strip, filling the cell (cropped at its longer sides).
class PropertyPictureCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit PropertyPictureCollectionViewCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> imageView;

protected:
    void layoutSubviews() override;
};
