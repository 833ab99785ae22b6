#include "Veltmoor/App/iPhoneRootViewModel.h"

#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/AlertController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"

#include <QPointer>

iPhoneRootViewModel::iPhoneRootViewModel(iPhoneRootViewController* root)
    : m_root(root)
{
}

std::shared_ptr<SearchModel> iPhoneRootViewModel::searchModelCopy() const
{
    const std::shared_ptr<SearchModel> search = m_root ? m_root->searchModel() : nullptr;
    return search ? search->copy() : nullptr;
}

void iPhoneRootViewModel::overwriteCurrentSearchAndDismiss(const std::optional<QList<ChartSelectionElement>>& charts,
    std::function<void()> successClosure, std::function<void(bool)> completion)
{
    const std::shared_ptr<SearchModel> search = m_root ? m_root->searchModel() : nullptr;
    if (!search) {
        if (completion)
            completion(false);
        return;
    }
    QPointer<iPhoneRootViewController> root(m_root);
    SearchTableViewController::OverwriteSearchModel(
        search, charts, [root, search, successClosure, completion](bool ok) {
            if (ok) {
                search->setIsModified(false);
                SearchModelManager& manager = SearchModelManager::sharedManager();
                manager.currentSearchIsUnnamed = false;
                manager.currentSearchState = SearchState::clean;
                if (successClosure)
                    successClosure();
            } else if (root) {
                root->platform::ViewController::present(Constants::NoConnectivityAlert(), true);
            }
            if (completion)
                completion(ok);
        });
}
