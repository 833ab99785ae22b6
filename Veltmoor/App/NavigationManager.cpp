/*
 * Keeps the tablet's navigation history as a stack of shared states and tells the shell,
 * `m_container`, what to show. A move first calls beginNavigation(), which voids a detail load
 * still under way, then changes the stack and the current state, and then has the shell prepare
 * its panes and fill them. Opening a record by its number loads it first and hands it to the
 * overload that takes the record, unless another move came in between. Without a shell, requests
 * to show something are dropped, and screens passed in for showing are released.
 */
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"

#include "Veltmoor/App/DismissableNavigationController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"

#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "platform/core/NotificationCenter.h"

#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "platform/services/Share.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/ImageLoader.h"

NavigationManager& NavigationManager::sharedInstance()
{
    // Allocated once and not destroyed at program exit, so request callbacks that captured `this`
    // still find the manager.
    static NavigationManager* instance = new NavigationManager;
    return *instance;
}

// The current state is also the first entry of the stack, as it is after setupDefaultState(). It
// is never left null, because other methods read its type without a check.
NavigationManager::NavigationManager()
    : m_currentState(std::make_shared<InterfaceState>())
    , m_defaultState(std::make_shared<InterfaceState>())
    , m_previousStates { m_currentState }
{
}

// ---- The navigation history ----

void NavigationManager::beginNavigation()
{
    // Raising the serial makes every guard handed out earlier answer false, so an answer that
    // slips past the cancel below is still ignored.
    ++m_navigationSerial;
    if (m_pendingLoad)
        m_pendingLoad->cancelWithoutCompletion();
    m_pendingLoad.reset();
}

std::function<bool()> NavigationManager::pendingLoadGuard()
{
    // The serial is raised before it is captured, so the guard is good for this load alone. If the
    // serial goes from 4 to 5, the guard holds 5 and turns false once the next move makes it 6.
    beginNavigation();
    return [this, serial = m_navigationSerial] { return serial == m_navigationSerial; };
}

void NavigationManager::pushState(StatePointer state)
{
    // Nothing is recorded without a shell, so the history doesn't grow with states that were never
    // shown.
    if (!m_container || !state)
        return;
    beginNavigation();
    // The current state becomes the new top of the stack before the shell is told, so a shell that
    // asks the manager during the call sees the new state.
    m_currentState = std::move(state);
    m_previousStates.append(m_currentState);
    m_container->prepareForInterfaceState(*m_currentState);
}

// Starts the history afresh with a new home state. It also works without a shell: the state is
// then ready, and just the preparing of the panes is left out.
void NavigationManager::setupDefaultState()
{
    beginNavigation();
    auto home = std::make_shared<InterfaceState>(StateType::default_);
    home->inspectorView = Storyboard::Instantiate::PropertiesTableVC();
    home->title = QStringLiteral("HOME");
    // Stack, current state and default state share one object here, so what the results list
    // changes in the home state is still there on the way back.
    m_previousStates = { home };
    m_currentState = home;
    m_defaultState = home;
    if (m_container)
        m_container->prepareForInterfaceState(*m_currentState);
}

void NavigationManager::willNavigateToDefaultState()
{
    // One entry means that home is already showing and there is nothing to go back from.
    if (!m_container || m_previousStates.size() <= 1)
        return;
    beginNavigation();
    // The first entry is home. From home, A, B the stack shrinks to home alone, and A and B go
    // with the screens they keep once nothing else holds them.
    m_currentState = m_previousStates.first();
    m_previousStates = { m_currentState };
    m_container->prepareForInterfaceState(*m_currentState);
    m_container->updateInterfaceForDefaultState(*m_currentState, false, false);
}

void NavigationManager::shouldReturnToPreviousState()
{
    // Home has no previous state, and the last entry is never removed, so last() below always
    // finds one.
    if (m_currentState->type == StateType::default_ || m_previousStates.size() <= 1)
        return;
    beginNavigation();
    m_previousStates.removeLast();
    // Without a shell the stack still loses its top; the current state stays until a shell shows one.
    if (!m_container)
        return;
    // From home, A, B the top B was dropped, so A becomes current. The shell prepares for A before
    // it returns to it.
    m_currentState = m_previousStates.last();
    m_container->prepareForInterfaceState(*m_currentState);
    m_container->returnToState(*m_currentState);
}

