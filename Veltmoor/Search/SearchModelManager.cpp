#include "Veltmoor/Search/SearchModelManager.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"

namespace {
// Shared, so that a reply can tell whether the manager that asked is still there.
std::shared_ptr<SearchModelManager>& instance()
{
    static std::shared_ptr<SearchModelManager> shared;
    return shared;
}
} // namespace

SearchModelManager& SearchModelManager::sharedManager()
{
    auto& shared = instance();
    if (!shared)
        shared.reset(new SearchModelManager);
    return *shared;
}

void SearchModelManager::resetSharedForTesting()
{
    instance().reset();
}

SearchModelManager::SearchModelManager()
{
    // The sort, the unnamed and dirty marks and the report requests belong to the signed-out user's
    // search as much as the search itself does.
    m_logoutObserver = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::Logout, [this](const platform::Notification&) { reset(); });
}

void SearchModelManager::applyToRegion(const SearchModel& search) const
{
    if (const auto region = Region::sharedInstance())
        region->updateRegionForSearchModel(search);
}

void SearchModelManager::fetchDefaultModel(DefaultSearchCompletion completion)
{
    APIClient::sharedClient().createNewDefaultSearch(
        [completion = std::move(completion)](APIResponse<std::shared_ptr<SearchModel>> response) {
            if (!completion)
                return;
            const auto* search = response.valueIfSuccess();
            completion(search ? *search : nullptr, response.failure());
        });
}

void SearchModelManager::fetchDefaultModel(std::function<void(std::shared_ptr<SearchModel>)> completion)
{
    DefaultSearchCompletion heard;
    if (completion)
        heard = [completion](
                    std::shared_ptr<SearchModel> search, const platform::Error&) { completion(std::move(search)); };
    fetchDefaultModel(std::move(heard));
}

void SearchModelManager::generateNewDefaultSearch(std::function<void(std::shared_ptr<SearchModel>)> completion)
{
    DefaultSearchCompletion heard;
    if (completion)
        heard = [completion](
                    std::shared_ptr<SearchModel> search, const platform::Error&) { completion(std::move(search)); };
    generateNewDefaultSearch(std::move(heard));
}

void SearchModelManager::generateNewDefaultSearch(DefaultSearchCompletion completion)
{
    // A reply that comes after this manager was replaced (tests start each case with a new one) finds
    // no one to make it current.
    const std::weak_ptr<SearchModelManager> asker = instance();
    fetchDefaultModel([this, asker, completion = std::move(completion)](
                          std::shared_ptr<SearchModel> search, const platform::Error& failure) {
        const std::shared_ptr<SearchModelManager> alive = asker.lock();
        if (!alive)
            return;
        if (!search) {
            if (completion)
                completion(nullptr, failure);
            return;
        }
        applyToRegion(*search);
        m_currentSearch = search;
        if (completion)
            completion(search, platform::Error());
        currentSearchIsUnnamed = true;
        currentSearchState = SearchState::clean;
    });
}

void SearchModelManager::generateNewDefaultSearchFor(const QObject* owner,
    std::function<void(bool ok, const platform::Error&)> completion,
    std::function<void(const std::shared_ptr<SearchModel>& search)> use)
{
    QPointer<const QObject> alive(owner);
    generateNewDefaultSearch(
        DefaultSearchCompletion([alive, completion = std::move(completion), use = std::move(use)](
                                    std::shared_ptr<SearchModel> search, const platform::Error& failure) {
            if (!alive || !search) {
                if (completion)
                    completion(false, failure);
                return;
            }
            use(search);
        }));
}

void SearchModelManager::setSearchToDefault(std::function<void(std::shared_ptr<SearchModel>)> completion)
{
    if (!m_currentSearch)
        return;
    const auto search = m_currentSearch;
    search->reset();
    applyToRegion(*search);
    if (completion)
        completion(search);
}

CurrentSearchState& CurrentSearchState::operator=(SearchState state)
{
    m_value = state;
    platform::NotificationCenter::defaultCenter().post(SearchModelManager::savedStateDidChangeNotification);
    return *this;
}

bool SearchModelManager::currentSearchCanBeSaved() const
{
    return m_currentSearch && (currentSearchState == SearchState::dirty || m_currentSearch->canBeSaved());
}

void SearchModelManager::updateCurrentSearch(std::shared_ptr<SearchModel> search)
{
    m_currentSearch = std::move(search);
    if (m_currentSearch) {
        if (m_currentSearch->sort())
            m_currentSort = *m_currentSearch->sort();
        applyToRegion(*m_currentSearch);
    }
    platform::NotificationCenter::defaultCenter().post(savedStateDidChangeNotification);
}

void SearchModelManager::updateToSort(PropertySortingKey key)
{
    m_currentSort = key;
    if (m_currentSearch) {
        m_currentSearch->setSort(key);
        m_currentSearch->setIsModified(true);
    }
}

QList<std::shared_ptr<SortOption>> SearchModelManager::currentSortOptions(std::optional<PropertySortingKey> key) const
{
    const PropertySortingKey marked = key.value_or(m_currentSort);
    QList<std::shared_ptr<SortOption>> options;
    for (PropertySortingKey each : PropertySorting::Defaults())
        options.append(std::make_shared<SortOption>(SelectableSort(each), each == marked));
    return options;
}

std::shared_ptr<SearchModel> SearchModelManager::duplicate() const
{
    return m_currentSearch ? m_currentSearch->copy() : nullptr;
}

void SearchModelManager::reset()
{
    m_currentSearch.reset();
    m_currentSort = PropertySortingKey::dateAdded;
    currentSearchIsUnnamed = false;
    shouldLoadMarketReports = false;
    shouldRefreshMarketReports = false;
    currentSearchState = SearchState::clean;
    currentPropertyIDs.clear();
    savedSearchAwaitingReport.reset();
}

bool SearchModelManager::awaitsReport(const SearchModel& search) const
{
    return savedSearchAwaitingReport && *savedSearchAwaitingReport == search.searchId();
}
