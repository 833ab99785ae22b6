#include "Veltmoor/Detail/DetailPhotoGallery.h"

#include "Veltmoor/App/DeviceManager.h"
#include "platform/ui/Device.h"

#include <QTextStream>

namespace DetailPhotoGallery {

void writeLine(const QString& line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
}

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
    device.setRequestedOrientation(portrait ? DeviceOrientation::landscapeLeft : now);
}

} // namespace DetailPhotoGallery