void NavigationManager::shouldRestoreCurrentState()
{
    if (!m_container)
        return;
    beginNavigation();
    // The stack stays as it is: this undoes a change within the current state. With the mark
    // cleared, the next back step can leave the state instead of restoring it again.
    m_currentState->modified = false;
    m_container->prepareForInterfaceState(*m_currentState);
    m_container->restoreCurrentState();
}

void NavigationManager::cleanup()
{
    beginNavigation();
    // From here on, calls meant for the shell do nothing until a new one is set, and isOffline()
    // answers true.
    m_container = nullptr;
    // The states hold the previous user's screens; dropping every reference lets them go.
    m_previousStates.clear();
    // Fresh empty states instead of null ones, because the current state is read without a check
    // elsewhere.
    m_currentState = std::make_shared<InterfaceState>();
    m_defaultState = std::make_shared<InterfaceState>();
}

bool NavigationManager::isOffline() const
{
    // Having no shell counts as being offline.
    return !m_container || m_container->isOffline();
}

void NavigationManager::Container::presentTextInputModal(platform::ViewController* viewController)
{
    // A shell without a place for this screen inherits this version. The screen was handed over
    // for good, so it has to be released here, and deleting it later lets the caller finish with
    // it first.
    if (viewController)
        viewController->deleteLater();
}

void NavigationManager::shouldUpdateInterface(const QList<Tag>& withTags)
{
    // The chosen tags matter to the tags screen alone; in other states the map keeps what it
    // shows.
    if (m_currentState->type != StateType::tags)
        return;
    // No tag chosen is no item to place: the map drops the pins of the tags taken off. The service is
    // not asked, since a request without tags names every tagged item of the user.
    if (withTags.isEmpty()) {
        auto none = std::make_shared<MapPropertyList>(0);
        none->coupleLocationItems();
        // The state is changed even without a shell, so it describes an empty map whenever it is
        // shown.
        m_currentState->mapEntityList = none;
        m_currentState->multipleEntityMode = true;
        if (m_container)
            m_container->updateInterfaceWithTaggedEntityLocations(none);
        return;
    }
    QList<std::shared_ptr<Tag>> tags;
    for (const Tag& tag : withTags)
        tags.append(std::make_shared<Tag>(tag));
    APIClient::sharedClient().getEntityLocationsFor(
        tags, [this](const APIResponse<std::shared_ptr<MapPropertyList>>& response) {
            const std::shared_ptr<MapPropertyList>* list = response.valueIfSuccess();
            // A failed request, an empty answer or a shell that has gone leaves the state and the
            // map as they were.
            if (!list || !*list || !m_container)
                return;
            (*list)->coupleLocationItems();
            // The state current when the answer arrives is the one that shows the locations.
            m_currentState->mapEntityList = *list;
            m_currentState->multipleEntityMode = true;
            m_container->updateInterfaceWithTaggedEntityLocations(*list);
        });
}

void NavigationManager::Container::presentChartReorderInterface(platform::ViewController* viewController)
{
    if (viewController)
        viewController->deleteLater();
}

void NavigationManager::shouldPresentChartReorderInterface(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    // The caller gives the screen away in both cases: the shell takes it, or it is deleted here.
    if (m_container)
        m_container->presentChartReorderInterface(viewController);
    else
        viewController->deleteLater();
}

void NavigationManager::shouldDismissChartReorderInterface()
{
    if (m_container)
        m_container->dismissChartReorderInterface();
}

void NavigationManager::shouldPresentTextInputModal(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    if (m_container)
        m_container->presentTextInputModal(viewController);
    else
        viewController->deleteLater();
}


void NavigationManager::didDismissModal()
{
    // A modal's closing path ends here, whether it was closed by its own control or by a tap on
    // the backdrop.
    if (m_container)
        m_container->hideModalOverlay();
}

void NavigationManager::willNavigateToProperty(std::shared_ptr<Property> property, bool singlePropertyView)
{
    if (!m_container || !property)
        return;
    beginNavigation();
    // A listing without a location of its own takes that of its marker on the map.
    if (m_currentState->mapEntityList)
        property->updateLocation(m_currentState->mapEntityList->locationItems);
    else
        property->updateLocation(std::nullopt);
    // Built after the location was updated, because the state's constructor copies the listing's
    // location into its map position.
    auto state = std::make_shared<InterfaceState>(Entity(property), singlePropertyView);
    // A listing opened from the tags screen is shown on the map alone, not among the search results.
    if (m_currentState->type == StateType::tags)
        state->singleEntityView = true;
    // The check for the tags screen has to come before this, since pushing replaces the current
    // state. The shell fills its panes after it, when the new state is already current.
    pushState(std::move(state));
    m_container->updateInterfaceForProperty(std::move(property));
}

