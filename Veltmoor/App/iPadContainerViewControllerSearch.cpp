// The tablet container's search menu (the drop-down under the saved-search bar, over a white veil),
// its hooks around the search form, and saving the current search from the bar.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Search/ButtonIndex.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include <QPointer>

// ---- The search menu

SearchMenuView* iPadContainerViewController::searchMenuView()
{
    // The menu is built on first use and kept, so later openings reuse the same view and its two
    // callbacks. Both callbacks hold this container through a QPointer and do nothing once it is
    // gone.
    if (m_searchMenuView)
        return m_searchMenuView;
    QPointer<iPadContainerViewController> self(this);
    auto* menu = new SearchMenuView(
        QRectF(),
        [self](platform::Button*, int index) {
            if (!self)
                return;
            // The menu closes first; the chosen screen opens over the panes.
            self->showSearchMenu(false);
            NavigationManager& navigation = NavigationManager::sharedInstance();
            switch (index) {
            case ButtonIndex::editSearch:
                navigation.shouldPresentSearchViewController();
                break;
            case ButtonIndex::searchByAddress:
                navigation.shouldPresentAddressSearchModal();
                break;
            case ButtonIndex::savedSearches:
                navigation.shouldPresentSavedSearchViewController();
                break;
            default:
                break;
            }
        },
        [self](platform::Button*) {
            if (self)
                self->showSearchMenu(false);
        },
        view());
    // The menu starts exactly above the top edge, from minus its own height to 0, so nothing of it
    // is visible until its rows slide down.
    menu->setFrame(QRectF(iPhoneRootViewController::searchMenuXOffset, -SearchMenuView::defaultHeight,
        iPhoneRootViewController::searchMenuWidth, SearchMenuView::defaultHeight));
    menu->show();
    m_searchMenuView = menu;
    return menu;
}

// `showMenu` names the request that will be accepted next, not what is on screen: true means the
// menu is closed and may open, false means it is open and may close. From closed,
// `showSearchMenu(false)` returns at once; `showSearchMenu(true)` runs, and finishing it flips the
// flag to false, after which only a close is taken.
void iPadContainerViewController::showSearchMenu(bool show)
{
    // An opening runs to its end; otherwise only the request the menu's state expects is taken.
    if (showMenuAnimating || show != showMenu)
        return;
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::DismissDropdownMenus);
    // Set before any animation starts, so a second tap during the opening is dropped at the guard
    // above. `finishSearchMenuAnimation` clears it.
    showMenuAnimating = true;

    // Back to front: the panes, the veil, the menu, the bar, the strip behind the status bar. The menu
    // slides out from behind the bar.
    SearchMenuView* menu = searchMenuView();
    platform::View* overlay = m_transparentOverlay;
    if (overlay)
        overlay->raise();
    menu->raise();
    if (navBarContainer)
        navBarContainer->raise();
    statusBarBgView()->raise();

    // The veil: solid white over its top 30 percent, fading to clear below.
    if (overlay) {
        overlay->setHidden(false);
        overlay->setAlpha(show ? 0 : 1);
        // The gradient is added again on each pass, so the earlier layer has to go first or the
        // layers would pile up on the veil.
        UIViewExtension::removeGredientLayer(overlay);
        UIViewExtension::setTopDownGradient(
            overlay, QColor(255, 255, 255), UIColor::rgb(255, 255, 255, 0), std::nullopt, { 0.3, 1.0 });
    }
    if (m_navigationBar)
        m_navigationBar->savedSearchBarAnimate(true);

    const QList<platform::View*> moving = menu->animationSubviews(show);
    const int count = int(moving.size());
    const double barBottom = navBarContainer ? navBarContainer->frame().bottom() : 0;
    QRectF frame = menu->frame();
    // The top of the frame stays at minus the default height H. With the bar's bottom at B, an
    // opening makes the frame B + 2H tall, so it reaches down to B + H and has room for rows that
    // come to rest below the bar. A close shrinks it back to H, which ends at the top edge again.
    frame.setHeight(show ? barBottom + 2 * SearchMenuView::defaultHeight : SearchMenuView::defaultHeight);
    menu->setFrame(frame);
    // One row-block height plus the bar: content lying at -H to 0 and moved down by B + H ends at
    // B to B + H, directly under the bar. A close uses the same distance with the sign turned.
    const double distance = barBottom + SearchMenuView::defaultHeight;
    const double offset = show ? distance : -distance;
    const double stagger = UIConstants::Analytics::EntranceAnimation::Delay.value();
    const double slide = UIConstants::Analytics::EntranceAnimation::FadeDuation.value();
    // On opening, the veil's fade spans the whole staggered run. With three rows, a stagger of 0.1
    // and a slide of 0.3, it lasts 0.6, while the last row starts at 0.2. On closing it takes a
    // single stagger.
    const double fade = show ? stagger * count + slide : stagger;
    menu->setBackgroundColor(Qt::transparent);

    QPointer<iPadContainerViewController> self(this);
    QPointer<platform::View> veil(overlay);
    if (show) {
        platform::animate(fade, [veil] {
            if (veil)
                veil->setAlpha(1);
        });
        // The menu counts as open once every slide has ended, finished or not.
        auto ended = std::make_shared<int>(0);
        // Each row starts one stagger after the one before it. The counter is shared between the
        // completions, so whichever row ends last finishes the opening, and that happens once.
        for (int i = 0; i < count; ++i)
            animateView(moving.at(i), offset, i * stagger, [self, ended, count](bool) {
                if (++*ended == count && self)
                    self->finishSearchMenuAnimation(true);
            });
        return;
    }
    // Closed at once; the buttons slide up over the panes afterwards.
    finishSearchMenuAnimation(false);
    for (int i = 0; i < count; ++i)
        animateView(moving.at(i), offset, i * stagger, {});
    platform::animate(fade, [veil] {
        if (veil)
            veil->setAlpha(0);
    });
}

