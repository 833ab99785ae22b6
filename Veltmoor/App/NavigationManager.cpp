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
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

NavigationManager& NavigationManager::sharedInstance()
{
    static NavigationManager* instance = new NavigationManager;
    return *instance;
}

bool NavigationManager::isOffline() const
{
    return !m_container || m_container->isOffline();
}

void NavigationManager::currentStateShouldUpdateInspectorViewWith(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    if (!m_container) {
        viewController->deleteLater();
        return;
    }
    m_container->showInInspector(viewController);
}

void NavigationManager::currentStateShouldDismissToPreviousInspectorView()
{
    if (m_container)
        m_container->dismissToPreviousInspectorView();
}

void NavigationManager::Container::presentTextInputModal(platform::ViewController* viewController)
{
    if (viewController)
        viewController->deleteLater();
}

void NavigationManager::shouldPresentTagsInterfaceFromUserModal()
{
    if (m_container)
        m_container->presentTagsInterface();
}

void NavigationManager::shouldUpdateInterface(const QList<Tag>& withTags)
{
    if (m_container)
        m_container->updateInterfaceWithTags(withTags);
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

void NavigationManager::willNavigateToDefaultState()
{
    if (m_container)
        m_container->navigateToDefaultState();
}

void NavigationManager::didDismissModal()
{
    if (m_container)
        m_container->hideModalOverlay();
}

void NavigationManager::willNavigateToProperty(std::shared_ptr<Property> property, bool singlePropertyView)
{
    if (m_container && property)
        m_container->navigateToProperty(std::move(property), singlePropertyView);
}

void NavigationManager::willNavigateToBuilding(int buildingID, bool singleBuildingView)
{
    if (m_container)
        m_container->navigateToBuilding(buildingID, singleBuildingView);
}

void NavigationManager::Container::presentModal(platform::ViewController* viewController, const QRectF&)
{
    if (viewController)
        viewController->deleteLater();
}

void NavigationManager::willNavigateToBuilding(const QString& buildingID, bool singleBuildingView)
{
    bool ok = false;
    const int id = buildingID.toInt(&ok);
    if (ok)
        willNavigateToBuilding(id, singleBuildingView);
}

void NavigationManager::shouldUpdateCurrentModalWith(const QRectF& newFrame)
{
    if (m_container)
        m_container->updateModalFrame(newFrame);
}

void NavigationManager::shouldPresentAddressSearchModal()
{
    auto* navigation = new platform::NavigationController(new AddressSearchViewController);
    if (!m_container) {
        navigation->deleteLater();
        return;
    }
    m_container->presentModal(navigation, UIConstants::iPad::Modal::AddressSearch::Frame.value());
}

void NavigationManager::shouldPresentSavedSearchViewController(std::function<void(bool)> completion)
{
    platform::NavigationController* navigation = Storyboard::Instantiate::SavedSearchesNavigationController();
    const bool isList = navigation && !navigation->viewControllers().isEmpty()
        && dynamic_cast<SavedSearchesTableViewController*>(navigation->viewControllers().first());
    if (!isList || !m_container) {
        delete navigation;
        if (completion)
            completion(false);
        return;
    }
    if (completion)
        completion(true);
    m_container->presentModal(navigation, UIConstants::iPad::Modal::Search::Frame.value());
}

void NavigationManager::didDefineSearchModel(
    std::shared_ptr<SearchModel> search, bool isDirty, std::function<void(bool)> completion)
{
    const bool defined = m_container && m_container->defineSearch(std::move(search), isDirty);
    if (completion)
        completion(defined);
}

void NavigationManager::didModifySearch()
{
    if (m_container)
        m_container->searchDidChange();
}

InterfaceState NavigationManager::currentState() const
{
    const InterfaceState* state = m_container ? m_container->currentState() : nullptr;
    return state ? *state : InterfaceState();
}

iPadContainerViewController* NavigationManager::iPadContainer() const
{
    return m_container ? m_container->containerViewController() : nullptr;
}

void NavigationManager::shouldPresentContactListingAgentsViewController(
    const QStringList& listingIDs, std::function<void(bool)> completion)
{
    auto* form = dynamic_cast<ContactListingAgentsViewController*>(
        StoryboardNames::viewController(StoryboardName::contacts, platform::typeName<ContactListingAgentsViewController>()));
    if (!form || !m_container) {
        delete form;
        if (completion)
            completion(false);
        return;
    }
    form->listingIDs = listingIDs;
    m_container->presentModal(new platform::NavigationController(form), QRectF());
    if (completion)
        completion(true);
}

void NavigationManager::shouldPresentEditTagViewController(const Tag& tag,
    std::function<void(const Tag&)> deleteTagClosure, std::function<void(const Tag&)> duplicateTagClosure,
    std::function<void()> willDismissVCClosure, std::function<void(bool)> made)
{
    auto* editor = dynamic_cast<EditTagTableViewController*>(
        StoryboardNames::viewController(StoryboardName::tags, platform::typeName<EditTagTableViewController>()));
    if (!editor) {
        if (made)
            made(false);
        return;
    }
    if (made)
        made(true);
    editor->tag = tag;
    editor->deleteTagClosure = std::move(deleteTagClosure);
    editor->duplicateTagClosure = std::move(duplicateTagClosure);
    editor->willDismissVCClosure = std::move(willDismissVCClosure);
    if (!m_container) {
        delete editor;
        return;
    }
    m_container->presentModal(new DismissableNavigationController(editor), QRectF());
}

void NavigationManager::shouldPresentDiscussionsInterface(
    std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo)
{
    if (m_container)
        m_container->presentDiscussions(std::move(context), newMessageTo);
}

void NavigationManager::shouldPresentDiscussionsInterface(std::shared_ptr<Building> forBuilding)
{
    if (m_container && forBuilding)
        m_container->presentDiscussions(std::move(forBuilding), nullptr);
}

void NavigationManager::shouldPresentSearchViewController(std::function<void()> completion)
{
    if (!m_container)
        return;
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::SearchInterfaceWillOpen);
    platform::NavigationController* navigation = Storyboard::Instantiate::SearchNavigationController();
    SearchTableViewController* form = SearchTableViewController::formIn(navigation);
    if (!form) {
        delete navigation;
        return;
    }
    form->setSavedSearchBarManager(this);
    // The form edits a copy: the current search changes only once the form's search has been applied.
    if (const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch())
        form->setModel(current->copy());
    m_container->presentModal(navigation, UIConstants::iPad::Modal::Search::Frame.value());
    if (completion)
        completion();
}

