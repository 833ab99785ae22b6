#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <QStringList>

class Tag;

#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "platform/core/Error.h"
#include "Veltmoor/Search/SavedSearchBarManager.h"

#include <functional>
#include <memory>
#include <optional>

class Building;
class Conversation;
class InterfaceState;
class MapPropertyItem;
class MapPropertyList;
class MessageContext;
class Property;
class SearchModel;
class ShortContact;
class VeltmoorHUDViewController;
class iPadContainerViewController;

namespace platform {
class HttpRequestHandle;
class NavigationController;
class ViewController;
} // namespace platform
namespace platform::services {
struct ShareContent;
}
namespace platform::map {
struct CameraPosition;
struct Coordinate;
} // namespace platform::map

// The tablet shell's navigation coordinator. On the tablet no screen presents another by itself:
// it asks this manager, which keeps the navigation history (the current state, the home state and
// the back stack), records each transition and then has the shell lay out and fill its panes.
class NavigationManager : public QObject, public SavedSearchBarManager
{
    Q_OBJECT
public:
    // The shell's side: where inspector screens go and whether it reports being offline.
    class Container
    {
    public:
        virtual ~Container() = default;
        virtual bool isOffline() const = 0;
        virtual void showInInspector(platform::ViewController* viewController) = 0;
        // The inspector pane goes back to the screen it showed before the current one.
        virtual void dismissToPreviousInspectorView() { }
        virtual void hideModalOverlay() = 0;
        // Shows the screen as a modal pane in `frame`, taking it over; without modal panes it is deleted.
        virtual void presentModal(platform::ViewController* viewController, const QRectF& frame);
        // Moves and resizes the modal pane now shown.
        virtual void updateModalFrame(const QRectF& /*frame*/) { }
        // The saved-search bar shows the current search as changed (the save button follows).
        virtual void didModifySearch() { }
        virtual void didModifySearchCharts() { }
        // The shell's controller, when the shell is one.
        virtual iPadContainerViewController* containerViewController() { return nullptr; }
        // The failure alert on the shell; its buttons run the actions.
        virtual void presentFailureAlert(std::function<void()> /*retry*/, const std::optional<QString>& /*retryText*/,
            std::function<void()> /*cancel*/, const std::optional<QString>& /*cancelText*/,
            const std::optional<QString>& /*title*/, const std::optional<QString>& /*message*/)
        {
        }

        // ---- Used by the listing detail screen ----
        // The activity (share) sheet over the shell, without an arrow; by default the share service
        // at the shell's view.
        virtual void presentSharingActivity(const platform::services::ShareContent& content);
        // The shell's own view, where sheets over the whole shell are anchored.
        virtual QWidget* containerView() { return nullptr; }
        // The charts of the shell's market-report pane; none without one.
        virtual std::optional<QList<ChartSelectionElement>> currentCharts() const { return std::nullopt; }
        virtual void clearCharts() { }
        // The saved-search bar of the shell.
        virtual void didLoadSearchWithName(const QString& /*name*/, bool /*showSaveButton*/) { }
        virtual void searchInterfaceWillDisappear() { }
        virtual void didChangeSearchNameTo(const QString& /*name*/) { }

        // ---- Used by the tags screen ----
        // The tags screen in the shell's panes (the fill of a new tags state).
        virtual void updateInterfaceForTagSelection() { }
        // The title-and-description input as the shell's text-input modal; a shell without one drops it.
        virtual void presentTextInputModal(platform::ViewController* viewController);
        // The chart reorder screen over the whole shell, and its removal; a shell without it drops it.
        virtual void presentChartReorderInterface(platform::ViewController* viewController);
        virtual void dismissChartReorderInterface() { }

