#include "Veltmoor/Extension/Navigation.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

namespace ViewControllerExtension {

void presentModalViewController(
    platform::ViewController* self, platform::ViewController* viewController, std::function<void()> completion)
{
    if (!self || !viewController)
        return;
    viewController->setModalPresentationStyle(platform::ModalPresentationStyle::overCurrentContext);
    self->present(viewController, true, std::move(completion));
}

void presentModalNavigationController(platform::ViewController* self,
    platform::NavigationController* navigationController, std::function<void()> completion)
{
    if (!self || !navigationController)
        return;
    navigationController->setModalPresentationStyle(platform::ModalPresentationStyle::formSheet);
    self->present(navigationController, true, std::move(completion));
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

namespace OrientationRules {

int fallbackOrientations(bool phone)
{
    return phone ? platform::InterfaceOrientationMask::portrait : platform::InterfaceOrientationMask::landscape;
}

int supportedOrientations(const platform::NavigationController* navigationController)
{
    const platform::ViewController* top = navigationController ? navigationController->topViewController() : nullptr;
    return top ? top->supportedOrientations() : fallbackOrientations(DeviceManager::sharedInstance().iPhone());
}

bool shouldAutorotate(const platform::NavigationController* navigationController)
{
    const platform::ViewController* visible
        = navigationController ? navigationController->visibleViewController() : nullptr;
    return visible && visible->shouldAutorotate();
}

int supportedOrientations(const platform::TabBarController* tabBarController)
{
    const platform::ViewController* selected = tabBarController ? tabBarController->selectedViewController() : nullptr;
    return selected ? selected->supportedOrientations()
                    : fallbackOrientations(DeviceManager::sharedInstance().iPhone());
}

bool shouldAutorotate(const platform::TabBarController* tabBarController)
{
    const platform::ViewController* selected = tabBarController ? tabBarController->selectedViewController() : nullptr;
    return selected && selected->shouldAutorotate();
}

} // namespace OrientationRules