std::optional<QList<ChartSelectionElement>> NavigationManager::allCurrentCharts() const
{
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
    if (InterfaceState* state = m_container ? m_container->currentStateForUpdate() : nullptr)
        change(*state);
}

void NavigationManager::willNavigateToProperty(qint64 propertyID, bool singlePropertyView)
{
    if (m_container)
        m_container->navigateToPropertyWithID(propertyID, singlePropertyView);
}

void NavigationManager::willRevealMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items,
    const platform::map::Coordinate& location, const platform::map::CameraPosition& camera)
{
    if (m_container)
        m_container->revealMapAnnotationDetail(items, location, camera);
}

void NavigationManager::willRevealTaggedMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items)
{
    if (m_container)
        m_container->revealTaggedMapAnnotationDetail(items);
}

void NavigationManager::shouldPresentFailureAlert(std::function<void()> retry, const std::optional<QString>& retryText,
    std::function<void()> cancel, const std::optional<QString>& cancelText, const std::optional<QString>& title,
    const std::optional<QString>& message)
{
    if (m_container)
        m_container->presentFailureAlert(std::move(retry), retryText, std::move(cancel), cancelText,
            title.value_or(QStringLiteral("Unable to load")),
            message.value_or(QStringLiteral("Please check your connection and try again")));
}

// ---- Used by the listing detail screen ----

void NavigationManager::Container::navigateToLoadedBuilding(std::shared_ptr<Building> building, bool singleBuildingView)
{
    bool ok = false;
    const int id = building ? building->objectId().toInt(&ok) : 0;
    if (ok)
        navigateToBuilding(id, singleBuildingView);
}

void NavigationManager::Container::presentSharingActivity(const platform::services::ShareContent& content)
{
    platform::services::Share::shared().share(content, containerView());
}

void NavigationManager::shouldPresentModalIn(platform::NavigationController* navigationController, const QRectF& frame)
{
    if (!navigationController)
        return;
    if (!m_container) {
        navigationController->deleteLater();
        return;
    }
    m_container->presentModal(navigationController, frame);
}

void NavigationManager::shouldPresentSharingActivityController(const platform::services::ShareContent& content)
{
    if (m_container)
        m_container->presentSharingActivity(content);
}

void NavigationManager::shouldPresentDiscussionsInterface(std::shared_ptr<Property> forProperty)
{
    if (m_container && forProperty)
        m_container->presentDiscussions(std::make_shared<PropertyMessageContext>(std::move(forProperty)), nullptr);
}

void NavigationManager::willNavigateToBuilding(std::shared_ptr<Building> building, bool singleBuildingView)
{
    if (m_container && building)
        m_container->navigateToLoadedBuilding(std::move(building), singleBuildingView);
}

void NavigationManager::Container::presentDiscussionsOpening(
    std::shared_ptr<MessageContext> context, const ShortContact* contact, std::shared_ptr<Conversation>)
{
    presentDiscussions(std::move(context), contact);
}

namespace {

// The contact list that is the first screen of the stack the inspector pane shows, if it is one.
VeltmoorUserListViewController* inspectedContactList(const NavigationManager::Container* container)
{
    auto* navigation = container ? qobject_cast<platform::NavigationController*>(container->inspectorViewController()) : nullptr;
    const QList<platform::ViewController*> stack = navigation ? navigation->viewControllers() : QList<platform::ViewController*>();
    return stack.isEmpty() ? nullptr : qobject_cast<VeltmoorUserListViewController*>(stack.first());
}

} // namespace

void NavigationManager::didUpdateContacts()
{
    if (VeltmoorUserListViewController* list = inspectedContactList(m_container))
        list->refresh();
}

void NavigationManager::shouldPresentAddContactModal(QObject* sender)
{
    if (VeltmoorUserListViewController* list = inspectedContactList(m_container))
        list->handleAddClient(sender);
}

void NavigationManager::shouldPresentDiscussionsInterface(
    std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo, std::shared_ptr<Conversation> conversation)
{
    if (m_container)
        m_container->presentDiscussionsOpening(std::move(context), newMessageTo, std::move(conversation));
}

void NavigationManager::shouldCreateNewDiscussion(
    const ShortContact* forSelectedContact, std::shared_ptr<MessageContext> inContext, std::shared_ptr<Conversation> conversation)
{
    if (m_container)
        m_container->createNewDiscussion(forSelectedContact, std::move(inContext), std::move(conversation));
}

void NavigationManager::shouldPresentDiscussionsInterface(const ShortContact& withSelectedContact)
{
    if (m_container)
        m_container->presentDiscussionsOpening(nullptr, &withSelectedContact, nullptr);
}
