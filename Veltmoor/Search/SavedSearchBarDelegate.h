#pragma once

#include <functional>

// What the saved-search bar asks of its host: to present the search interface (the host calls the
// completion with whether it did), to tell the user that it could not open, and to end it through the
// save prompt.
class SavedSearchBarDelegate
{
public:
    virtual ~SavedSearchBarDelegate() = default;
    virtual void savedSearchBarShouldOpen(std::function<void(bool)> completion) = 0;
    virtual void savedSearchBarOpenDidFail() = 0;
    virtual void savedSearchBarShouldCloseWithPrompt() = 0;
};
