/*
 * Keeps one working search, copied from the manager's current search on first use, and lets the
 * shell rename it, replace it with a fetched default or save it. searchModel() hands out the same
 * shared object until setSearchMode replaces it, so a title set through setSearchModelTitle is on
 * the object that the two save methods pass on.
 */
#include "Veltmoor/App/iPhoneRootViewModel.h"

#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/core/Dispatch.h"

#include <QPointer>

iPhoneRootViewModel::iPhoneRootViewModel(iPhoneRootViewController* root)
    : m_root(root)
{
}

std::shared_ptr<SearchModel> iPhoneRootViewModel::searchModel() const
{
    // m_read is separate from the pointer so that "there was no search" is remembered too: after a
    // first read that found none, this stays null until setSearchMode is called.
    if (!m_read) {
        m_read = true;
        const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch();
        m_searchModel = current ? current->copy() : nullptr;
    }
    return m_searchModel;
}

std::shared_ptr<SearchModel> iPhoneRootViewModel::searchModelCopy() const
{
    // Copies anew at each call and bypasses m_searchModel, so edits to the result do not touch the
    // search on show.
    const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch();
    return current ? current->copy() : nullptr;
}

bool iPhoneRootViewModel::canSaveModel() const
{
    const std::shared_ptr<SearchModel> search = searchModel();
    return search && search->canBeSaved();
}

void iPhoneRootViewModel::setSearchModelTitle(const QString& title)
{
    if (const std::shared_ptr<SearchModel> search = searchModel())
        search->name() = title;
}

void iPhoneRootViewModel::fetchDefaultSearchModel()
{
    SearchModelManager& manager = SearchModelManager::sharedManager();
    // Only the manager's search is cleared here; m_searchModel keeps the previous search until an
    // answer brings a new one.
    manager.clearCurrentSearch();
    // The shell may be gone when the answer comes.
    QPointer<iPhoneRootViewController> root(m_root);
    manager.generateNewDefaultSearch([root](std::shared_ptr<SearchModel> search, const platform::Error& failure) {
        // Stands before the check of the shell so that the login flag is reset even when the shell
        // is gone.
        UserManager::sharedManager().setIsAttemptingLogin(false);
        if (!root)
            return;
        // The model is reached through the guarded shell, since a captured `this` would have no
        // such check.
        iPhoneRootViewModel& model = root->viewModel();
        if (search)
            model.setSearchMode(search);
        if (model.successClosure)
            model.successClosure(search != nullptr, failure);
    });
}

void iPhoneRootViewModel::saveCurrentSearchAsNewSearch(const std::optional<QList<ChartSelectionElement>>& charts,
    std::function<void(bool ok, bool stateSaved, const platform::Error& failure)> successClosure)
{
    // Without a search nothing is saved and successClosure is not called.
    const std::shared_ptr<SearchModel> search = searchModel();
    if (!search)
        return;
    search->setSort(SearchModelManager::sharedManager().currentSort());
    auto group = std::make_shared<platform::DispatchGroup>();
    // The outcome objects are shared because the save fills them in and the notification reads
    // them after this method has returned.
    auto ok = std::make_shared<SearchTableViewController::SaveOutcome>();
    auto stateSaved = std::make_shared<bool>(false);
    SearchTableViewController::SaveSearchModelAsNew(search, charts, group, ok, stateSaved);
    // Registered after the save has been started: a group that nothing has entered yet counts as
    // finished, and the closure would hear the initial values.
    group->notify([ok, stateSaved, successClosure] {
        if (successClosure)
            successClosure(ok->ok, *stateSaved, ok->failure);
    });
}

void iPhoneRootViewModel::overwriteCurrentSearchAndDismiss(
    const std::optional<QList<ChartSelectionElement>>& charts,
    std::function<void(bool ok, const platform::Error& failure)> successClosure)
{
    const std::shared_ptr<SearchModel> search = searchModel();
    if (!search)
        return;
    SearchTableViewController::OverwriteSearchModel(search, charts, [successClosure](bool ok, const platform::Error& failure) {
        if (successClosure)
            successClosure(ok, failure);
    });
}
