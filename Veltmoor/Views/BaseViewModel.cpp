/*
 * Turns a search into one listings request, and the raw answer into either results or an error.
 * The success and failure handlers both end in one shared completion.
 */
#include "Veltmoor/Views/BaseViewModel.h"

#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Search/SearchModel.h"

#include <memory>

APIClient::RequestHandle BaseViewModel::fetch(
    int page, PropertySortingKey sortKey, SearchModel& searchModel, FetchCompletion completionHandler)
{
    // Built before the request goes out. Neither handler holds searchModel, so it need not outlive
    // this call.
    const QJsonObject body = searchModel.searchJsonParams(page, sortKey);
    // Shared by both handlers, and emptied by the first that runs: one answer, one completion.
    auto completion = std::make_shared<FetchCompletion>(std::move(completionHandler));
    auto complete = [completion](APIResponse<SearchResults> response) {
        // Emptied before the handler runs, so even a call that leads back here finds nullptr and
        // does not run it twice.
        FetchCompletion handler = std::exchange(*completion, nullptr);
        if (handler)
            handler(std::move(response));
    };
    return APIClient::fetchListings(
        body,
        [complete](const QJsonArray& answer) {
            if (std::optional<SearchResults> results = SearchResults::fromAnswer(answer))
                complete(APIResponse<SearchResults>::success(std::move(*results)));
            else
                complete(APIResponse<SearchResults>::error(
                    makeViewModelError(-1, QStringLiteral("Can't parse listing fetch response"))));
        },
        [complete](const platform::Error& error) { complete(APIResponse<SearchResults>::error(error)); });
}