void NavigationManager::willNavigateToBuilding(int buildingID, bool singleBuildingView)
{
    const std::function<bool()> isLatest = pendingLoadGuard();
    // Kept so that the next move can cancel it. Until the answer comes the current state and the
    // panes stay as they are.
    m_pendingLoad = APIClient::sharedClient().buildingDetails(
        qint64(buildingID), [this, isLatest, singleBuildingView](const APIResponse<std::shared_ptr<Building>>& response) {
            if (!isLatest())
                return;
            // Let go before navigating: the overload below calls beginNavigation(), which would
            // otherwise cancel the very request that is being answered.
            m_pendingLoad.reset();
            if (const std::shared_ptr<Building>* building = response.valueIfSuccess())
                willNavigateToBuilding(*building, singleBuildingView);
        });
}

void NavigationManager::Container::presentModal(platform::ViewController* viewController, const QRectF&)
{
    // Like the other default versions, this releases a screen that the shell has no way to show.
    if (viewController)
        viewController->deleteLater();
}

void NavigationManager::willNavigateToBuilding(const QString& buildingID, bool singleBuildingView, const QString& unit)
{
    // Whatever the text, the service says whether it names a building; one it does not leaves all as it was.
    const std::function<bool()> isLatest = pendingLoadGuard();
    m_pendingLoad = APIClient::sharedClient().buildingDetails(buildingID, false,
        [this, isLatest, singleBuildingView, unit](const APIResponse<std::shared_ptr<Building>>& response) {
            if (!isLatest())
                return;
            // The finished request is dropped first, as for a numbered building. The unit travels
            // with the callback and ends up as the new state's filter.
            m_pendingLoad.reset();
            if (const std::shared_ptr<Building>* building = response.valueIfSuccess())
                willNavigateToBuilding(*building, singleBuildingView, unit);
        });
}

void NavigationManager::shouldUpdateCurrentModalWith(const QRectF& newFrame)
{
    if (m_container)
        m_container->updateModalFrame(newFrame);
}

void NavigationManager::shouldPresentSavedSearchViewController(std::function<void(bool)> completion)
{
    platform::NavigationController* navigation = Storyboard::Instantiate::SavedSearchesNavigationController();
    // The root screen is checked as well, so that a navigation controller without the saved-search
    // list counts as a failure and the completion hears false.
    const bool isList = navigation && !navigation->viewControllers().isEmpty()
        && dynamic_cast<SavedSearchesTableViewController*>(navigation->viewControllers().first());
    if (!isList || !m_container) {
        delete navigation;
        if (completion)
            completion(false);
        return;
    }
    // The caller hears that the list opens before it is presented, so its own changes to the
    // interface come first.
    if (completion)
        completion(true);
    m_container->presentModal(navigation, UIConstants::iPad::Modal::Search::Frame.value());
}

void NavigationManager::didDefineSearchModel(
    std::shared_ptr<SearchModel>, bool isDirty, std::function<void(bool)> completion)
{
    // Refused before anything changes: without a shell or a home state there is nowhere to show
    // the results.
    if (!m_container || m_previousStates.isEmpty()) {
        if (completion)
            completion(false);
        return;
    }
    if (completion)
        completion(true);
    // The completion may have signed out or moved on; go on only with what is there now.
    if (!m_container || m_previousStates.isEmpty())
        return;
    beginNavigation();
    // An applied search belongs to the home screen, so the history shrinks to its first entry,
    // whatever was open on top.
    m_currentState = m_previousStates.first();
    m_previousStates = { m_currentState };
    platform::ImageLoader::shared().clearMemory();
    SearchModelManager& searches = SearchModelManager::sharedManager();
    // The two flags are set as a pair with opposite values, before the shell updates: a changed
    // search asks for a refresh of the market reports, an unchanged one for a load.
    if (isDirty) {
        searches.shouldRefreshMarketReports = true;
        searches.shouldLoadMarketReports = false;
    } else {
        searches.shouldLoadMarketReports = true;
        searches.shouldRefreshMarketReports = false;
    }
    // The map area and position of the earlier search are dropped before the shell reads the
    // state, so it doesn't return to them.
    m_currentState->mapFrame.reset();
    m_currentState->mapLocation.reset();
    m_container->prepareForInterfaceState(*m_currentState);
    m_container->updateInterfaceForDefaultState(*m_currentState, true, false);
}

