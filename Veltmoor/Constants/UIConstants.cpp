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

LayerTransition StandardFadeTransition()
{
    return LayerTransition { platform::TransitionStyle::crossDissolve, 0.2 };
}

} // namespace UIConstants
