#pragma once

#include "platform/core/Error.h"

#include <functional>

// What the saved-search bar asks of its host: to present the search interface (the host calls the
// completion with whether it did, and if not, the failure: the service's refusal, or an empty error when no
// answer lies behind it), to tell the user that it could not open and why, and to end it through the save
// prompt.
class SavedSearchBarDelegate
{
public:
    virtual ~SavedSearchBarDelegate() = default;
    virtual void savedSearchBarShouldOpen(std::function<void(bool opened, const platform::Error& failure)> completion)
        = 0;
    virtual void savedSearchBarOpenDidFail(const platform::Error& failure) = 0;
    virtual void savedSearchBarShouldCloseWithPrompt() = 0;
};
