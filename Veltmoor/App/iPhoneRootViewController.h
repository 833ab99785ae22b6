#pragma once

#include "Veltmoor/App/iPhoneRootViewModel.h"
#include "Veltmoor/Search/SavedSearchBarManager.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

class PropertiesTableViewController;
class SearchModel;
namespace platform {
class Label;
class View;
} // namespace platform

// The phone shell: the main window's root on a phone. It holds the bar, the results list in the
// area below it, and the search the list shows; it runs each newly defined search and pushes the
// first page into the list.
class iPhoneRootViewController : public platform::ViewController, public SavedSearchBarManager
{
    Q_OBJECT

public:
    explicit iPhoneRootViewController(QObject* parent = nullptr);

    platform::View* resultsArea() const { return m_resultsArea; }
    // The results list, made with the shell's view.
    PropertiesTableViewController* propertiesTableViewController() const;

    // The search the shell shows.
    std::shared_ptr<SearchModel> searchModel() const { return m_searchModel; }
    void setSearchModel(std::shared_ptr<SearchModel> search) { m_searchModel = std::move(search); }

    // True while the current search has results on show.
    bool sortButtonEnabled = false;
    // Set when a search is defined; the list shows its empty screen only then.
    bool canShowEmptyScreen = false;
    // True while a newly defined search loads.
    bool searchIsInProgress = false;

    // Runs `search` (the current one when none): the list's running request is cancelled and its
    // first page fetched through the list's view model, then pushed into the list in the shells'
    // order (total pages, count, sort, listings). The completion gets true on success and for a
    // cancelled search, false otherwise; a search that fails while online is tried again when the
    // list next appears.
    void searchViewControllerDidDefineSearch(std::shared_ptr<SearchModel> search, bool isDirty = false,
        bool showZarHud = true, std::function<void(bool)> completion = {});
    // Shows or hides the bottom tab bar, animated.
    void showTabBarView(bool show);
    bool isTabBarShown() const { return m_tabBarShown; }
    // The bar follows the search (save button state).
    void didModifySearch() override;
    // The search form, in its own navigation stack, on a copy of the shell's search (a new default search
    // first when the shell has none); the completion hears whether it was shown.
    void presentSearchView(std::function<void(bool)> completion = {});
    // Closes the form presented by presentSearchView, animated, then shows what waits for it.
    void dismissSearchView();
    // Shows `screen` now, or, while the form is up, once the form has closed.
    void presentAfterSearchView(platform::ViewController* screen);
    // The charts of the market-report screen; none while there is no such screen.
    std::optional<QList<ChartSelectionElement>> allCurrentCharts;
    void clearCharts();
    iPhoneRootViewModel& viewModel() { return m_viewModel; }
    // The saved-search bar: the bar's title shows the loaded search's name.
    void searchInterfaceWillDisappear() override { }
    void didModifySearchCharts() override { didModifySearch(); }
    void didLoadSearchWithName(const QString& name, bool showSaveButton) override;
    void didChangeSearchNameTo(const QString& name) override;
    QString barTitle() const;

    // "ShowPropertyInfo": the listing detail screen gets the sender's listing and hides the bottom bar.
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    platform::View* m_bar = nullptr;
    platform::Label* m_title = nullptr;
    platform::View* m_resultsArea = nullptr;
    QPointer<PropertiesTableViewController> m_list;
    std::shared_ptr<SearchModel> m_searchModel;
    bool m_tabBarShown = true;
    iPhoneRootViewModel m_viewModel { this };
    QPointer<platform::ViewController> m_afterSearchView;
};
