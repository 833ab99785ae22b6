#include "Veltmoor/Detail/DetailPhotoGallery.h"

#include "Veltmoor/App/DeviceManager.h"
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

} // namespace DetailPhotoGallery
