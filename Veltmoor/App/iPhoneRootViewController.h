#pragma once

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/PropertiesContainerViewController.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/App/iPhoneRootViewModel.h"
#include "Veltmoor/Search/SavedSearchBarDelegate.h"
#include "Veltmoor/Search/SavedSearchBarManager.h"
#include "Veltmoor/Search/SavedSearchDelegate.h"
#include "Veltmoor/Alerts/FloatingControlsOwner.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Building;
class MainSearchContainerViewController;
class MarketReportsMainViewController;
class PropertiesMapViewController;
class PropertiesTableViewController;
class Property;
class SavedSearchBar;
class SearchMenuView;
class SearchModel;
namespace platform {
class BarButtonItem;
class Button;
class StackView;
class View;
} // namespace platform

// The phone's main screen, first in the main window's navigation stack. Under the bar (the saved-search
// bar with the current search's name, the account button and SAVE while the search can be saved) it
// shows the results container (list, map or market reports), switched by a floating tab bar. A tap on
// the bar drops the search menu (edit the search, search by address, saved searches). Every change of
// the shown search ends in searchViewControllerDidDefineSearch.
class iPhoneRootViewController : public VeltmoorViewController,
                                 public SavedSearchBarManager,
                                 public SavedSearchBarDelegate,
                                 public SavedSearchDelegate,
                                 public TextInputViewControllerDelegate,
                                 public UniversalLinkDelegate,
                                 public OnboardingProtocol,
                                 public platform::CoachMarksControllerDataSource,
                                 public FloatingControlsOwner
{
    Q_OBJECT

public:
    // The child shown in the container.
    enum class Mode { charts = 0, list = 1, map = 2 };
    // The tab bar's icons in their order on the bar, as the hints name them.
    enum class TabBarIcon { listings = 0, analytics = 1, map = 2 };

    // The search menu's place; the tablet shell puts its own menu there too.
    static constexpr double searchMenuXOffset = 39.0;
    static constexpr double searchMenuWidth = 200.0;
    // One button of the search menu slides by `yOffset` after `delay` along a spring without overshoot,
    // its x reset to the menu's left edge; the tablet's menu moves its buttons the same way.
    static void animateView(platform::View* view, double yOffset, double delay, std::function<void(bool)> completion);
    // The tint of a tab that is not selected (#A8AAB7); the selected one is tradewind light (#37D2BE).
    static QColor standardColor();
    static QColor selectedColor();

    explicit iPhoneRootViewController(QObject* parent = nullptr);
    ~iPhoneRootViewController() override;

    PropertiesContainerViewController* container() const { return m_container; }
    platform::View* resultsArea() const { return m_principalView; }
    // The container's children, when made.
    PropertiesTableViewController* propertiesTableViewController() const;
    PropertiesMapViewController* propertiesMapViewController() const;
    MarketReportsMainViewController* chartsMainViewController() const;

    // ---- Tab bar
    Mode selectedMode() const { return m_selectedMode; }
    platform::Button* tabButton(Mode mode) const;
    platform::View* tabBarView() const { return m_tabBarView; }
    void listViewButtonTapped() { tabTapped(Mode::list); }
    void mapViewButtonTapped() { tabTapped(Mode::map); }
    void marketReportViewButtonTapped() { tabTapped(Mode::charts); }
    // Switches the container; the completion hears whether the flip ran to its end. The mode already
    // shown, or a switch that cannot run, changes nothing and never calls the completion: false.
    bool swapTo(Mode mode, std::function<void(bool)> completion = {});
    void enableTabBarButtons(bool enable);
    // Shows or hides the bottom tab bar, animated.
    void showTabBarView(bool show);
    // A prompt over one of the shell's screens: the tab bar steps aside until the last one ends.
    void promptWillCover(QObject* prompt) override;
    void promptDidEnd(QObject* prompt) override;
    bool isTabBarCoveredByPrompt() const;
    bool isTabBarShown() const { return m_tabBarShown; }
    QRectF positionOfTabBarIconInWindow(TabBarIcon icon) const;
    void refreshColors();
    int totalNumberOfSearchResults = 0;

    // True while the current search has results on show.
    bool sortButtonEnabled = false;
    // Set when a search is defined; the list shows its empty screen only then.
    bool canShowEmptyScreen = false;
    // True while a newly defined search loads.
    bool searchIsInProgress = false;

    // ---- Search menu
    SearchMenuView* searchMenuView();
    bool isSearchMenuOpen() const { return !m_showMenu; }
    bool isSearchMenuAnimating() const { return m_showMenuAnimating; }
    void showSearchMenu(bool show);
    void overlayTapped() { showSearchMenu(false); }
    // Escape on a hardware keyboard closes the open search menu, as its close button does.
    bool performEscapeKeyCommand() override;
    platform::View* transparentOverlay() const { return m_transparentOverlay; }

    // ---- Presentation
    // What a step that may fail hands back: whether it went through, and when it did not, the failure (the
    // service's refusal, or an empty error when no answer lies behind it).
    using Outcome = std::function<void(bool ok, const platform::Error& failure)>;
    // The search form, in its own navigation stack, on a copy of the current search (a new default
    // search first when there is none); the completion hears whether it was shown. Without a completion
    // a default search that did not come is told to the user (savedSearchBarOpenDidFail).
    void presentSearchView(std::function<void(bool)> completion = {});
    void presentSearchView(Outcome completion);
    void presentAddressSearchViewController();
    void presentSavedSearches();
    // Closes what the screen presents, animated, then shows what waits for it.
    void dismissSearchView();
    // Shows `screen` now, or, while the form is up, once the form has closed.
    void presentAfterSearchView(platform::ViewController* screen);

    // ---- Search definition
    // The search the screen shows.
    std::shared_ptr<SearchModel> searchModel() const { return m_viewModel.searchModel(); }
    void setSearchModel(std::shared_ptr<SearchModel> search)
    {
        m_searchHandedOver = true;
        m_viewModel.setSearchMode(std::move(search));
    }
    iPhoneRootViewModel& viewModel() { return m_viewModel; }
    // Makes `search` the screen's search and loads its first page into the list (the map and the
    // market reports follow). The completion gets true after a load and for a definition that a newer
    // one replaced (which then decides alone what is shown), false after a failure and for no search;
    // a definition without a completion shows the "Unable to load" alert itself on failure, while a
    // caller that passes one owns its prompt.
    void searchViewControllerDidDefineSearch(std::shared_ptr<SearchModel> search, bool isDirty = false,
        bool showZarHud = true, std::function<void(bool)> completion = {});
    // The same, the completion hearing the failure of the page's load too.
    void searchViewControllerDidDefineSearch(
        std::shared_ptr<SearchModel> search, bool isDirty, bool showZarHud, Outcome completion);
    // "Unable to load" with Cancel and Retry: the service's reason when it refused, else the connection message.
    void defineSearchDidFail(std::shared_ptr<SearchModel> search, bool isDirty, const platform::Error& error);
    void fetchInitialSearchModelDidFail(const platform::Error& error);
    // Run on every change to online; each handler clears itself.
    std::function<void()> connectionEstablishedHandler;
    // Offline: the list stops paging and the HUD goes; online: connectionEstablishedHandler runs.
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;

    // ---- Saving
    SavedSearchBar* savedSearchBar();
    void reloadNavBar();
    // Rebuilds the account button from the signed-in user's picture.
    void showUserIconButton();
    bool isSaveButtonShown() const { return m_saveButtonShown; }
    void saveButtonTouched();
    void presentSavePrompt();
    void requestSaveCurrentSearchAsNewSearch();
    TextInputViewController* textInputViewController() const { return m_textInput; }
    void textInputViewController(
        TextInputViewController* controller, const QString& title, const std::optional<QString>& description) override;
    void textInputViewControllerCancelButtonTapped(TextInputViewController* controller) override;
    void dismissAfterSave(bool asDirty = false, std::function<void(bool)> completion = {});
    // The charts of the market-report screen that a save stores; none until that screen was made.
    std::optional<QList<ChartSelectionElement>> allCurrentCharts;
    void clearCharts();

    // ---- Saved-search bar and the search-state delegates
    void searchInterfaceWillDisappear() override;
    void didModifySearch() override;
    void didModifySearchCharts() override { didModifySearch(); }
    void didLoadSearchWithName(const QString& name, bool showSaveButton = false) override;
    void didChangeSearchNameTo(const QString& name) override;
    void savedSearchBarShouldOpen(Outcome completion) override;
    void savedSearchBarOpenDidFail(const platform::Error& error) override;
    void savedSearchBarShouldCloseWithPrompt() override;
    void didLoadSavedSearch(std::shared_ptr<SearchModel> model) override;
    // The current search's saved state was deleted from the list: it becomes an unsaved, unnamed search.
    void didDeleteCurrentSearch() override;
    void createNewSearch(Outcome completion) override;
    bool performingSearch() const override { return m_performingSearch; }
    void setPerformingSearch(bool performing) override
    {
        if (std::exchange(m_performingSearch, performing) != performing)
            performingSearchDidChange();
    }
    void dismiss(bool asDirty, std::function<void(bool)> completion = {});
    void dismiss(bool asDirty, Outcome completion);
    using platform::ViewController::dismiss;
    QString barTitle() const;
    QPointer<MainSearchContainerViewController> mainSearchContainer;

    // ---- Events
    // Opens the listing or building a link names; true only when a screen was opened.
    bool handleUniversalLink(const UniversalLink& link) override;
    bool presentListingView(std::shared_ptr<Property> property);
    bool presentBuildingView(std::shared_ptr<Building> building);
    // "ShowPropertyInfo": the listing detail screen gets the sender's listing and hides the bottom bar.
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    void checkForPushNotificationPermissions();
    void presentAlertPermissionsPrompt();
    bool notificationPermissionsRequested = false;

    // ---- Accounts panel
    void accountsViewButtonTapped();
    void dismissAccounts(std::function<void()> completion = {});

    CoachMarksController* coachMarksController() const override { return m_coachMarks.get(); }
    // ---- Tour steps of the welcome and charts tours, after currentStory ----
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;
    platform::CoachMark coachMarkAt(platform::CoachMarksController* controller, int index) override;
    platform::CoachMarkViews coachMarkViewsAt(
        platform::CoachMarksController* controller, int index, const platform::CoachMark& mark) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    // Loads the region tree; a failure offers to load it again.
    void setupRegionModel();
    void setUpTabBar();
    void configureTransparentOverlay();
    void tabTapped(Mode mode);
    void updateTabBarFor(Mode mode);
    void markSelectedTab();
    void finishSearchMenuAnimation(bool show);
    void showSaveButton(bool show);
    void removeTextInputViewController();
    void enableNavigationBar(bool enable);
    void dismissDidFail(bool isDirty, const platform::Error& error, Outcome completion);
    // The retry an "Unable to load" alert's Cancel arranges.
    void retryLater(std::function<void()> again);
    void saveSucceeded(const QString& name, bool reload);

    platform::View* m_principalView = nullptr;
    QPointer<PropertiesContainerViewController> m_container;
    platform::View* m_tabBarView = nullptr;
    platform::View* m_gradientView = nullptr;
    platform::StackView* m_tabBarStackView = nullptr;
    platform::Button* m_listViewButton = nullptr;
    platform::Button* m_analyticsButton = nullptr;
    platform::Button* m_mapViewButton = nullptr;
    platform::View* m_transparentOverlay = nullptr;
    SearchMenuView* m_searchMenuView = nullptr;
    QPointer<SavedSearchBar> m_savedSearchBar;
    platform::BarButtonItem* m_accountButton = nullptr;
    QPointer<TextInputViewController> m_textInput;
    std::unique_ptr<CoachMarksController> m_coachMarks;
    Mode m_selectedMode = Mode::list;
    bool m_tabBarShown = true;
    QList<QPointer<QObject>> m_coveringPrompts;
    bool m_showMenu = true;
    bool m_showMenuAnimating = false;
    bool m_menuToggleWaiting = false; // a tap on the bar while the menu drops or folds
    bool m_saveButtonShown = false;
    bool m_performingSearch = false;
    // A search was handed over or defined: the start-up default search is not needed.
    bool m_searchHandedOver = false;
    // Counts definitions, so an answer can tell whether a newer definition replaced its own.
    quint64 m_definitionSerial = 0;
    iPhoneRootViewModel m_viewModel { this };
    QPointer<platform::ViewController> m_afterSearchView;
};
