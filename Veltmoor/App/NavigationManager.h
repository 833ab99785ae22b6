#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <QStringList>

class Tag;

#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Search/SavedSearchBarManager.h"

#include <functional>
#include <memory>
#include <optional>

class Building;
class Conversation;
class InterfaceState;
class MapPropertyItem;
class MessageContext;
class Property;
class SearchModel;
class ShortContact;
class iPadContainerViewController;

namespace platform {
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

// The tablet shell's navigation coordinator: it shows screens in the shell's inspector pane
// and tracks whether the shell is there and online.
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
        // Opens the listing, or the building by its number, as a new state of the shell.
        virtual void navigateToProperty(std::shared_ptr<Property> /*property*/, bool /*singlePropertyView*/) { }
        virtual void navigateToBuilding(int /*buildingID*/, bool /*singleBuildingView*/) { }
        // Shows the screen as a modal pane in `frame`, taking it over; without modal panes it is deleted.
        virtual void presentModal(platform::ViewController* viewController, const QRectF& frame);
        // Moves and resizes the modal pane now shown.
        virtual void updateModalFrame(const QRectF& /*frame*/) { }
        // Runs a newly defined search for the default state, which then pushes its first page into
        // the results list; false when the shell has no navigation history to return to.
        virtual bool defineSearch(std::shared_ptr<SearchModel> /*search*/, bool /*isDirty*/) { return false; }
        // The save button follows the current search.
        virtual void searchDidChange() { }
        // The discussions pane for a listing or building (and a contact to write to).
        virtual void presentDiscussions(std::shared_ptr<MessageContext> /*context*/, const ShortContact* /*contact*/) { }
        // The shell's controller, when the shell is one.
        virtual iPadContainerViewController* containerViewController() { return nullptr; }
        // The state the shell shows now.
        virtual const InterfaceState* currentState() const { return nullptr; }
        // The same state, for the results map to write what it fitted.
        virtual InterfaceState* currentStateForUpdate() { return nullptr; }
        // Opens the listing numbered `propertyID`.
        virtual void navigateToPropertyWithID(qint64 /*propertyID*/, bool /*singlePropertyView*/) { }
        // The list of a tapped map spot's items, with the spot and the camera at the tap.
        virtual void revealMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& /*items*/,
            const platform::map::Coordinate& /*location*/, const platform::map::CameraPosition& /*camera*/)
        {
        }
        // The list of a tapped spot's tagged items.
        virtual void revealTaggedMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& /*items*/) { }
        // The failure alert on the shell; its buttons run the actions.
        virtual void presentFailureAlert(std::function<void()> /*retry*/, const std::optional<QString>& /*retryText*/,
            std::function<void()> /*cancel*/, const std::optional<QString>& /*cancelText*/,
            const std::optional<QString>& /*title*/, const std::optional<QString>& /*message*/)
        {
        }

        // ---- Used by the listing detail screen ----
        // Opens an already loaded building as a new state; by default by its number.
        virtual void navigateToLoadedBuilding(std::shared_ptr<Building> building, bool singleBuildingView);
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
        // The tags screen in the shell's panes.
        virtual void presentTagsInterface() { }
        // While the shell shows its tags state: the map shows where the items of these tags are.
        virtual void updateInterfaceWithTags(const QList<Tag>& /*tags*/) { }
        // The title-and-description input as the shell's text-input modal; a shell without one drops it.
        virtual void presentTextInputModal(platform::ViewController* viewController);
        // Back to the first state of the navigation history, when more than one is stacked.
        virtual void navigateToDefaultState() { }

        // ---- Used by the contact list ----
        // The screen the inspector pane shows now; none by default.
        virtual platform::ViewController* inspectorViewController() const { return nullptr; }
        // The discussions pane for the subject, opening `conversation` when one is given and otherwise a new
        // message to `contact`; by default the pane with a new message.
        virtual void presentDiscussionsOpening(std::shared_ptr<MessageContext> context, const ShortContact* contact,
            std::shared_ptr<Conversation> conversation);
        // In the discussions pane already shown: `conversation` when given, else a new message to `contact`.
        virtual void createNewDiscussion(const ShortContact* /*contact*/, std::shared_ptr<MessageContext> /*context*/,
            std::shared_ptr<Conversation> /*conversation*/)
        {
        }
    };

    // The kinds of state of the shell's navigation history.
    enum class StateType { default_, property, building, discussions, search, annotationDetail, contacts };

    static NavigationManager& sharedInstance();

    // The shell registers itself when it is built and clears it when it goes.
    void setContainer(Container* container) { m_container = container; }
    Container* container() const { return m_container; }
    // At sign-out: the shell goes with the main window, so the reference to it is dropped.
    void cleanup() { m_container = nullptr; }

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
    void willNavigateToBuilding(const QString& buildingID, bool singleBuildingView);
    // The modal pane now shown takes `newFrame` (following the keyboard); nothing without a shell.
    void shouldUpdateCurrentModalWith(const QRectF& newFrame);
    // The search by address, on its own navigation stack, as a modal pane.
    void shouldPresentAddressSearchModal();
    // The saved searches, on their own navigation stack, as a modal pane in the search frame and without a
    // delegate (the list makes a loaded search current through this manager). The completion hears
    // whether it was shown: false without a shell.
    void shouldPresentSavedSearchViewController(std::function<void(bool)> completion = {});

    // A search defined elsewhere (pull to refresh): with a shell that has a history, the completion
    // gets true at once and the shell re-runs the search for its default state; otherwise false.
    void didDefineSearchModel(
        std::shared_ptr<SearchModel> search, bool isDirty, std::function<void(bool)> completion = {});
    // The current search changed (the save button follows); nothing without a shell.
    void didModifySearch() override;
    // The state shown now: a default state without a shell.
    InterfaceState currentState() const;
    // The tablet container, or none.
    iPadContainerViewController* iPadContainer() const;
    // The form to the agents of these listings as a modal pane; while that form is not part of the
    // app, or without a shell, nothing opens and the completion (when given) gets false.
    void shouldPresentContactListingAgentsViewController(
        const QStringList& listingIDs, std::function<void(bool)> completion = {});
    // The one-tag editor for `tag` as a modal sheet over the tablet's container. `made` (when given) hears
    // whether the editor could be made; without a container nothing is presented.
    void shouldPresentEditTagViewController(const Tag& tag, std::function<void(const Tag&)> deleteTagClosure,
        std::function<void(const Tag&)> duplicateTagClosure, std::function<void()> willDismissVCClosure,
        std::function<void(bool)> made = {});
    // The discussions about `context` in the shell's discussions pane; nothing without a shell.
    void shouldPresentDiscussionsInterface(
        std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo = nullptr);
    // The discussions about the building, with no new message; nothing without a shell.
    void shouldPresentDiscussionsInterface(std::shared_ptr<Building> forBuilding);
    // The search form on a copy of the current search (a new default search when there is none), in its
    // own navigation stack as the modal of the search frame; "SearchInterfaceWillOpen" goes out first.
    // Nothing without a shell.
    void shouldPresentSearchViewController(std::function<void()> completion = {});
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
    void willNavigateToProperty(qint64 propertyID, bool singlePropertyView = false);
    void willRevealMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items,
        const platform::map::Coordinate& location, const platform::map::CameraPosition& camera);
    void willRevealTaggedMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items);
    // "Unable to load" / "Please check your connection and try again" with "Retry" and "Cancel" unless
    // other texts are given.
    void shouldPresentFailureAlert(std::function<void()> retry, const std::optional<QString>& retryText = std::nullopt,
        std::function<void()> cancel = {}, const std::optional<QString>& cancelText = std::nullopt,
        const std::optional<QString>& title = std::nullopt, const std::optional<QString>& message = std::nullopt);

    // ---- Used by the listing detail screen; each does nothing without a shell ----
    // The navigation stack as a modal pane of the shell in `frame` (the shell takes it over; without
    // a shell it is deleted).
    void shouldPresentModalIn(platform::NavigationController* navigationController, const QRectF& frame);
    // The activity sheet for the content over the shell.
    void shouldPresentSharingActivityController(const platform::services::ShareContent& content);
    // The discussions about the listing, with no contact chosen.
    void shouldPresentDiscussionsInterface(std::shared_ptr<Property> forProperty);
    // The building the screen has loaded already, as a new state.
    void willNavigateToBuilding(std::shared_ptr<Building> building, bool singleBuildingView);

    // ---- Used by the tags screen; each does nothing without a shell ----
    void shouldPresentTagsInterfaceFromUserModal();
    void shouldUpdateInterface(const QList<Tag>& withTags);
    // Takes the screen over; without a shell it is deleted.
    void shouldPresentTextInputModal(platform::ViewController* viewController);
    void willNavigateToDefaultState();

    // ---- Used by the contact list; each does nothing without a shell ----
    // The list in the inspector pane (first screen of the stack shown there) reloads after a contact was added.
    void didUpdateContacts();
    // The shell bar's add-contact control: the list in the inspector pane opens its add form.
    void shouldPresentAddContactModal(QObject* sender = nullptr);
    // The discussions pane about `context`: the found discussion when one is given, otherwise a new message to
    // `newMessageTo`.
    void shouldPresentDiscussionsInterface(std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo,
        std::shared_ptr<Conversation> conversation);
    // The discussions with one person (from the person's card); nothing without a shell. Until the shell has a
    // pane of one person's discussions, it opens its discussions pane on that person.
    void shouldPresentDiscussionsInterface(const ShortContact& withSelectedContact);
    // In the discussions pane already shown: the found discussion, or a new one with the contact.
    void shouldCreateNewDiscussion(const ShortContact* forSelectedContact, std::shared_ptr<MessageContext> inContext,
        std::shared_ptr<Conversation> conversation = nullptr);

private:
    NavigationManager() = default;
    Container* m_container = nullptr;
};