void NavigationManager::didModifySearch()
{
    if (m_container)
        m_container->didModifySearch();
}


iPadContainerViewController* NavigationManager::iPadContainer() const
{
    // The result can be null, so callers test it before use.
    return m_container ? m_container->containerViewController() : nullptr;
}

void NavigationManager::shouldPresentSearchViewController(std::function<void(bool)> completion)
{
    const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch();
    if (!current) {
        // Without a search the form opens in its container screen, as the saved-search bar opens it. A
        // default search that did not come is said as the bar says it, unless the caller hears of it.
        SearchModelManager::sharedManager().generateNewDefaultSearch(
            [completion](std::shared_ptr<SearchModel> search, const platform::Error& failure) {
                // The answer may come much later, so the manager's shell is looked up then and not
                // captured now.
                NavigationManager& navigation = NavigationManager::sharedInstance();
                if (search) {
                    // The completion goes along and is called there, so it isn't called here as
                    // well.
                    navigation.shouldPresentSearchModal(completion);
                } else if (completion) {
                    completion(false);
                } else if (iPadContainerViewController* container = navigation.iPadContainer()) {
                    if (iPadNavigationBar* bar = container->navigationBar())
                        bar->savedSearchBarOpenDidFail(failure);
                }
            });
        return;
    }
    platform::NavigationController* navigation = Storyboard::Instantiate::SearchNavigationController();
    // Looks for the form inside the navigation controller, and the check below covers both a
    // missing controller and one without a form.
    SearchTableViewController* form = SearchTableViewController::formIn(navigation);
    if (!form || !m_container) {
        delete navigation;
        if (completion)
            completion(false);
        return;
    }
    if (completion)
        completion(true);
    // Listeners hear of the search before its modal appears, and just when it will really open,
    // since the failures have returned by now.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::SearchInterfaceWillOpen);
    form->setSavedSearchBarManager(this);
    // The form edits a copy: the current search changes only once the form's search has been applied.
    form->setModel(current->copy());
    // This looks at the shell again, so if the completion removed it, the navigation controller is
    // released instead of presented.
    shouldPresentModalIn(navigation, UIConstants::iPad::Modal::Search::Frame.value());
    if (iPadContainerViewController* container = iPadContainer())
        container->updateInterfaceForSearch();
}

std::optional<QList<ChartSelectionElement>> NavigationManager::allCurrentCharts() const
{
    // No value means there was no shell to ask, which differs from an empty list of charts.
    return m_container ? m_container->currentCharts() : std::nullopt;
}

void NavigationManager::clearCharts()
{
    if (m_container)
        m_container->clearCharts();
}

void NavigationManager::searchInterfaceWillDisappear()
{
    if (m_container)
        m_container->searchInterfaceWillDisappear();
}

void NavigationManager::didLoadSearchWithName(const QString& name, bool showSaveButton)
{
    if (m_container)
        m_container->didLoadSearchWithName(name, showSaveButton);
}

void NavigationManager::didChangeSearchNameTo(const QString& name)
{
    if (m_container)
        m_container->didChangeSearchNameTo(name);
}

void NavigationManager::updateCurrentState(const std::function<void(InterfaceState&)>& change)
{
    // The change runs at once on the shared state, so the back stack and the home state see it too
    // when they hold the same object. Without a shell it isn't run.
    if (m_container)
        change(*m_currentState);
}

void NavigationManager::willNavigateToProperty(qint64 propertyID, bool singlePropertyView)
{
    const std::function<bool()> isLatest = pendingLoadGuard();
    m_pendingLoad = APIClient::sharedClient().propertyDetails(QString::number(propertyID),
        [this, isLatest, singlePropertyView](const APIResponse<std::shared_ptr<Property>>& response) {
            // A listing that arrives after another move is ignored, so it can't replace what the
            // user opened since.
            if (!isLatest())
                return;
            m_pendingLoad.reset();
            if (const std::shared_ptr<Property>* property = response.valueIfSuccess())
                willNavigateToProperty(*property, singlePropertyView);
        });
}

void NavigationManager::willRevealMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items,
    const platform::map::Coordinate& location, const platform::map::CameraPosition& camera)
{
    if (!m_container)
        return;
    beginNavigation();
    // The camera is stored with the new state, so that coming back to this marker's list can show
    // the map as it was.
    pushState(std::make_shared<InterfaceState>(items, location, camera));
    // After the push this is the marker's state and not the one left behind, so the map goes on
    // showing the search results.
    m_currentState->multipleEntityMode = false;
    m_container->updateInterfaceForAnnotationDetail(items);
}

