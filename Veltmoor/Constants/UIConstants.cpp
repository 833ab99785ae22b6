/*
 * Asks the platform for its current device at each call, so width and height follow the screen as
 * it is now, while the stored device takes its size from the profile's portraitSize instead.
 */
#include "Veltmoor/Constants/UIConstants.h"

#include "platform/ui/Device.h"

namespace UIConstants {

double ScreenWidth()
{
    return platform::Device::current().screenSize().width();
}

double ScreenHeight()
{
    return platform::Device::current().screenSize().height();
}

StoredDevice currentStoredDevice()
{
    const platform::Device& device = platform::Device::current();
    const platform::DeviceProfile& profile = device.profile();
    return StoredDevice { device.isPad(), profile.portraitSize.width(), profile.portraitSize.height(), profile.scale,
        profile.hasNotch };
}

LayerTransition StandardFadeTransition()
{
    return LayerTransition { platform::TransitionStyle::crossDissolve, 0.2 };
}

} // namespace UIConstants
