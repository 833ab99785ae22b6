/*
 * Hands out a single picker for the whole process, falling back to a LocalImagePicker made on
 * first use.
 */
#include "platform/services/ImagePicker.h"

#include "platform/services/LocalImagePicker.h"

#include <mutex>

namespace platform::services {

namespace {
std::mutex sharedMutex;
std::shared_ptr<ImagePicker> sharedInstance;
} // namespace

ImagePicker& ImagePicker::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalImagePicker>();
    return *sharedInstance;
}

void ImagePicker::setShared(std::shared_ptr<ImagePicker> instance)
{
    // The replaced picker may be destroyed while this lock is held, so its destructor must not
    // call shared().
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(instance);
}

} // namespace platform::services
