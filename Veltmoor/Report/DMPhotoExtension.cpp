/*
 * Links photos to the shared image cache by `urlString` alone, so the load started for one photo
 * also serves another with the same string.
 */
#include "Veltmoor/Report/DMPhotoExtension.h"

#include "Veltmoor/Extension/ImageCache.h"

namespace DMPhotoExtension {

std::shared_ptr<DMPhoto> makePhoto(std::optional<qint64> id, const QString& urlString, bool isSelected)
{
    auto photo = std::make_shared<DMPhoto>(urlString);
    photo->id = id;
    photo->isSelected = isSelected;
    ImageCacheExtension::cacheImage(photo->urlString);
    return photo;
}

std::optional<QImage> image(const DMPhoto& photo)
{
    return ImageCacheExtension::imageFromMemory(photo.urlString);
}

} // namespace DMPhotoExtension
