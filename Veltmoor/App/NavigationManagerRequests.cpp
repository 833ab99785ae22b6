// The navigation manager's requests from the tablet's screens: the typed states, the account panel's
// rows, screens pushed inside the current state, the bar's buttons, the discussions, the sheets the
// manager makes itself and the failure alert.
#include "Veltmoor/App/NavigationManager.h"

#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/App/DismissableNavigationController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// ---- The shell's defaults

void NavigationManager::Container::updateInterfaceForMapPaneNavigationTo(platform::ViewController* viewController)
{
    // This default shows nothing but still takes over the controller, so it disposes of it,
    // deferred to the event loop so that the caller's pointer outlives the call.
    if (viewController)
        viewController->deleteLater();
}

void NavigationManager::Container::presentFormSheet(platform::NavigationController* navigationController)
{
    if (!navigationController)
        return;
    // The cast asks whether the actual shell object is also a view controller. If so, the sheet is
    // presented from it as a navigation modal; otherwise it falls back to presentModal with a null
    // rectangle.
    if (auto* shell = dynamic_cast<platform::ViewController*>(this))
        ViewControllerExtension::presentModalNavigationController(shell, navigationController);
    else
        presentModal(navigationController, QRectF());
}

// ---- Typed states

bool NavigationManager::pushTypedState(StateType type, std::shared_ptr<MessageContext> context)
{
    // The container is checked before anything is built, so without one no state is pushed.
    // Callers rely on the result: after true they use m_container without testing it again.
    if (!m_container)
        return false;
    auto state = std::make_shared<InterfaceState>(type);
    // The context has to go in before the push, because the local pointer is given away there and
    // must not be used afterwards.
    state->context = std::move(context);
    pushState(std::move(state));
    return true;
}

void NavigationManager::presentTypedInterface(StateType type, void (Container::*update)())
{
    // The state is pushed first and the shell updated second. For tags, `type` is StateType::tags
    // and `update` points to updateInterfaceForTagSelection, which runs on m_container only if the
    // push was made.
    if (pushTypedState(type))
        (m_container->*update)();
}

void NavigationManager::shouldPresentContactsInterface()
{
    presentTypedInterface(StateType::contacts, &Container::updateInterfaceForContacts);
}

void NavigationManager::shouldPresentTagsInterface()
{
    presentTypedInterface(StateType::tags, &Container::updateInterfaceForTagSelection);
}

void NavigationManager::shouldPresentCompareInterface()
{
    presentTypedInterface(StateType::compare, &Container::updateInterfaceForCompare);
}

void NavigationManager::shouldPresentMyListingsInterface()
{
    presentTypedInterface(StateType::myListings, &Container::updateInterfaceForMyListings);
}

void NavigationManager::shouldPresentDiscussionsInterface()
{
    // Tested here as well as in pushTypedState, so that no reload is started when there is nothing
    // to show the discussions in.
    if (!m_container)
        return;
    // The list starts a reload of the user's discussions.
    ConversationsManager::SharedManager().refreshConversations();
    // The three nulls stand for no selected contact, no message context and no addressee of a new
    // message: the plain list of discussions.
    if (pushTypedState(StateType::discussions))
        m_container->updateInterfaceForDiscussions(nullptr, nullptr, nullptr);
}

void NavigationManager::shouldPresentDiscussionsInterface(
    std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo)
{
    shouldPresentDiscussionsInterface(std::move(context), newMessageTo, nullptr);
}

void NavigationManager::shouldPresentDiscussionsInterface(
    std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo, std::shared_ptr<Conversation> conversation)
{
    // The context is copied here, not moved, because the same object is needed again for the
    // shell; the state and the shell are given the same one. The last use below may move it.
    if (!pushTypedState(StateType::discussions, context))
        return;
    m_container->updateInterfaceForDiscussions(nullptr, std::move(context), newMessageTo);
    // A discussion the caller found already opens in the thread pane.
    if (conversation)
        m_container->openDiscussion(std::move(conversation));
}

