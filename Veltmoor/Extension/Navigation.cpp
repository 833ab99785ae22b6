#include "Veltmoor/Extension/Navigation.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

namespace ViewControllerExtension {

void presentModalNavigationController(
    platform::ViewController* self, platform::NavigationController* navigationController)
{
    if (!self || !navigationController)
        return;
    navigationController->setModalPresentationStyle(platform::ModalPresentationStyle::formSheet);
    self->present(navigationController, true);
}

void pushVC(platform::ViewController* self, platform::ViewController* viewController)
{
    if (!viewController)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        viewController->setHidesBottomBarWhenPushed(true);
        if (self && self->navigationController())
            self->navigationController()->pushViewController(viewController, true);
        else
            viewController->deleteLater();
        return;
    }
    NavigationManager& manager = NavigationManager::sharedInstance();
    if (manager.isOffline()) {
        viewController->deleteLater();
        return;
    }
    auto* navigation = new platform::NavigationController(viewController);
    navigation->navigationBar()->setTranslucent(true);
    manager.currentStateShouldUpdateInspectorViewWith(navigation);
}

void popViewController(platform::ViewController* self)
{
    if (!self)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        if (self->navigationController())
            self->navigationController()->popViewController(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
    dismissViewController(self);
}

void dismissViewController(platform::ViewController* self)
{
    if (self && self->presentingViewController())
        self->presentingViewController()->dismiss(true);
}

void disableSwipeBackGesture(platform::ViewController* self, bool disable)
{
    if (self && self->navigationController())
        self->navigationController()->setInteractivePopGestureEnabled(!disable);
}

} // namespace ViewControllerExtension
