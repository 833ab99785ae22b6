#pragma once

#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Search/SortOption.h"
#include "platform/core/Error.h"
#include "platform/core/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SearchModel;

// Whether the current search changed since it was loaded, created or saved.
enum class SearchState { dirty, clean };

// The current search's saved state, held in one place: every assignment is announced
// (SearchModelManager::savedStateDidChangeNotification), so what shows it (the bar's status line, the tablet's
// SAVE) follows this one value wherever it is set.
class CurrentSearchState
{
public:
    CurrentSearchState& operator=(SearchState state);
    operator SearchState() const { return m_value; }
    friend bool operator==(const CurrentSearchState& a, SearchState b) { return a.m_value == b; }
    friend bool operator!=(const CurrentSearchState& a, SearchState b) { return a.m_value != b; }

private:
    SearchState m_value = SearchState::clean;
};

// Holds the one current search of both shells and what travels with it: the order of its results,
// whether it still lacks a name on the service, whether it changed, and the market report's requests.
// Every new current search is re-applied to the shared geography tree. Signing out ("Logout") forgets all
// of it, so nothing of one user's search reaches the next. Main thread only.
class SearchModelManager
{
public:
    static SearchModelManager& sharedManager();
    static void resetSharedForTesting();

    SearchModelManager(const SearchModelManager&) = delete;
    SearchModelManager& operator=(const SearchModelManager&) = delete;
    virtual ~SearchModelManager() = default;

    std::shared_ptr<SearchModel> currentSearchModel() const { return m_currentSearch; }
    std::shared_ptr<SearchModel> currentSearch() const { return m_currentSearch; }
    PropertySortingKey currentSort() const { return m_currentSort; }

    bool currentSearchIsUnnamed = false;
    bool shouldLoadMarketReports = false;
    bool shouldRefreshMarketReports = false;
    CurrentSearchState currentSearchState;
    // Posted on every assignment of currentSearchState and whenever another search becomes current.
    static inline const QString savedStateDidChangeNotification = QStringLiteral("CurrentSearchSavedStateDidChange");
    // Whether the current search has anything to save: changed since it was loaded or saved (its criteria or
    // its charts), or never named. The one answer behind the bar's SAVE and its "UNSAVED".
    bool currentSearchCanBeSaved() const;
    QList<qint64> currentPropertyIDs;
    // The saved search whose save-as stopped after the search itself was stored (its market report is
    // missing or short of charts). Saving it again completes that save over it: another save-as would
    // leave a second copy on the service.
    std::optional<qint64> savedSearchAwaitingReport;
    bool awaitsReport(const SearchModel& search) const;

    // What a default search's request hands back: the search, or none and the failure (the service's refusal,
    // or an empty error for an answer that held no search).
    using DefaultSearchCompletion
        = std::function<void(std::shared_ptr<SearchModel> search, const platform::Error& failure)>;
    // Asks the service for a new default search; none on any failure. Changes nothing here.
    virtual void fetchDefaultModel(DefaultSearchCompletion completion);
    void fetchDefaultModel(std::function<void(std::shared_ptr<SearchModel>)> completion);
    // A new default search becomes current (the completion sees it before the search is marked unnamed
    // and clean); a failure changes nothing and hands back none.
    virtual void generateNewDefaultSearch(DefaultSearchCompletion completion);
    void generateNewDefaultSearch(std::function<void(std::shared_ptr<SearchModel>)> completion = {});
    // The same for a screen's "new search": `use` takes the new current search while `owner` lives; when
    // there is none, or the owner has gone, `completion` hears that it failed and why.
    void generateNewDefaultSearchFor(const QObject* owner,
        std::function<void(bool ok, const platform::Error&)> completion,
        std::function<void(const std::shared_ptr<SearchModel>& search)> use);
    // Resets the current search in place; without one nothing happens and the completion is not called.
    virtual void setSearchToDefault(std::function<void(std::shared_ptr<SearchModel>)> completion = {});
    // The search becomes current; its sort, when it has one, becomes the current sort.
    virtual void updateCurrentSearch(std::shared_ptr<SearchModel> search);
    void setCurrentSearch(std::shared_ptr<SearchModel> search) { updateCurrentSearch(std::move(search)); }
    // The results' order; the current search takes it too and counts as changed.
    virtual void updateToSort(PropertySortingKey key);
    // The seven orders of a sort panel, the given key (else the current sort) selected.
    virtual QList<std::shared_ptr<SortOption>> currentSortOptions(
        std::optional<PropertySortingKey> key = std::nullopt) const;
    // The current search becomes absent; nothing else changes.
    virtual void clearCurrentSearch() { m_currentSearch.reset(); }
    // An independent copy of the current search; none without one.
    virtual std::shared_ptr<SearchModel> duplicate() const;
    // Back to the state of a new manager: no search, newest first, unnamed, clean, no requests.
    virtual void reset();

private:
    SearchModelManager();
    void applyToRegion(const SearchModel& search) const;

    std::shared_ptr<SearchModel> m_currentSearch;
    PropertySortingKey m_currentSort = PropertySortingKey::dateAdded;
    platform::ObserverToken m_logoutObserver;
};