void NavigationManager::shouldPresentDiscussionsInterface(
    std::shared_ptr<MessageContext> context, const ShortContact& withSelectedContact)
{
    if (pushTypedState(StateType::discussions, context))
        m_container->updateInterfaceForDiscussions(&withSelectedContact, std::move(context), nullptr);
}

void NavigationManager::shouldPresentDiscussionsInterface(const ShortContact& withSelectedContact)
{
    if (pushTypedState(StateType::discussions))
        m_container->updateInterfaceForDiscussions(&withSelectedContact, nullptr, nullptr);
}

void NavigationManager::shouldPresentDiscussionsInterface(std::shared_ptr<Property> forProperty)
{
    // A property is wrapped in a PropertyMessageContext to serve as the context, and a null one is
    // ignored. The nullptr selects the overload with the ShortContact pointer, so no addressee is
    // given.
    if (forProperty)
        shouldPresentDiscussionsInterface(std::make_shared<PropertyMessageContext>(std::move(forProperty)), nullptr);
}

void NavigationManager::shouldPresentDiscussionsInterface(std::shared_ptr<Building> forBuilding)
{
    // A building is itself a MessageContext, so its pointer is only converted, with no wrapper as
    // for a property.
    if (forBuilding)
        shouldPresentDiscussionsInterface(std::shared_ptr<MessageContext>(std::move(forBuilding)), nullptr);
}

// ---- The account panel

void NavigationManager::shouldPresentUserModal()
{
    if (m_container)
        m_container->updateInterfaceForUserModal();
}

void NavigationManager::shouldDismissUserModal()
{
    if (m_container)
        m_container->updateInterfaceToDismissUserModal();
}

void NavigationManager::shouldPresentContactsInterfaceFromUserModal()
{
    // The panel is closed before the new state is pushed, and the requests from the panel below
    // keep the same order. Without a container both steps do nothing.
    shouldDismissUserModal();
    shouldPresentContactsInterface();
}

void NavigationManager::shouldPresentDiscussionsInterfaceFromUserModal()
{
    shouldDismissUserModal();
    shouldPresentDiscussionsInterface();
}

void NavigationManager::shouldPresentTagsInterfaceFromUserModal()
{
    shouldDismissUserModal();
    shouldPresentTagsInterface();
}

void NavigationManager::shouldPresentCompareInterfaceFromUserModal()
{
    shouldDismissUserModal();
    shouldPresentCompareInterface();
}

void NavigationManager::shouldPresentMyListingsInterfaceFromUserModal()
{
    shouldDismissUserModal();
    shouldPresentMyListingsInterface();
}

void NavigationManager::currentStateShouldUpdateInspectorViewFromModalWith(platform::ViewController* viewController)
{
    shouldDismissUserModal();
    currentStateShouldUpdateInspectorViewWith(viewController);
}

void NavigationManager::shouldPresentSettingsFromUserModal()
{
    // The profile editor of the accounts storyboard; without it the panel stays open.
    platform::ViewController* editor = StoryboardNames::viewController(
        StoryboardName::accounts, Constants::ViewControllerIdentifiers::SettingsViewController);
    if (!editor)
        return;
    shouldDismissUserModal();
    // The editor becomes the first screen of a new navigation stack. The stack is handed to
    // showInCurrentState, which disposes of it if there is no container.
    currentStateShouldUpdateInspectorViewWith(new platform::NavigationController(editor));
}

// ---- Screens inside the current state

void NavigationManager::showInCurrentState(
    platform::ViewController* viewController, void (Container::*show)(platform::ViewController*))
{
    if (!viewController)
        return;
    if (!m_container) {
        // The caller has given the controller up, so with no pane to show it in it must be
        // disposed of here or it would leak.
        viewController->deleteLater();
        return;
    }
    // A current state must exist whenever a container is set, since it is used here without a
    // test. It is marked before the shell shows the screen, so the shell already finds it
    // modified.
    m_currentState->modified = true;
    (m_container->*show)(viewController);
}

