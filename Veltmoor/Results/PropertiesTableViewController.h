#pragma once

#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Results/PropertiesViewController.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Search/SortOption.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/Views/InfiniteTableViewContainingViewController.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class MapPropertyItem;
class SearchModel;

// The results of the current search as a list under the top bar: the shell pushes a new search's
// first page in (total pages, count, then the listings), and the list then loads the next pages of
// 20 while the user scrolls, re-runs the search on pull to refresh, sorts, selects listings for the
// bulk actions, and opens a listing on a row tap. On the tablet a fresh list also shows the listings
// of a tapped map cluster (an annotation group), paged by their identifiers in its own sort.
class PropertiesTableViewController : public InfiniteTableViewContainingViewController,
                                      public PropertiesViewController,
                                      public platform::TableViewDataSource,
                                      public EmptyScreenButtonDelegate
{
    Q_OBJECT

public:
    explicit PropertiesTableViewController(QObject* parent = nullptr);
    ~PropertiesTableViewController() override;

    // Views, made with the screen's view.
    QPointer<ListingTopView> topView;
    QPointer<platform::View> transparentOverlay;
    QPointer<platform::TableView> tableView;
    QPointer<EmptyScreen> emptyScreen;

    // Run once at the next appearance, then cleared.
    std::function<void()> viewReappearedHandler;
    // The result count of the set shown, as last reported.
    std::optional<int> currentListingsCount;
    // The sort of an annotation-group list.
    PropertySortingKey currentSortForAnnotationDetail;
    // True from a sort change's request until its answer.
    bool sortChangedSinceLastRequestMade = false;
    // Whether the next toggle of a drop-down opens it.
    bool expandTopView = true;
    // Set by the first list stored; the empty screen shows only after it.
    bool canShowEmptyScreen = false;
    bool isPullToRefreshing = false;
    QImage placeholderImage;

    // PropertiesViewController. Writing replaces the list: the selection goes, paging restarts at
    // page 1, the list scrolls to its top and the top bar hides while the list is empty.
    QList<std::shared_ptr<Property>> properties() const override { return m_properties; }
    void setProperties(const QList<std::shared_ptr<Property>>& properties) override;
    iPhoneRootViewController* rootViewController() const override;
    void setRootViewController(iPhoneRootViewController* rootViewController) override;

    ListingViewModel* viewModel();

    // For the shells.
    void setTotalPages(int totalPages);
    void updateResultsCount(int count);
    // Stores the list and restarts paging, without reloading the table.
    void updateProperties(const QList<std::shared_ptr<Property>>& properties);
    void reloadData();
    void displayPropertyItems(const QList<std::shared_ptr<MapPropertyItem>>& items);
    // Appends a further page: its rows are inserted in one batch, the rows shown stay where they are.
    void appendPage(const QList<std::shared_ptr<Property>>& listings);

    // Pull to refresh.
    void setupPullToRefresh();
    void pullToRefresh();
    void pullToRefreshiPhone();
    void pullToRefreshiPad();
    void showRefreshFailedAlert(bool show);

    // The top bar, its drop-downs, the sort and the bulk actions.
    void setupTopView();
    void sortButtonTapped(platform::Button* sender);
    void transparentViewTapped();
    void showSortPanel(bool show, platform::AnimationCompletion completion = {});
    void showMoreOptionDropdown(bool show, platform::AnimationCompletion completion = {});
    void showDropdown(bool show, platform::AnimationCompletion completion = {});
    void showTopViewDropdown(bool show, double height, platform::AnimationCompletion completion = {});
    void changeSort(PropertySortingKey key);
    void updateFloatingButtonForSort(std::optional<PropertySortingKey> sort = std::nullopt, bool initialLoad = false);
    void presentSelectedDropdownVC(int row);
    void presentContactListingAgentsVC();
    void presentReportWizardVC();
    void presentTagSelectedListingsVC();
    void presentTagViewController(int row);
    void presentDiscussionsViewController(int row);
    void clearPropertySelection();
    void resetTopView();
    void resetPropertySelections();
    void updateMoreOptionButton(const QImage& image);
    void dismissDropdownMenus();
    void resetPropertiesSelectionForLoadedSearchModel();
    void addedOrRemovedTags(const QVariantMap& userInfo);
    // The sort options of the panel: the sort in force marked.
    QList<std::shared_ptr<SortOption>> sortOptions() const;
    // The annotation group's sort while one is shown, else the search manager's.
    PropertySortingKey sortInForce() const;
    // The search the list pages: the phone shell's, or the search manager's on the tablet.
    std::shared_ptr<SearchModel> currentSearch() const;
    // True while a sort change waits for its first page.
    bool isSortChangeRunning() const { return m_sortRequestRunning; }
    // The top bar's height as last set (45 collapsed).
    double topViewHeight() const { return m_topViewHeight; }

    // Rows and the empty screen.
    int numberOfSections(platform::TableView*) override { return 1; }
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    void showEmptyScreen();
    void hideEmptyScreen();
    void buttonTapped(EmptyScreen* screen) override;

    void loadPage(int page) override;
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void configureTableView();
    void pageArrived(quint64 serial, const APIResponse<SearchResults>& response);
    void endRefreshing();
    void finishRefresh(bool success);
    void sortArrived(PropertySortingKey key, const APIResponse<SearchResults>& response);
    void undoSort();
    static void preloadMainImages(const QList<std::shared_ptr<Property>>& listings);

    QList<std::shared_ptr<Property>> m_properties;
    QPointer<iPhoneRootViewController> m_rootViewController;
    std::unique_ptr<ListingViewModel> m_viewModel;
    double m_topViewHeight = ListingTopView::defaultHeight;
    // Counts the list's page requests, so an overtaken one knows whether a newer one runs.
    quint64 m_pageSerial = 0;
    bool m_sortRequestRunning = false;
    // Counts the drop-down animations: only the last one's end closes the overlay.
    quint64 m_dropdownSerial = 0;
    // What a sort change replaced, restored when its page fails.
    struct SortUndo
    {
        bool annotationGroup = false;
        PropertySortingKey sort = PropertySortingKey::dateAdded;
        std::optional<PropertySortingKey> searchSort;
        bool searchModified = false;
    };
    std::optional<SortUndo> m_sortUndo;
};
