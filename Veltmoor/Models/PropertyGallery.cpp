// The listing's photo gallery: numbered photos that fill in as their downloads arrive.
#include "Veltmoor/Models/Property.h"

#include "Veltmoor/Views/ExamplePhoto.h"
#include "platform/services/PhotoGallery.h"

#include <QColor>

void Property::preloadImages()
{
    propertyGalleryPhotos.clear();
    // A download under way keeps a shared listing alive; a listing that is not shared (a local
    // record) still gets the image into the photo itself.
    const std::shared_ptr<Property> self = weak_from_this().lock();
    for (qsizetype i = 0; i < imageList.size(); ++i) {
        platform::TextAttributes white;
        white.foregroundColor = QColor(Qt::white);
        auto photo = std::make_shared<ExamplePhoto>(
            std::nullopt, std::nullopt, platform::AttributedString(QString::number(i + 1), white));
        propertyGalleryPhotos.append(photo);
        platform::ImageLoader::shared()
            .load(imageList.at(i), platform::ImagePriority::High,
                [self, photo, i](const platform::ImageLoadResult& result) {
                    if (!result.succeeded())
                        return;
                    if (!self) {
                        photo->image = result.image;
                        return;
                    }
                    // A later rebuild of the list takes the image at the same place, when there is one.
                    if (i >= self->propertyGalleryPhotos.size() || !self->propertyGalleryPhotos.at(i))
                        return;
                    self->propertyGalleryPhotos.at(i)->image = result.image;
                    if (auto viewer = self->photosViewController.lock())
                        viewer->reloadItem(static_cast<int>(i));
                })
            .detach();
    }
}
