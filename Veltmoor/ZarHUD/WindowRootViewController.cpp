/*
 * Gives the HUD window a clear root view that takes no touches, and answers with one orientation
 * mask, chosen from the device type each time it is asked.
 */
#include "Veltmoor/ZarHUD/WindowRootViewController.h"

#include "Veltmoor/App/DeviceManager.h"

#include "platform/ui/Device.h"

namespace zarhud {

using namespace platform;

int WindowRootViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? InterfaceOrientationMask::portrait
                                                    : InterfaceOrientationMask::landscape;
}

void WindowRootViewController::loadView()
{
    auto* root = new View;
    root->setBackgroundColor(Qt::transparent);
    root->setUserInteractionEnabled(false);
    setView(root);
}

} // namespace zarhud
