#include "Veltmoor/Network/BaseViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "platform/ui/Device.h"

BaseViewController::BaseViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

int BaseViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}