        // ---- The navigation history: the manager records a state, then the shell lays its panes out
        // for it (prepareForInterfaceState) and fills them (one of the fills) ----
        virtual void prepareForInterfaceState(InterfaceState& /*state*/) { }
        virtual void updateInterfaceForDefaultState(
            InterfaceState& /*state*/, bool /*didDefineSearch*/, bool /*shouldUpdateWithoutSearchModel*/)
        {
        }
        virtual void updateInterfaceForProperty(std::shared_ptr<Property> /*property*/) { }
        virtual void updateInterfaceForBuilding(std::shared_ptr<Building> /*building*/) { }
        virtual void updateInterfaceForAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& /*items*/) { }
        virtual void updateInterfaceForContacts() { }
        // The discussions list and, for a full-screen state, the thread beside it.
        virtual void updateInterfaceForDiscussions(const ShortContact* /*selectedContact*/,
            std::shared_ptr<MessageContext> /*context*/, const ShortContact* /*newMessageTo*/)
        {
        }
        virtual void updateInterfaceForCompare() { }
        virtual void updateInterfaceForMyListings() { }
        // The bar's title, which also becomes the current state's.
        virtual void updateInterfaceForNavigationTitle(const QString& /*title*/) { }
        // In the tags state: the tags list narrowed to the items under one marker.
        virtual void updateInterfaceForMultipleEntityAnnotationDetail(
            const QList<std::shared_ptr<MapPropertyItem>>& /*items*/)
        {
        }
        // In the tags state: the map shows where the tagged items are.
        virtual void updateInterfaceWithTaggedEntityLocations(std::shared_ptr<MapPropertyList> /*locations*/) { }
        // Back navigation: the panes show `state` again from what it kept.
        virtual void returnToState(InterfaceState& /*state*/) { }
        // The panes of the current state go back to their first screens.
        virtual void restoreCurrentState() { }

        // ---- Used by the contact list ----
        // The screen the inspector pane shows now; none by default.
        virtual platform::ViewController* inspectorViewController() const { return nullptr; }
        // The thread pane shows `conversation`, or no discussion.
        virtual void openDiscussion(std::shared_ptr<Conversation> /*conversation*/) { }
        // In the discussions pane already shown: `conversation` when given, else a new message to `contact`.
        virtual void createNewDiscussion(const ShortContact* /*contact*/, std::shared_ptr<MessageContext> /*context*/,
            std::shared_ptr<Conversation> /*conversation*/)
        {
        }