// Flips `showMenu` instead of setting it from `show`, so it must run exactly once for each request
// that `showSearchMenu` accepts; a second call would leave the menu refusing the request it should
// take.
void iPadContainerViewController::finishSearchMenuAnimation(bool show)
{
    if (m_transparentOverlay)
        m_transparentOverlay->setHidden(!show);
    showMenu = !showMenu;
    if (m_navigationBar)
        m_navigationBar->savedSearchBarAnimate(false);
    showMenuAnimating = false;
}

void iPadContainerViewController::animateView(
    platform::View* view, double yOffset, double delay, std::function<void(bool)> completion)
{
    iPhoneRootViewController::animateView(view, yOffset, delay, std::move(completion));
}

// ---- The search form's hooks

void iPadContainerViewController::updateInterfaceForSearch()
{
    platform::TextField::endEditing(view(), true);
}

// Acts only while the analytics pane shows the market reports. For another screen the cast gives
// null, and the manager's reload flag stays untouched too.
void iPadContainerViewController::clearCharts()
{
    auto* reports = m_analyticsPane
        ? qobject_cast<MarketReportsMainViewController*>(m_analyticsPane->currentViewController())
        : nullptr;
    if (!reports)
        return;
    // The flag is raised and the old charts are dropped before the check for updates, so the check
    // starts from an empty list with loading asked for.
    SearchModelManager::sharedManager().shouldLoadMarketReports = true;
    reports->chartsCollectionDataSourceArray.clear();
    reports->checkForChartUpdates(SearchModelManager::sharedManager().currentSearchModel());
}

// An empty optional means that no reports screen is showing, which differs from a reports screen
// whose list of charts is empty.
std::optional<QList<ChartSelectionElement>> iPadContainerViewController::currentCharts() const
{
    auto* reports = m_analyticsPane
        ? qobject_cast<MarketReportsMainViewController*>(m_analyticsPane->currentViewController())
        : nullptr;
    if (!reports)
        return std::nullopt;
    return reports->currentChartsAsElements();
}

// The bar is told to close only if it still counts itself as open, so a form that goes away after
// the bar has closed changes nothing.
void iPadContainerViewController::searchInterfaceWillDisappear()
{
    if (!m_navigationBar)
        return;
    SavedSearchBar* bar = m_navigationBar->savedSearchBar();
    if (bar->searchInterfaceState == SavedSearchBar::SearchInterfaceState::open)
        bar->closeDidComplete();
}

