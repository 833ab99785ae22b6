#include "Veltmoor/Views/ExamplePhoto.h"

ExamplePhoto::ExamplePhoto(const std::optional<QImage>& image, const std::optional<QByteArray>& imageData,
    const platform::AttributedString& attributedCaptionTitle)
    : image(image)
    , imageData(imageData)
    , attributedCaptionTitle(attributedCaptionTitle)
{
}

platform::services::PhotoGalleryItem ExamplePhoto::galleryItem() const
{
    platform::services::PhotoGalleryItem item;
    item.image = image.value_or(QImage());
    item.imageData = imageData.value_or(QByteArray());
    item.captionTitle = attributedCaptionTitle.string();
    return item;
}
