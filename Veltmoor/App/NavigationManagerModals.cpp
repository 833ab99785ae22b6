// The navigation manager's requests for modals and the progress card over the tablet's container.
#include "Veltmoor/App/NavigationManager.h"

#include "Veltmoor/App/iPadContainerViewController.h"

#include "platform/ui/ViewController.h"

void NavigationManager::shouldPresentModal(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    if (!m_container) {
        // With no container to take the controller, it is released here; deleteLater waits for the
        // event loop, so a caller still using the pointer keeps a live object until then.
        viewController->deleteLater();
        return;
    }
    // A null rectangle is passed because this request carries no frame.
    m_container->presentModal(viewController, QRectF());
}

void NavigationManager::presentHUD(VeltmoorHUDViewController* card)
{
    if (iPadContainerViewController* container = iPadContainer())
        container->presentHUD(card);
}

void NavigationManager::dismissHUD(std::function<void()> completion)
{
    if (iPadContainerViewController* container = iPadContainer())
        container->removeHUD(std::move(completion));
}