void iPadContainerViewController::didModifySearch()
{
    if (m_navigationBar)
        m_navigationBar->savedSearchBar()->searchDidBecomeDirty();
}

// A change of charts marks the search as changed in the same way as a change in the form.
void iPadContainerViewController::didModifySearchCharts()
{
    didModifySearch();
}

void iPadContainerViewController::didLoadSearchWithName(const QString& name, bool)
{
    platform::NotificationCenter::defaultCenter().post(
        Constants::NotificationKey::ResetPropertiesSelectionForLoadedSearchModel);
    didChangeSearchNameTo(name);
}

void iPadContainerViewController::didChangeSearchNameTo(const QString& name)
{
    if (m_navigationBar)
        m_navigationBar->savedSearchBar()->setSavedSearchNameTo(name);
}

// ---- Saving

void iPadContainerViewController::presentSavePromp()
{
    // A second overwrite waits for the first to end.
    if (m_overwriting)
        return;
    QPointer<iPadContainerViewController> self(this);
    // The first callback overwrites the stored search; the second opens the form to save it as a
    // new one.
    AlertController* prompt = SearchTableViewController::SavePrompt(
        SearchModelManager::sharedManager().currentSearch().get(),
        [self] {
            if (self)
                self->overwriteSearchModel();
        },
        [self] {
            if (self)
                self->presentSearchTableViewController();
        });
    present(prompt, true);
}

// Passes false for `asNew`, while `presentSearchTableViewController` passes true; the rest of the
// path is shared.
void iPadContainerViewController::saveButtonTouched(QObject*)
{
    presentSavingForm(false);
}

void iPadContainerViewController::presentSearchTableViewController()
{
    presentSavingForm(true);
}

void iPadContainerViewController::presentSavingForm(bool asNew)
{
    const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch();
    // Without a current search there is nothing to save, and leaving here means that no
    // notification is sent and no editing is ended.
    if (!current)
        return;
    platform::NavigationController* made = Storyboard::Instantiate::SearchNavigationController();
    SearchTableViewController* form = SearchTableViewController::formIn(made);
    // Nothing else has taken the navigation controller yet, so it is deleted here before giving
    // up.
    if (!form) {
        delete made;
        return;
    }
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::SearchInterfaceWillOpen);
    updateInterfaceForSearch();
    // The saved name reaches the bar through the navigation manager once the save has succeeded.
    form->setSavedSearchBarManager(&NavigationManager::sharedInstance());
    // The form hides its rows and apply button and names the search at once; it saves a copy, which
    // becomes the current search only once stored.
    form->beginSaving(current, asNew);
    NavigationManager::sharedInstance().shouldPresentModalIn(made, UIConstants::iPad::Modal::Search::Frame.value());
}

// Stores the current search over its saved version. The callback holds the search by shared
// pointer, so it settles the object that was sent even if another search has become current
// meanwhile.
void iPadContainerViewController::overwriteSearchModel()
{
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearch();
    if (!search || m_overwriting)
        return;
    // This flag and the disabled button keep a second overwrite out until the callback runs. The
    // callback lifts both before it looks at the result, so a failed save can be tried again.
    m_overwriting = true;
    if (m_navigationBar && m_navigationBar->saveButton())
        m_navigationBar->saveButton()->setEnabled(false);
    // A failure leaves the search as it was, its sort included.
    const std::optional<PropertySortingKey> sortBefore = search->sort();
    const std::optional<QList<ChartSelectionElement>> charts
        = SearchTableViewController::ChartsForOverwrite(*search, NavigationManager::sharedInstance().allCurrentCharts());
    QPointer<iPadContainerViewController> self(this);
    SearchTableViewController::OverwriteSearchModel(search, charts, [self, search, sortBefore](bool ok, const platform::Error& failure) {
        if (!self)
            return;
        self->m_overwriting = false;
        if (self->m_navigationBar && self->m_navigationBar->saveButton())
            self->m_navigationBar->saveButton()->setEnabled(true);
        if (!ok) {
            search->setSort(sortBefore);
            self->present(Constants::FailureAlert(failure), true);
            return;
        }
        SearchModelManager& manager = SearchModelManager::sharedManager();
        // A pending report is dropped only if it was waiting for this very search; one that
        // belongs to another search stays.
        if (manager.awaitsReport(*search))
            manager.savedSearchAwaitingReport.reset();
        platform::NotificationCenter::defaultCenter().post(
            Constants::NotificationKey::ResetPropertiesSelectionForLoadedSearchModel);
        search->setIsModified(false);
        // `dismissAfterSave` runs this callback before it hands the search to the manager, so the
        // unnamed flag and the clean state are already set when `updateCurrentSearch` is called.
        self->dismissAfterSave(search, false, [self, search](bool saved) {
            if (!saved)
                return;
            SearchModelManager& searches = SearchModelManager::sharedManager();
            if (searches.currentSearchIsUnnamed)
                searches.currentSearchIsUnnamed = false;
            searches.currentSearchState = SearchState::clean;
            // The bar stops showing the search as changed, and offers no SAVE of what is stored already.
            if (self && search->name())
                self->didChangeSearchNameTo(*search->name());
            if (self && self->m_navigationBar)
                self->m_navigationBar->hideSaveButtonUnlessSavable();
        });
    });
}

