#include "Veltmoor/App/NavigationManager.h"

#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "platform/ui/NavigationController.h"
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

void NavigationManager::Container::presentModal(platform::ViewController* viewController, const QRectF&)
{
    if (viewController)
        viewController->deleteLater();
}

void NavigationManager::willNavigateToBuilding(const QString& buildingID, bool singleBuildingView)
{
    bool ok = false;
    const int id = buildingID.toInt(&ok);
    if (ok)
        willNavigateToBuilding(id, singleBuildingView);
}

void NavigationManager::shouldUpdateCurrentModalWith(const QRectF& newFrame)
{
    if (m_container)
        m_container->updateModalFrame(newFrame);
}

void NavigationManager::shouldPresentAddressSearchModal()
{
    auto* navigation = new platform::NavigationController(new AddressSearchViewController);
    if (!m_container) {
        navigation->deleteLater();
        return;
    }
    m_container->presentModal(navigation, UIConstants::iPad::Modal::AddressSearch::Frame.value());
}
