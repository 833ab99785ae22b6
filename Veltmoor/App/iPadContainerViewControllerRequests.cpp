// The tablet container's side of the screens' requests (the left pane, the discussions thread) and of
// the links the application delegate routes to it.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/ShortContact.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

// ---- Requests

platform::ViewController* iPadContainerViewController::leftPaneCurrentViewController() const
{
    return m_leftPane ? m_leftPane->currentViewController() : nullptr;
}

void iPadContainerViewController::openDiscussion(std::shared_ptr<Conversation> conversation)
{
    updateInterfaceForDiscussion(std::move(conversation));
}

void iPadContainerViewController::createNewDiscussion(
    const ShortContact* contact, std::shared_ptr<MessageContext> context, std::shared_ptr<Conversation> conversation)
{
    // A discussion the caller found opens as it is; otherwise a new message to the contact.
    if (conversation)
        updateInterfaceForDiscussion(std::move(conversation));
    else if (contact)
        updateInterfaceForNewMessageWith(*contact, std::move(context));
}

// ---- Links

namespace {

// The record a link names, when the link holds one of its own kind.
std::pair<std::shared_ptr<Building>, std::shared_ptr<Property>> recordOf(const UniversalLink& link)
{
    if (!link.entity)
        return {};
    if (link.type == UniversalLink::UniversalLinkType::Building)
        return { link.entity->building(), nullptr };
    return { nullptr, link.entity->property() };
}

} // namespace

bool iPadContainerViewController::handleUniversalLink(const UniversalLink& link)
{
    // A link whose record did not come opens nothing and changes nothing.
    const auto [building, property] = recordOf(link);
    if (!building && !property)
        return false;

    if (m_userModalWindow && !m_userModalWindow->isHidden()) {
        updateInterfaceToDismissUserModal();
    } else {
        platform::Window* own = viewWindow();
        if (own && !own->isKeyWindow())
            return false;
        auto* delegate = dynamic_cast<AppDelegate*>(platform::Application::shared().delegate());
        if (!own && delegate && delegate->authWindow() && delegate->authWindow()->isKeyWindow())
            return false;
    }
    if (NavigationManager::sharedInstance().container() != this)
        return false;
    // Until the start-up search is settled the home state is not there to open from: the link waits.
    if (!m_startUpSettled) {
        m_linkAwaitingStartUp = link;
        return true;
    }
    return openUniversalLink(link);
}

bool iPadContainerViewController::openUniversalLink(const UniversalLink& link)
{
    const auto [building, property] = recordOf(link);
    NavigationManager& navigation = NavigationManager::sharedInstance();
    // The screen is cleared first: the account panel, the search menu and a modal close.
    navigation.shouldDismissUserModal();
    if (ModalViewController* modal = currentModalViewController()) {
        // Only the modal's own cancel closes it, and one that would lose what was typed asks first:
        // the link waits for the answer rather than closing the modal behind the question.
        showSearchMenu(false);
        const bool asked = m_linkAwaitingModal.has_value();
        m_linkAwaitingModal = link;
        if (asked)
            return true;
        QPointer<iPadContainerViewController> self(this);
        m_cancellingForLink = true;
        modal->cancelAnswering([self](bool closed) {
            if (self && !closed)
                self->m_linkAwaitingModal.reset();
        });
        m_cancellingForLink = false;
        if (currentModalViewController() || !m_linkAwaitingModal)
            return true;
        const UniversalLink waiting = *std::exchange(m_linkAwaitingModal, std::nullopt);
        return openUniversalLink(waiting);
    }
    transparentOverlayTapped();
    navigation.didDismissModal();
    const NavigationManager::StatePointer before = navigation.currentStatePointer();
    if (building)
        navigation.willNavigateToBuilding(building, false);
    else if (property)
        navigation.willNavigateToProperty(property, false);
    return navigation.currentStatePointer() != before;
}

void iPadContainerViewController::openLinkAwaitingModal()
{
    if (!m_linkAwaitingModal || m_cancellingForLink)
        return;
    const UniversalLink link = *std::exchange(m_linkAwaitingModal, std::nullopt);
    openUniversalLink(link);
}

void iPadContainerViewController::openLinkAwaitingStartUp()
{
    if (!m_linkAwaitingStartUp)
        return;
    const UniversalLink link = *m_linkAwaitingStartUp;
    m_linkAwaitingStartUp.reset();
    openUniversalLink(link);
}
