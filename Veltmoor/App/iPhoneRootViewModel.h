#pragma once

#include "Veltmoor/MarketReports/ChartSelectionElement.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class SearchModel;
class iPhoneRootViewController;

// The phone shell's search work that needs no widget: copies of its search and its own overwrite.
class iPhoneRootViewModel
{
public:
    explicit iPhoneRootViewModel(iPhoneRootViewController* root);

    // A copy of the shell's search; none when it has none.
    std::shared_ptr<SearchModel> searchModelCopy() const;
    // Writes the shell's search over its saved search, with `charts` as its report; on success the search
    // is no longer modified, the current search is clean and `successClosure` runs. The completion (when
    // given) hears the outcome either way.
    void overwriteCurrentSearchAndDismiss(const std::optional<QList<ChartSelectionElement>>& charts,
        std::function<void()> successClosure, std::function<void(bool)> completion = {});

private:
    iPhoneRootViewController* m_root;
};
