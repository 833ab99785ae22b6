#pragma once

#include "platform/core/Error.h"

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Search/SavedSearchDelegate.h"
#include "Veltmoor/Search/SavedSearchTableViewCell.h"
#include "Veltmoor/Search/ShortSavedSearch.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include "platform/core/DateFormatter.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class AlertController;
class ChartSelectionElement;
class SearchModel;

// The reuse identifier of the saved-search row.
inline const QString SavedSearchsCellReuseIdentifier = QStringLiteral("SavedSearchsCellReuseIdentifier");

// The signed-in user's saved searches, newest first, first screen of their own navigation stack. A tap
// loads a search and makes it current, a row swiped left deletes its search, the bell switches its
// alerts, the floating button starts a new default search. On the phone the shell presents it and, as
// `delegate`, takes the loaded and new searches; on the tablet it is a modal pane of the shell without
// a delegate and makes the search current itself through the navigation manager.
//
// A list request that fails keeps the rows on show and offers to load again; the empty state is only
// for a list the service answered empty. Answers to a delete or an alert switch find their search by its
// identifier when they arrive, since the list may have been loaded anew meanwhile.
class SavedSearchesTableViewController : public VeltmoorViewController,
                                         public EmptyScreenButtonDelegate,
                                         public SavedSearchTableViewCellDelegate,
                                         public ModalViewController,
                                         private platform::TableViewDataSource,
                                         private platform::TableViewDelegate
{
    Q_OBJECT

public:
    // The width of the delete action's title, wide enough for its image.
    static inline const QString deleteActionTitle = QString(14, u' ');

    explicit SavedSearchesTableViewController(QObject* parent = nullptr);
    ~SavedSearchesTableViewController() override;

    WeakDelegate<SavedSearchDelegate> delegate;

    EmptyScreen* emptyScreen() const { return m_emptyScreen; }
    platform::TableView* tableView() const { return m_tableView; }
    CircleButton* newSearchButton() const { return m_newSearchButton; }
    const platform::DateFormatter& dateFormatter() const { return m_dateFormatter; }
    const QList<std::shared_ptr<ShortSavedSearch>>& searchForms() const { return m_searchForms; }
    // Every assignment reloads the table and shows or hides the empty state.
    void setSearchForms(const QList<std::shared_ptr<ShortSavedSearch>>& searchForms);
    // True while a list request (all its pages) is out.
    bool isLoading() const { return m_outstandingLists > 0; }
    // True while the load-failure alert of a list request is up.
    bool isShowingLoadFailure() const { return m_loadFailureShown; }

    virtual void configureTableView();
    virtual void configureNavBar() { }
    virtual void configureNewSearchButton();
    // Asks for the saved searches, page after page while pages come back full.
    virtual void fetchSavedSearches();
    // The close control's action.
    virtual void cancel(QObject* sender);
    void cancel() override { dismiss(); }
    // The new-search button's action.
    virtual void createNewSearch(QObject* sender = nullptr);
    // Whether a press of the new-search button does something now: on the tablet always; on the phone once the
    // host runs no search (a press meanwhile is not passed on). The button is enabled by it.
    bool canCreateNewSearch() const;
    // Closes the screen: the presenter dismisses it on the phone; the shell removes the pane on the tablet.
    virtual void dismiss();
    using platform::ViewController::dismiss;
    virtual void showEmptyScreen();
    virtual void hideEmptyScreen();
    void buttonTapped(EmptyScreen* screen) override;
    void savedSearchTableViewCell(SavedSearchTableViewCell* cell, bool alertIconTapped) override;

    // The tablet's hand-over of a search to the shell; a refusal offers to try the hand-over again.
    void dismissVC(bool asDirty, std::shared_ptr<SearchModel> searchModel, std::function<void(bool)> completion = {});

    // What a tap on the row at `row` and its delete action do (the table's own paths lead here).
    void openSavedSearch(int row);
    void deleteSavedSearch(int row);
    // The swipe's DELETE: "Delete this saved search?" naming it first; DELETE deletes it (found again by its
    // identifier, the list may have loaded anew meanwhile), CANCEL keeps it. The question, or null.
    AlertController* askBeforeDeleting(int row);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // platform::TableViewDataSource
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    // platform::TableViewDelegate
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView*, const platform::IndexPath& path) override;
    QList<platform::SwipeAction> trailingSwipeActions(platform::TableView*, const platform::IndexPath& path) override;

    void dismissDidFail(bool isDirty, std::shared_ptr<SearchModel> searchModel, std::function<void(bool)> completion);
    void loadSavedSearch(qint64 searchId);
    void startNewSearch();
    // Another search takes the current one's place only once the user has said what becomes of its unsaved
    // changes: saved first (over its saved state; a search never saved is named first and stays), discarded,
    // or kept by cancelling. Without unsaved changes `leave` runs at once.
    static bool currentSearchHasUnsavedChanges();
    void askBeforeLeavingCurrentSearch(std::function<void()> leave);
    void saveCurrentSearchThen(std::function<void()> leave);
    void nameCurrentSearch();
    // The charts the shell's market report shows, which a save stores with the search.
    std::optional<QList<ChartSelectionElement>> chartsOfTheShell() const;
    void fetchPage(int page, QList<std::shared_ptr<ShortSavedSearch>> collected);
    // The service's reason when it refused, else the connection message, with Retry.
    void listDidFail(const platform::Error& error);
    void removeSearch(qint64 searchId);
    int rowOf(qint64 searchId) const;
    void layoutContent();
    // Follows the host's running search with the new-search button's enabled state.
    void followHostsSearch();
    void updateNewSearchButton();

    QPointer<EmptyScreen> m_emptyScreen;
    QPointer<platform::TableView> m_tableView;
    QPointer<CircleButton> m_newSearchButton;
    QList<std::shared_ptr<ShortSavedSearch>> m_searchForms;
    platform::DateFormatter m_dateFormatter;
    int m_outstandingLists = 0;
    bool m_loadFailureShown = false;
};
