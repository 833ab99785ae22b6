// The form hands its search to its host (the phone root or the tablet navigation) and closes once the
// host has run it, or closes without handing anything over; and its answers to the saved-search list.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"

#include "platform/ui/NavigationController.h"

#include <QPointer>

SearchTableViewController* SearchTableViewController::formIn(platform::NavigationController* navigation)
{
    return navigation && !navigation->viewControllers().isEmpty()
        ? dynamic_cast<SearchTableViewController*>(navigation->viewControllers().first())
        : nullptr;
}

void SearchTableViewController::dismiss(bool asDirty, std::function<void(bool)> completion)
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search) {
        // Nothing to hand over yet: the search is asked for, and this hand-over is said as failed (Retry
        // tries again, once it has come) rather than left turning with no answer to come.
        fetchSearchModel();
        dismissDidFail(asDirty, Constants::noAnswer(), std::move(completion));
        return;
    }
    setPerformingSearch(true);
    QPointer<SearchTableViewController> self(this);
    if (DeviceManager::sharedInstance().iPhone()) {
        if (!rootViewController) {
            // Nobody to hand the search to: a failed hand-over, said as one (Retry tries again once a root
            // is there), not a wait for ever nor a silent end. The form keeps its edits.
            DebugManager::debug(QStringLiteral("The search form has no phone root to hand its search to"));
            setPerformingSearch(false);
            dismissDidFail(asDirty, Constants::noAnswer(), completion);
            return;
        }
        rootViewController->searchViewControllerDidDefineSearch(
            search, asDirty, true, [self, search, asDirty, completion](bool ok, const platform::Error& failure) {
                if (!self) {
                    if (completion)
                        completion(ok);
                    return;
                }
                // The root has run the search: the bar manager is optional for that to count.
                if (!ok) {
                    self->dismissDidFail(asDirty, failure, completion);
                } else {
                    if (completion)
                        completion(true);
                    if (SavedSearchBarManager* manager = self->savedSearchBarManager()) {
                        if (asDirty && self->changedSinceOpened(*search))
                            manager->didModifySearch();
                        manager->searchInterfaceWillDisappear();
                    }
                    SearchModelManager::sharedManager().updateCurrentSearch(search);
                    if (self->rootViewController)
                        self->rootViewController->dismissSearchView();
                }
                if (self)
                    self->setPerformingSearch(false);
            });
        return;
    }
    NavigationManager::sharedInstance().didDefineSearchModel(
        search, asDirty, [self, search, asDirty, completion](bool ok) {
            if (!self) {
                if (completion)
                    completion(ok);
                return;
            }
            if (ok) {
                if (completion)
                    completion(true);
                SearchModelManager::sharedManager().updateCurrentSearch(search);
                if (SavedSearchBarManager* manager = self->savedSearchBarManager();
                    manager && asDirty && self->changedSinceOpened(*search))
                    manager->didModifySearch();
                self->dismissWithoutSave();
            } else {
                // The shell had no history to go home to: nothing was asked of the service.
                self->dismissDidFail(asDirty, Constants::noAnswer(), completion);
            }
            if (self)
                self->setPerformingSearch(false);
        });
}

void SearchTableViewController::dismissDidFail(
    bool isDirty, const platform::Error& error, std::function<void(bool)> completion)
{
    // The alert says the search did not run: SHOW no longer turns under it, and turns again for a retry.
    const bool applying = m_buttonSpinnerShown;
    hideButtonSpinner();
    QPointer<SearchTableViewController> self(this);
    auto retry = [self, isDirty, completion, applying] {
        if (!self)
            return;
        if (applying)
            self->displayButtonSpinner();
        self->dismiss(isDirty, completion);
    };
    auto cancel = [completion] {
        if (completion)
            completion(false);
    };
    if (DeviceManager::sharedInstance().iPhone())
        ViewControllerExtension::presentLoadFailureNotification(this, error, retry, cancel);
    else
        NavigationManager::sharedInstance().shouldPresentFailureAlert(error, retry, std::nullopt, cancel);
}

void SearchTableViewController::dismissWithoutSave()
{
    if (DeviceManager::sharedInstance().iPhone())
        return;
    if (SavedSearchBarManager* manager = savedSearchBarManager())
        manager->searchInterfaceWillDisappear();
    NavigationManager::sharedInstance().didDismissModal();
}

void SearchTableViewController::dismissForm()
{
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::ViewController* presenter
            = navigationController() ? navigationController()->presentingViewController() : presentingViewController())
            presenter->platform::ViewController::dismiss(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}

void SearchTableViewController::didLoadSavedSearch(std::shared_ptr<SearchModel> model)
{
    if (!model)
        return;
    m_viewModel.setSearchModel(model);
    if (const std::shared_ptr<Region> region = Region::sharedInstance())
        region->updateRegionForSearchModel(*model);
    if (!model->name())
        return;
    const QString name = *model->name();
    QPointer<SearchTableViewController> self(this);
    dismiss(false, [self, name](bool ok) {
        SavedSearchBarManager* manager = self ? self->savedSearchBarManager() : nullptr;
        if (!manager || !ok)
            return;
        SearchModelManager& searches = SearchModelManager::sharedManager();
        searches.currentSearchIsUnnamed = false;
        searches.currentSearchState = SearchState::clean;
        manager->didLoadSearchWithName(name, false);
        manager->searchInterfaceWillDisappear();
    });
}

void SearchTableViewController::didChangeSearchNameTo(const QString& name)
{
    if (SavedSearchBarManager* manager = savedSearchBarManager())
        manager->didChangeSearchNameTo(name);
}

void SearchTableViewController::didDeleteCurrentSearch()
{
    if (SavedSearchBarManager* manager = savedSearchBarManager())
        manager->didModifySearch();
}

void SearchTableViewController::createNewSearch(std::function<void(bool, const platform::Error&)> completion)
{
    QPointer<SearchTableViewController> self(this);
    SearchModelManager::sharedManager().generateNewDefaultSearchFor(
        this, completion, [self, completion](const std::shared_ptr<SearchModel>& search) {
            self->resetData(search);
            self->resetBar(QStringLiteral("MY NEW SEARCH"));
            self->resetCharts();
            if (completion)
                completion(true, platform::Error());
        });
}
