/*
 * Hides the shared loading overlay once the root view has loaded.
 */
#include "Veltmoor/App/iPadRootViewController.h"

#include "Veltmoor/ZarHUD/ZarHUD.h"

void iPadRootViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    ZarHUD::sharedHUD().hide(true);
}
