/*
 * Keeps one image view as large as its photo cell: aspect fill covers the whole area, and clipping
 * cuts off what would otherwise spill over the cell's edges.
 */
#include "Veltmoor/Detail/PropertyPictureCollectionViewCell.h"

#include "platform/ui/ImageView.h"

PropertyPictureCollectionViewCell::PropertyPictureCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    imageView = new platform::ImageView;
    imageView->setContentMode(platform::ContentMode::scaleAspectFill);
    imageView->setClipsToBounds(true);
    contentView()->addSubview(imageView);
}

void PropertyPictureCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    if (imageView)
        imageView->setFrame(contentView()->bounds());
}