void NavigationManager::currentStateShouldUpdateInspectorViewWith(platform::ViewController* viewController)
{
    showInCurrentState(viewController, &Container::showInInspector);
}

void NavigationManager::currentStateShouldUpdateMapPaneWith(platform::ViewController* viewController)
{
    showInCurrentState(viewController, &Container::updateInterfaceForMapPaneNavigationTo);
}

void NavigationManager::currentStateShouldDismissToPreviousInspectorView()
{
    if (m_container)
        m_container->dismissToPreviousInspectorView();
}

void NavigationManager::currentStateShouldUpdateNavigationBarWith(const QString& title)
{
    if (m_container)
        m_container->updateInterfaceForNavigationTitle(title);
}

// ---- The bar's buttons

namespace {

// The contact list that is the first screen of the stack the inspector pane shows, if it is one.
VeltmoorUserListViewController* inspectedContactList(const NavigationManager::Container* container)
{
    // There may be no container, an empty inspector or a screen that is not a navigation
    // controller. qobject_cast gives null for a null pointer as well as for a wrong type, so these
    // cases end in an empty stack.
    auto* navigation = container ? qobject_cast<platform::NavigationController*>(container->inspectorViewController()) : nullptr;
    const QList<platform::ViewController*> stack = navigation ? navigation->viewControllers() : QList<platform::ViewController*>();
    // The first screen counts, not the top one: a contact list with another screen pushed over it
    // is still found, while a list pushed over some other screen is not.
    return stack.isEmpty() ? nullptr : qobject_cast<VeltmoorUserListViewController*>(stack.first());
}

} // namespace

void NavigationManager::shouldPresentSaveInterface(QObject* sender)
{
    if (!m_container)
        return;
    // A search without a name is saved through the form; a named one asks how first.
    if (SearchModelManager::sharedManager().currentSearchIsUnnamed)
        m_container->saveButtonTouched(sender);
    else
        m_container->presentSavePromp();
}

void NavigationManager::shouldToggleCurrentStateEntityToCompare(QObject*)
{
    if (!m_container)
        return;
    if (auto* listing = qobject_cast<ListingTableViewController*>(m_container->inspectorViewController()))
        listing->toggleToCompare();
}

void NavigationManager::shouldPresentAddContactModal(QObject* sender)
{
    if (VeltmoorUserListViewController* list = inspectedContactList(m_container))
        list->handleAddClient(sender);
}

void NavigationManager::shouldRequestCreateDiscussion(QObject*)
{
    if (!m_container)
        return;
    // The thread is looked for in the left pane, unlike the listing and the contacts, which are
    // looked for in the inspector.
    if (auto* thread = qobject_cast<ChatViewController*>(m_container->leftPaneCurrentViewController()))
        thread->newChatButtonTapped();
}

void NavigationManager::didUpdateContacts()
{
    if (VeltmoorUserListViewController* list = inspectedContactList(m_container))
        list->refresh();
}

// ---- Discussions without a new state

QString NavigationManager::titleForDiscussion(const Conversation* conversation)
{
    // The names are tried in order, and one that is set wins even if its text is empty. With
    // nameToShow unset and clientName "Ann" the title is "Ann"; with neither, or a null
    // conversation, the fixed title is used.
    if (conversation && conversation->nameToShow)
        return *conversation->nameToShow;
    if (conversation && conversation->clientName)
        return *conversation->clientName;
    return QStringLiteral("DISCUSSION");
}

