#include "Veltmoor/Detail/DetailPhotoGallery.h"

#include "Veltmoor/App/DeviceManager.h"
#include "platform/services/Share.h"
#include "platform/ui/Device.h"

namespace DetailPhotoGallery {

void restoreOrientation()
{
    using platform::DeviceOrientation;
    DeviceManager& device = DeviceManager::sharedInstance();
    if (device.iPhone()) {
        device.setRequestedOrientation(DeviceOrientation::portrait);
        return;
    }
    const DeviceOrientation now = platform::Device::current().orientation();
    const bool portrait = now == DeviceOrientation::portrait || now == DeviceOrientation::portraitUpsideDown;
    // Device value 4, the device turned right: the interface then stands in landscape left, the side
    // the tablet's screens are laid out for. (The device's own landscape left, 3, is the other side.)
    device.setRequestedOrientation(portrait ? DeviceOrientation::landscapeRight : now);
}

std::shared_ptr<platform::services::PhotoGallery> makeViewer(platform::services::PhotoGalleryDelegate* delegate)
{
    std::shared_ptr<platform::services::PhotoGallery> viewer = platform::services::PhotoGallery::create();
    viewer->setDelegate(delegate);
    viewer->setCloseButtonTint(Qt::white);
    return viewer;
}

bool shareOnTablet(const QList<std::shared_ptr<ExamplePhoto>>& photos, int index,
    const std::shared_ptr<platform::services::PhotoGallery>& viewer, std::function<void()> completed)
{
    if (DeviceManager::sharedInstance().iPhone() || !viewer || index < 0 || index >= photos.size())
        return false;
    const std::shared_ptr<ExamplePhoto>& photo = photos.at(index);
    if (!photo || !photo->image)
        return false;
    platform::services::ShareContent content;
    content.image = *photo->image;
    viewer->showNotice(QString());
    // The viewer says what the share did, in itself: a sheet hung from it is a window of its own that the
    // viewer's layer may cover.
    std::weak_ptr<platform::services::PhotoGallery> kept = viewer;
    platform::services::Share::shared().share(content, nullptr, [kept, completed = std::move(completed)](bool done) {
        if (!done)
            return;
        if (const auto shown = kept.lock())
            shown->showNotice(QStringLiteral("Photo copied"));
        if (completed)
            completed();
    });
    return true;
}

} // namespace DetailPhotoGallery