void iPadContainerViewController::dismissAfterSave(
    std::shared_ptr<SearchModel> search, bool, std::function<void(bool)> completion)
{
    // Reports true on each call: it is reached only after the store has succeeded, and what
    // follows has no failure to pass on.
    if (completion)
        completion(true);
    SearchModelManager::sharedManager().updateCurrentSearch(std::move(search));
    dismissWithoutSave();
}

void iPadContainerViewController::dismissWithoutSave()
{
    NavigationManager::sharedInstance().didDismissModal();
}

// Null when there is no inspector pane or when it shows some other screen. The two callers below
// then do nothing.
SearchTableViewController* iPadContainerViewController::inspectedSearchForm() const
{
    auto* screen = m_inspectorPane
        ? qobject_cast<MainSearchContainerViewController*>(m_inspectorPane->currentViewController())
        : nullptr;
    return screen ? screen->searchTableController() : nullptr;
}

void iPadContainerViewController::updateInterfaceForSaveSearchPrompt()
{
    if (SearchTableViewController* form = inspectedSearchForm())
        form->presentSavePrompt();
}

void iPadContainerViewController::requestNameForNewSavedSearch()
{
    if (SearchTableViewController* form = inspectedSearchForm())
        form->requestSaveCurrentSearchAsNewSearch();
}

// Returns whether the key was used. `showMenu` being true means the menu is not open, so Escape
// goes on to the inspected screen. With the menu open, the key closes it and counts as used.
bool iPadContainerViewController::performEscapeKeyCommand()
{
    if (showMenu)
        return closeInspectedScreenByEscape();
    if (!showMenuAnimating)
        showSearchMenu(false);
    return true;
}

bool iPadContainerViewController::closeInspectedScreenByEscape()
{
    // The inspector pane's screen is a child of the panes, not the screen on top, so the keyboard's rule for
    // the screen on top (Escape presses the left button of its bar, or Back) never reached it: ADD TAG stood
    // through Escape. The same rule, for the stack the inspector shows.
    auto* stack = qobject_cast<platform::NavigationController*>(inspectorViewController());
    platform::ViewController* top = stack ? stack->topViewController() : nullptr;
    // Escape is left alone while a modal is up, and when the inspected stack has no visible bar,
    // since there would be no button on screen for the key to stand for.
    if (!top || currentModalViewController() || stack->isNavigationBarHidden() || !stack->navigationBar()
        || !stack->navigationBar()->isVisible())
        return false;
    // A missing or disabled left item falls through to the Back button at the end. An enabled item
    // that wraps a disabled control does not: it returns false, and Back is not tried.
    if (platform::BarButtonItem* left = top->navigationItem()->leftBarButtonItem(); left && left->isEnabled()) {
        if (auto* control = qobject_cast<platform::Control*>(left->customView())) {
            if (!control->isEnabled())
                return false;
            // An item with a custom control is pressed through that control's own touch event;
            // other items are triggered directly.
            control->sendActions(platform::ControlEvent::touchUpInside);
            return true;
        }
        left->trigger();
        return true;
    }
    return stack->navigationBar()->pressBackButton();
}
