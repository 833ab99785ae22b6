#pragma once

#include "platform/core/Error.h"

#include <QString>

#include <functional>
#include <memory>

class SearchModel;

// The saved-search list's delegate: a saved search was loaded, the current one renamed or deleted, or
// a new search asked for; `performingSearch` is true while a loaded search is being applied.
class SavedSearchDelegate
{
public:
    virtual ~SavedSearchDelegate() = default;
    virtual void didLoadSavedSearch(std::shared_ptr<SearchModel> model) = 0;
    virtual void didChangeSearchNameTo(const QString& name) = 0;
    virtual void didDeleteCurrentSearch() = 0;
    // The completion hears whether the new search stands, and if not, the failure (the service's refusal, or
    // an empty error when no answer lies behind it).
    virtual void createNewSearch(std::function<void(bool created, const platform::Error& failure)> completion) = 0;
    virtual bool performingSearch() const = 0;
    virtual void setPerformingSearch(bool performing) = 0;

    // Who is told each time `performingSearch` changes: the saved-search list, whose new-search button can
    // act only while no search runs. One at a time; a later one takes the place of the one before.
    void observePerformingSearch(std::function<void()> observer) { m_performingSearchObserver = std::move(observer); }

protected:
    // For the implementations' setPerformingSearch, once the flag has changed.
    void performingSearchDidChange() const
    {
        if (m_performingSearchObserver)
            m_performingSearchObserver();
    }

private:
    std::function<void()> m_performingSearchObserver;
};
