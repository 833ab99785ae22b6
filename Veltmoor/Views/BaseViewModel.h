#pragma once

#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Search/SearchResults.h"

#include <functional>

class SearchModel;

// The base of the view models behind the app's lists, and the one place a page of listing results
// is asked for.
class BaseViewModel
{
public:
    BaseViewModel() = default;
    virtual ~BaseViewModel() = default;
    BaseViewModel(const BaseViewModel&) = delete;
    BaseViewModel& operator=(const BaseViewModel&) = delete;

    using FetchCompletion = std::function<void(APIResponse<SearchResults>)>;

    // Asks for one page of the search's results in the given order. The request is handed back at
    // once, so the caller can cancel it; the completion runs exactly once, later, on the main thread,
    // with the page or the error: a list that is not a page of results is "Can't parse listing fetch
    // response" (-1, view-model domain), every other failure comes as the transport or server gave
    // it (a cancelled request as -999, which callers show nothing for). `page` goes out unchanged.
    static APIClient::RequestHandle fetch(
        int page, PropertySortingKey sortKey, SearchModel& searchModel, FetchCompletion completionHandler);
};
