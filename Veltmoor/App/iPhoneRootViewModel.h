#pragma once

#include "platform/core/Error.h"

#include "Veltmoor/MarketReports/ChartSelectionElement.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class SearchModel;
class iPhoneRootViewController;

// The phone shell's search: the one on show, the default search at start-up, and its saving.
class iPhoneRootViewModel
{
public:
    explicit iPhoneRootViewModel(iPhoneRootViewController* root);

    // Told by fetchDefaultSearchModel whether a default search arrived, and if not, the failure.
    std::function<void(bool, const platform::Error&)> successClosure;

    // The search on show; at first a copy of the current search.
    std::shared_ptr<SearchModel> searchModel() const;
    void setSearchMode(std::shared_ptr<SearchModel> search) { m_searchModel = std::move(search); m_read = true; }
    // A copy of the current search (the search form always edits one); none when there is none.
    std::shared_ptr<SearchModel> searchModelCopy() const;
    // Modified or never named; false without a search.
    bool canSaveModel() const;
    void setSearchModelTitle(const QString& title);
    // A new default search from the server becomes the current one; successClosure hears the outcome.
    void fetchDefaultSearchModel();
    // Saves the search as a new saved search with `charts` as its report. The closure hears whether all
    // of it was stored and whether the saved search itself was made (its report may have failed); the
    // search takes the new saved search's id only when it was made. `failure` is the first failed call's error.
    void saveCurrentSearchAsNewSearch(const std::optional<QList<ChartSelectionElement>>& charts,
        std::function<void(bool ok, bool stateSaved, const platform::Error& failure)> successClosure);
    // Writes the search over its saved search, with `charts` as its report; the closure hears the outcome.
    void overwriteCurrentSearchAndDismiss(const std::optional<QList<ChartSelectionElement>>& charts,
        std::function<void(bool ok, const platform::Error& failure)> successClosure);

private:
    iPhoneRootViewController* m_root;
    mutable std::shared_ptr<SearchModel> m_searchModel;
    mutable bool m_read = false;
};