void NavigationManager::willRevealTaggedMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items)
{
    // The tags state is now narrowed: the next back tap restores its full list instead of leaving it.
    m_currentState->multipleEntityMode = true;
    m_currentState->modified = true;
    if (m_container)
        m_container->updateInterfaceForMultipleEntityAnnotationDetail(items);
}

// ---- Used by the listing detail screen ----


void NavigationManager::Container::presentSharingActivity(const platform::services::ShareContent& content)
{
    // The sharing interface gets the shell's own view to work from.
    platform::services::Share::shared().share(content, containerView());
}

void NavigationManager::shouldPresentModalIn(
    platform::NavigationController* navigationController, std::optional<QRectF> frame)
{
    if (!navigationController)
        return;
    // The controller is handed over with the call, so without a shell it has to be released here.
    if (!m_container) {
        navigationController->deleteLater();
        return;
    }
    // No frame: the shell's standard one.
    m_container->presentModal(navigationController, frame.value_or(QRectF()));
}

void NavigationManager::shouldPresentSharingActivityController(const platform::services::ShareContent& content)
{
    if (m_container)
        m_container->presentSharingActivity(content);
}

void NavigationManager::willNavigateToBuilding(
    std::shared_ptr<Building> building, bool singleBuildingView, const QString& unit)
{
    if (!m_container || !building)
        return;
    beginNavigation();
    auto state = std::make_shared<InterfaceState>(Entity(building), singleBuildingView);
    // Set before the push, because the shell prepares its panes from the state during it and would
    // miss a filter added later.
    state->unitFilter = unit;
    if (m_currentState->type == StateType::tags)
        state->singleEntityView = true;
    pushState(std::move(state));
    // The state's entity holds its own reference to the building, so this one can be moved on.
    m_container->updateInterfaceForBuilding(std::move(building));
}

void NavigationManager::showSearchMenu(std::optional<bool> show)
{
    // Without an argument the container's own `showMenu` value is passed back to it.
    if (iPadContainerViewController* container = iPadContainer())
        container->showSearchMenu(show.value_or(container->showMenu));
}

void NavigationManager::shouldRequestNameForNewSavedSearch()
{
    if (iPadContainerViewController* container = iPadContainer())
        container->requestNameForNewSavedSearch();
}

void NavigationManager::shouldPresentSavePrompt()
{
    if (iPadContainerViewController* container = iPadContainer())
        container->updateInterfaceForSaveSearchPrompt();
}

void NavigationManager::shouldPresentSearchModal(std::function<void(bool)> completion)
{
    std::function<void(bool, const platform::Error&)> heard;
    // An empty completion stays empty, because the longer form tests it before calling. Wrapping
    // it regardless would make that test pass and then call an empty function.
    if (completion)
        heard = [completion](bool opened, const platform::Error&) { completion(opened); };
    shouldPresentSearchModal(std::move(heard));
}

void NavigationManager::shouldPresentSearchModal(
    std::function<void(bool opened, const platform::Error& failure)> completion)
{
    SearchModelManager& searches = SearchModelManager::sharedManager();
    if (!searches.currentSearch()) {
        // Asked again from the start once a default search came: the container and the screen may
        // have changed meanwhile.
        searches.generateNewDefaultSearch(
            [completion](std::shared_ptr<SearchModel> search, const platform::Error& failure) {
                if (search)
                    NavigationManager::sharedInstance().shouldPresentSearchModal(completion);
                else if (completion)
                    completion(false, failure);
            });
        return;
    }
    MainSearchContainerViewController* screen = Storyboard::Instantiate::SearchContainerVC();
    if (!screen || !m_container) {
        delete screen;
        // No request failed in this case, so the error passed on is a blank one.
        if (completion)
            completion(false, platform::Error());
        return;
    }
    if (completion)
        completion(true, platform::Error());
    // Given before the screen is shown, so that its form has a manager to report to from the
    // start.
    screen->setSavedSearchBarManager(this);
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::SearchInterfaceWillOpen);
    // The screen is put in a navigation controller because its title and its two buttons are set
    // up just when it has one.
    shouldPresentModalIn(new platform::NavigationController(screen), UIConstants::iPad::Modal::Search::Frame.value());
    if (iPadContainerViewController* container = iPadContainer())
        container->updateInterfaceForSearch();
}
