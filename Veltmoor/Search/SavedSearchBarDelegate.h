#pragma once

// The saved-search bar's delegate: asked whether the bar may open, told when opening failed, and asked
// to close with a prompt.
class SavedSearchBarDelegate
{
public:
    virtual ~SavedSearchBarDelegate() = default;
    virtual bool savedSearchBarShouldOpen() = 0;
    virtual void savedSearchBarOpenDidFail() = 0;
    virtual void savedSearchBarShouldCloseWithPrompt() = 0;
};
