#pragma once

#include <QString>

// The host that shows the saved-search bar (the phone root, the tablet navigation or container): the
// search form tells it that the search changed, was loaded under a name, got a new name, or that the
// form closes.
class SavedSearchBarManager
{
public:
    virtual ~SavedSearchBarManager() = default;
    virtual void searchInterfaceWillDisappear() = 0;
    virtual void didModifySearch() = 0;
    virtual void didModifySearchCharts() = 0;
    virtual void didLoadSearchWithName(const QString& name, bool showSaveButton) = 0;
    virtual void didChangeSearchNameTo(const QString& name) = 0;
};
