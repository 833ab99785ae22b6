#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/Account/AccountViewController.h"

#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"

OnboardingProcessManager& OnboardingProcessManager::sharedManager()
{
    static OnboardingProcessManager manager;
    return manager;
}

void OnboardingProcessManager::readyToShowStep(OnboardingProtocol* screen)
{
    if (screen)
        m_ready.append(screen);
}

void OnboardingProcessManager::reset()
{
    listingTableViewController = nullptr;
    propertiesRootViewController = nullptr;
    buildingTableViewController = nullptr;
    tagsViewController = nullptr;
    userListViewController = nullptr;
    compareViewController = nullptr;
    calculatorViewController = nullptr;
    messagesViewController = nullptr;
    accountViewController = nullptr; // account panel's tour hooks
    m_initialStoryRequests.clear(); // account panel's tour hooks
    m_ready.clear();
    m_chartsCreated = 0;
}

// ---- The account panel's tour hooks (the onboarding story completes them) ----
void OnboardingProcessManager::startInitialStory(bool manuallyStarted)
{
    m_initialStoryRequests.append(manuallyStarted);
}
// ---- end of the account panel's tour hooks ----