void NavigationManager::shouldOpenDiscussion(std::shared_ptr<Conversation> forConversation)
{
    // The bar names the discussion only over the discussions: a list of them left under another state (CONTACTS,
    // reached from the discussions) that opens one as it loads must not rename that state, whose title it kept.
    if (m_currentState && m_currentState->type == StateType::discussions)
        currentStateShouldUpdateNavigationBarWith(titleForDiscussion(forConversation.get()));
    // The conversation is moved only at this point, because the title above is read through the
    // same pointer.
    if (m_container)
        m_container->openDiscussion(std::move(forConversation));
}

void NavigationManager::shouldCreateNewDiscussion(
    const ShortContact* forSelectedContact, std::shared_ptr<MessageContext> inContext, std::shared_ptr<Conversation> conversation)
{
    if (m_container)
        m_container->createNewDiscussion(forSelectedContact, std::move(inContext), std::move(conversation));
}

// ---- The screens the manager makes itself

void NavigationManager::shouldPresentAddressSearchModal()
{
    AddressSearchViewController* search = Storyboard::Instantiate::AddressSearchVC();
    if (!search)
        return;
    shouldPresentModalIn(new platform::NavigationController(search), UIConstants::iPad::Modal::AddressSearch::Frame.value());
}

void NavigationManager::shouldPresentContactListingAgentsViewController(
    const QStringList& listingIDs, std::function<void(bool)> completion)
{
    auto* form = dynamic_cast<ContactListingAgentsViewController*>(
        StoryboardNames::viewController(StoryboardName::contacts, platform::typeName<ContactListingAgentsViewController>()));
    // Only a sheet that is shown counts: without a shell the caller hears false.
    if (!form || !m_container) {
        // The form may exist here with only the shell absent. It was never shown, so it can be
        // deleted at once, and deleting a null pointer does nothing.
        delete form;
        if (completion)
            completion(false);
        return;
    }
    form->listingIDs = listingIDs;
    m_container->presentFormSheet(new DismissableNavigationController(form));
    // True reports that the sheet was handed to the shell, not that any agent was contacted. The
    // call comes before this method returns, and each path through it reports once.
    if (completion)
        completion(true);
}

void NavigationManager::shouldPresentEditTagViewController(const Tag& tag,
    std::function<void(const Tag&)> deleteTagClosure, std::function<void(const Tag&)> duplicateTagClosure,
    std::function<void()> willDismissVCClosure, std::function<void(bool)> made)
{
    auto* editor = dynamic_cast<EditTagTableViewController*>(
        StoryboardNames::viewController(StoryboardName::tags, platform::typeName<EditTagTableViewController>()));
    if (!editor || !m_container) {
        delete editor;
        if (made)
            made(false);
        return;
    }
    // The tag and the closures are in place before the editor is presented, as it may need them
    // from then on. The editor keeps them for later, while `made` is called before this method
    // returns.
    editor->tag = tag;
    editor->deleteTagClosure = std::move(deleteTagClosure);
    editor->duplicateTagClosure = std::move(duplicateTagClosure);
    editor->willDismissVCClosure = std::move(willDismissVCClosure);
    m_container->presentFormSheet(new DismissableNavigationController(editor));
    if (made)
        made(true);
}

// ---- The failure alert

void NavigationManager::shouldPresentFailureAlert(const platform::Error& error, std::function<void()> retry,
    const std::optional<QString>& retryText, std::function<void()> cancel, const std::optional<QString>& cancelText,
    const std::optional<QString>& title, const std::optional<QString>& message)
{
    // The service's reason says more than any text of the caller's; the caller's says more than the
    // connection message.
    const QString said = APIClient::refusalReason(error) || !message ? Constants::failureMessage(error) : *message;
    // Only the title gets a default here; the button texts go on as they came, set or not. Without
    // a title, the message "Try again later" appears under "Unable to load", unless the error
    // carries a refusal reason: then Constants::failureMessage supplies the text.
    if (m_container)
        m_container->presentFailureAlert(std::move(retry), retryText, std::move(cancel), cancelText,
            title.value_or(QStringLiteral("Unable to load")), said);
}
