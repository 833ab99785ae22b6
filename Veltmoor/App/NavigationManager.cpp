#include "Veltmoor/App/NavigationManager.h"

#include "platform/ui/ViewController.h"

NavigationManager& NavigationManager::sharedInstance()
{
    static NavigationManager* instance = new NavigationManager;
    return *instance;
}

bool NavigationManager::isOffline() const
{
    return !m_container || m_container->isOffline();
}

void NavigationManager::currentStateShouldUpdateInspectorViewWith(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    if (!m_container) {
        viewController->deleteLater();
        return;
    }
    m_container->showInInspector(viewController);
}

void NavigationManager::didDismissModal()
{
    if (m_container)
        m_container->hideModalOverlay();
}

void NavigationManager::willNavigateToProperty(std::shared_ptr<Property> property, bool singlePropertyView)
{
    if (m_container && property)
        m_container->navigateToProperty(std::move(property), singlePropertyView);
}

void NavigationManager::willNavigateToBuilding(int buildingID, bool singleBuildingView)
{
    if (m_container)
        m_container->navigateToBuilding(buildingID, singleBuildingView);
}
