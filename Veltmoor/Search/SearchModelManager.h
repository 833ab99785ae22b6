#pragma once

#include <memory>

class SearchModel;

// Holds the current search of the tablet shell. Main thread only.
class SearchModelManager
{
public:
    static SearchModelManager& sharedManager();
    static void resetSharedForTesting();

    SearchModelManager(const SearchModelManager&) = delete;
    SearchModelManager& operator=(const SearchModelManager&) = delete;

    std::shared_ptr<SearchModel> currentSearch() const { return m_currentSearch; }
    void setCurrentSearch(std::shared_ptr<SearchModel> search) { m_currentSearch = std::move(search); }
    // The current search becomes absent.
    void clearCurrentSearch() { m_currentSearch.reset(); }

private:
    SearchModelManager() = default;

    std::shared_ptr<SearchModel> m_currentSearch;
};