        // ---- The requests of the tablet's screens: the account panel, panes inside a state, bar buttons ----
        // The account panel in its own window over the shell, and closing it.
        virtual void updateInterfaceForUserModal() { }
        virtual void updateInterfaceToDismissUserModal() { }
        // A screen pushed onto the map pane; a shell without one deletes it.
        virtual void updateInterfaceForMapPaneNavigationTo(platform::ViewController* viewController);
        // Saving the current search: the form in saving mode (no name yet), or the save prompt (named).
        virtual void saveButtonTouched(QObject* /*sender*/) { }
        virtual void presentSavePromp() { }
        // The screen the left pane shows now; none by default.
        virtual platform::ViewController* leftPaneCurrentViewController() const { return nullptr; }
        // A sheet of the platform over the shell (the agents' e-mail, the tag editor). A shell that is
        // not a screen shows it as its modal pane.
        virtual void presentFormSheet(platform::NavigationController* navigationController);
    };

    // The kinds of state of the shell's navigation history. Only ever compared (and hashed) by case.
    enum class StateType {
        default_,
        propertyDetail,
        buildingDetail,
        annotationDetail,
        search,
        contacts,
        tags,
        discussions,
        compare,
        myListings
    };
    using StatePointer = std::shared_ptr<InterfaceState>;

    static NavigationManager& sharedInstance();

    // The shell registers itself when it is built and clears it when it goes.
    void setContainer(Container* container) { m_container = container; }
    Container* container() const { return m_container; }

    // ---- The navigation history ----
    // The state shown now (the last of the back stack), the home state and the back stack, oldest
    // first. The same object may be all three; a change through one is seen through the others.
    InterfaceState& currentState() const { return *m_currentState; }
    const StatePointer& currentStatePointer() const { return m_currentState; }
    const StatePointer& defaultState() const { return m_defaultState; }
    const QList<StatePointer>& previousStates() const { return m_previousStates; }
    // The load by identifier still pending (a listing or a building to open), or none.
    const std::shared_ptr<platform::HttpRequestHandle>& pendingLoad() const { return m_pendingLoad; }

    // Records `state` as current and on top of the back stack and has the shell lay it out; the
    // caller then has the shell fill the panes for it. A load still pending is dropped.
    void pushState(StatePointer state);
    // The bar shows `title`, which the current state keeps; nothing without a shell.
    void currentStateShouldUpdateNavigationBarWith(const QString& title);

    // ---- The bar's requests. Saving, a new discussion, the account panel, the search menu and the
    // saved-search bar's prompts act once the shell has them; until then they do nothing. ----
    void shouldRequestCreateDiscussion(QObject* sender = nullptr);
    void shouldPresentUserModal();

    // ---- The search form, the saved searches and saving; each needs the tablet container ----
    // The bar's Save button: an unnamed search goes straight to naming, a named one gets the save prompt.
    void shouldPresentSaveInterface(QObject* sender = nullptr);
    // Opens or closes the search menu; without a value it toggles it.
    void showSearchMenu(std::optional<bool> show = std::nullopt);
    // The saved-search bar closing with a prompt: the name of a new saved search, or the save prompt.
    void shouldRequestNameForNewSavedSearch();
    void shouldPresentSavePrompt();
    // The search form inside its container screen, reporting back to this manager, as the saved-search
    // bar opens it. Without a current search a default one is fetched first. The completion hears
    // whether it opened: false without a container, a screen or a search.
    void shouldPresentSearchModal(std::function<void(bool)> completion = {});
    // The same, the completion hearing also why it did not open: the default search's failure, or an empty
    // error when no answer lies behind it.
    void shouldPresentSearchModal(std::function<void(bool opened, const platform::Error& failure)> completion);

    // A new home state (titled "HOME", a new results list as its inspector screen) becomes the
    // current state, the home state and the whole back stack; the shell (when there) lays it out.
    void setupDefaultState();
    // Back one state (not at home, not with one state stacked).
    void shouldReturnToPreviousState();
    // The current state again from its first screens.
    void shouldRestoreCurrentState();
    // At sign-out: the shell, the back stack and the states (with the screens they hold) all go,
    // and a load still pending is dropped, so nothing of the previous user stays.
    void cleanup();

    // True when there is no shell or it reports being offline.
    bool isOffline() const;
    // Shows the screen in the inspector pane; without a shell the screen is deleted.
    void currentStateShouldUpdateInspectorViewWith(platform::ViewController* viewController);
    // The inspector pane goes back to its previous screen; nothing without a shell.
    void currentStateShouldDismissToPreviousInspectorView();
    // Hides the overlay that covers the shell while a modal is up.
    void didDismissModal();
    // Open a listing's or a building's detail in the shell; nothing without a shell.
    void willNavigateToProperty(std::shared_ptr<Property> property, bool singlePropertyView);
    void willNavigateToBuilding(int buildingID, bool singleBuildingView);
    // The building by its identifier text; a text that is not a whole number opens nothing.
    // With a unit, the building's listings show that unit's.
    void willNavigateToBuilding(const QString& buildingID, bool singleBuildingView, const QString& unit = {});
    // The modal pane now shown takes `newFrame` (following the keyboard); nothing without a shell.
    void shouldUpdateCurrentModalWith(const QRectF& newFrame);
    // The search by address, on its own navigation stack, as a modal pane.
    void shouldPresentAddressSearchModal();
    // The saved searches, on their own navigation stack, as a modal pane in the search frame and without a
    // delegate (the list makes a loaded search current through this manager). The completion hears
    // whether it was shown: false without a shell.
    void shouldPresentSavedSearchViewController(std::function<void(bool)> completion = {});

    // A search was defined (search form, saved search, pull to refresh): with a shell and a history
    // the completion gets true first, then the stack is cut back to its home state, whose map place
    // is forgotten, and the shell reloads the home panes; otherwise the completion gets false.
    void didDefineSearchModel(
        std::shared_ptr<SearchModel> search, bool isDirty, std::function<void(bool)> completion = {});
    // The current search changed (the save button follows); nothing without a shell.
    void didModifySearch() override;
    // The tablet container, or none.
    iPadContainerViewController* iPadContainer() const;
    // The e-mail to the agents of these listings as a sheet over the shell. The completion (when given) hears
    // true only when it was shown: false when the form cannot be made or without a shell.
    void shouldPresentContactListingAgentsViewController(
        const QStringList& listingIDs, std::function<void(bool)> completion = {});
    // The one-tag editor for `tag` as a sheet over the shell. `made` (when given) hears true only when the
    // sheet was shown: false when the editor cannot be made or without a shell.
    void shouldPresentEditTagViewController(const Tag& tag, std::function<void(const Tag&)> deleteTagClosure,
        std::function<void(const Tag&)> duplicateTagClosure, std::function<void()> willDismissVCClosure,
        std::function<void(bool)> made = {});
    // A new discussions state about `context` (a new message to `newMessageTo` when given); nothing
    // without a shell.
    void shouldPresentDiscussionsInterface(
        std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo = nullptr);
    // A new discussions state about the building, with no new message; nothing without a shell.
    void shouldPresentDiscussionsInterface(std::shared_ptr<Building> forBuilding);
    // The search form on a copy of the current search, in its own navigation stack as the modal of the
    // search frame; without a current search, the search form in its container screen once a default
    // search came (one that did not come is told on the shell's bar when no completion hears of it).
    // "SearchInterfaceWillOpen" goes out once the completion heard true.
    void shouldPresentSearchViewController(std::function<void(bool)> completion = {});
    // The charts of the market-report pane, and emptying them; none and nothing without a shell.
    std::optional<QList<ChartSelectionElement>> allCurrentCharts() const;
    void clearCharts();
    // The saved-search bar of the shell (nothing without one).
    void searchInterfaceWillDisappear() override;
    void didModifySearchCharts() override { didModifySearch(); }
    void didLoadSearchWithName(const QString& name, bool showSaveButton) override;
    void didChangeSearchNameTo(const QString& name) override;

    // For the results map. Each does nothing without a shell.
    // Writes into the state shown now.
    void updateCurrentState(const std::function<void(InterfaceState&)>& change);
    // Loads the listing and then opens it. Only the latest load counts: any newer navigation drops
    // a load still pending, so a late answer never lands on top of what the user moved to.
    void willNavigateToProperty(qint64 propertyID, bool singlePropertyView = false);
    void willRevealMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items,
        const platform::map::Coordinate& location, const platform::map::CameraPosition& camera);
    void willRevealTaggedMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items);
    // The failure `error` with "Retry" and "Cancel" under "Unable to load" unless other texts are given: the
    // service's own reason when it refused, else the caller's message, else "Please check your connection and
    // try again". A prompt that no request lies behind passes Constants::noAnswer().
    void shouldPresentFailureAlert(const platform::Error& error, std::function<void()> retry,
        const std::optional<QString>& retryText = std::nullopt, std::function<void()> cancel = {},
        const std::optional<QString>& cancelText = std::nullopt, const std::optional<QString>& title = std::nullopt,
        const std::optional<QString>& message = std::nullopt);

    // ---- Used by the listing detail screen; each does nothing without a shell ----
    // The navigation stack as a modal pane of the shell in `frame` (the shell takes it over; without
    // a shell it is deleted).
    void shouldPresentModalIn(
        platform::NavigationController* navigationController, std::optional<QRectF> frame = std::nullopt);
    // The activity sheet for the content over the shell.
    void shouldPresentSharingActivityController(const platform::services::ShareContent& content);
    // A new discussions state about the listing, with no contact chosen.
    void shouldPresentDiscussionsInterface(std::shared_ptr<Property> forProperty);
    // The building the screen has loaded already, as a new state.
    void willNavigateToBuilding(std::shared_ptr<Building> building, bool singleBuildingView, const QString& unit = {});

    // ---- Used by the tags screen; each does nothing without a shell ----
    void shouldPresentTagsInterfaceFromUserModal();
    // Pushes a tags state and has the shell fill it.
    void shouldPresentTagsInterface();
    // In the tags state only: loads where the tags' items are and shows them on the map.
    void shouldUpdateInterface(const QList<Tag>& withTags);
    // Takes the screen over; without a shell it is deleted.
    void shouldPresentTextInputModal(platform::ViewController* viewController);
    // The market report's reorder screen laid over the shell; it goes with the second call.
    void shouldPresentChartReorderInterface(platform::ViewController* viewController);
    void shouldDismissChartReorderInterface();
    void willNavigateToDefaultState();

    // ---- Used by the contact list; each does nothing without a shell ----
    // The list in the inspector pane (first screen of the stack shown there) reloads after a contact was added.
    void didUpdateContacts();
    // The shell bar's add-contact control: the list in the inspector pane opens its add form.
    void shouldPresentAddContactModal(QObject* sender = nullptr);
    // A new discussions state about `context`: the found discussion when one is given, otherwise a new message
    // to `newMessageTo`.
    void shouldPresentDiscussionsInterface(std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo,
        std::shared_ptr<Conversation> conversation);
    // A new discussions state with one person's discussions chosen (from the person's card); nothing without
    // a shell.
    void shouldPresentDiscussionsInterface(const ShortContact& withSelectedContact);
    // The inbox opened a discussion (none: no discussion): the bar takes its name ("DISCUSSION" without
    // one) and the shell's thread pane shows it; nothing without a shell.
    void shouldOpenDiscussion(std::shared_ptr<Conversation> forConversation);
    // The bar's title over a discussion's thread: whom it is with ("DISCUSSION" without a name or a discussion).
    static QString titleForDiscussion(const Conversation* conversation);
    // In the discussions pane already shown: the found discussion, or a new one with the contact.
    void shouldCreateNewDiscussion(const ShortContact* forSelectedContact, std::shared_ptr<MessageContext> inContext,
        std::shared_ptr<Conversation> conversation = nullptr);

    // ---- Modals and the progress card over the shell ----
    // The screen as a modal in the standard frame; the shell takes it over (without a shell it is deleted).
    void shouldPresentModal(platform::ViewController* viewController);
    // The progress card in the middle of the tablet's container, and its removal: the completion runs
    // once the card has faded out; without a container nothing is shown and the completion is not called.
    void presentHUD(VeltmoorHUDViewController* card);
    void dismissHUD(std::function<void()> completion);

    // ---- Typed states: each pushes one new state and has the shell fill it; nothing without a shell ----
    void shouldPresentContactsInterface();
    void shouldPresentCompareInterface();
    void shouldPresentMyListingsInterface();
    // The discussions of the user (reloaded from the server first), full screen.
    void shouldPresentDiscussionsInterface();
    // The discussions about `context` with one person's discussions chosen (the listing's or building's
    // contact).
    void shouldPresentDiscussionsInterface(std::shared_ptr<MessageContext> context, const ShortContact& withSelectedContact);

    // ---- The account panel's rows: the panel closes first, then the request runs ----
    void shouldPresentContactsInterfaceFromUserModal();
    void shouldPresentDiscussionsInterfaceFromUserModal();
    void shouldPresentCompareInterfaceFromUserModal();
    void shouldPresentMyListingsInterfaceFromUserModal();
    void currentStateShouldUpdateInspectorViewFromModalWith(platform::ViewController* viewController);
    // The profile editor in the inspector pane; when it cannot be made the panel stays open.
    void shouldPresentSettingsFromUserModal();
    void shouldDismissUserModal();

    // ---- Inside the current state ----
    // A screen pushed onto the map pane; the state is marked modified, so back first restores it.
    void currentStateShouldUpdateMapPaneWith(platform::ViewController* viewController);
    // The listing in the inspector pane is added to or taken off the comparison.
    void shouldToggleCurrentStateEntityToCompare(QObject* sender = nullptr);

private:
    NavigationManager();
    // Makes a state of `type` current and on top of the back stack and has the shell lay it out;
    // `context` goes into the state first. Nothing without a shell (false).
    bool pushTypedState(StateType type, std::shared_ptr<MessageContext> context = nullptr);
    // Pushes a state of `type` and, once it is in, has the shell lay its interface out with `update`.
    void presentTypedInterface(StateType type, void (Container::*update)());
    // Hands `viewController` to the shell with `show`, the current state then counting as modified; without a
    // shell the screen is dropped.
    void showInCurrentState(platform::ViewController* viewController, void (Container::*show)(platform::ViewController*));
    // Every navigation starts here: a load by identifier still pending is dropped.
    void beginNavigation();
    // The pending load, when its answer arrives, is still the latest navigation.
    std::function<bool()> pendingLoadGuard();

    Container* m_container = nullptr;
    StatePointer m_currentState;
    StatePointer m_defaultState;
    QList<StatePointer> m_previousStates;
    quint64 m_navigationSerial = 0;
    std::shared_ptr<platform::HttpRequestHandle> m_pendingLoad;
};

inline size_t qHash(NavigationManager::StateType type, size_t seed = 0)
{
    return qHash(int(type), seed);
}
