/*
 * Makes photo viewers, from an installed factory or else as a LocalPhotoGallery; an empty factory
 * brings the default back.
 */
#include "platform/services/PhotoGallery.h"

#include "platform/services/LocalPhotoGallery.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex factoryMutex;
std::function<std::unique_ptr<PhotoGallery>()> galleryFactory;
} // namespace

std::unique_ptr<PhotoGallery> PhotoGallery::create()
{
    std::function<std::unique_ptr<PhotoGallery>()> factory;
    {
        std::lock_guard lock(factoryMutex);
        // Copied so that it runs without the lock: a factory may then call setFactory() without
        // deadlocking.
        factory = galleryFactory;
    }
    return factory ? factory() : std::make_unique<LocalPhotoGallery>();
}

void PhotoGallery::setFactory(std::function<std::unique_ptr<PhotoGallery>()> factory)
{
    std::lock_guard lock(factoryMutex);
    galleryFactory = std::move(factory);
}

} // namespace platform::services
