// The contact list's table and its ways out: rows, the swipe removal and its hint, the row taps of the
// directory and of share mode, the add and groups controls, closing, the footer and the network's return.
#include "Veltmoor/People/VeltmoorUserListViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ClientDetailViewController.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/ContactAddView.h"
#include "Veltmoor/People/FadeDismiss.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/People/UserListTableViewCell.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include <QLabel>

namespace {

namespace Scenes = Constants::ViewControllerIdentifiers;

// The title of the removal action: blanks, so only its picture shows.
const QString removalTitle = QStringLiteral("              ");

} // namespace

// ---- Rows

std::shared_ptr<VeltmoorContact> VeltmoorUserListViewController::contactAt(const platform::IndexPath& path) const
{
    if (path.section < 0 || path.section >= sectionTitlesByIndex.size())
        return nullptr;
    const auto entry = displayedTableData.constFind(sectionTitlesByIndex.at(path.section));
    if (entry == displayedTableData.cend() || path.row < 0 || path.row >= entry.value().size())
        return nullptr;
    return entry.value().at(path.row);
}

std::optional<platform::IndexPath> VeltmoorUserListViewController::indexPathOf(const QString& contactId) const
{
    for (qsizetype section = 0; section < sectionTitlesByIndex.size(); ++section) {
        const auto entry = displayedTableData.constFind(sectionTitlesByIndex.at(section));
        if (entry == displayedTableData.cend())
            continue;
        for (qsizetype row = 0; row < entry.value().size(); ++row)
            if (entry.value().at(row)->objectId() == contactId)
                return platform::IndexPath { int(section), int(row) };
    }
    return std::nullopt;
}

int VeltmoorUserListViewController::numberOfSections(platform::TableView*)
{
    refreshDisplayedData();
    return int(displayedTableData.size());
}

int VeltmoorUserListViewController::numberOfRows(platform::TableView*, int section)
{
    if (section < 0 || section >= sectionTitlesByIndex.size())
        return 0;
    return int(displayedTableData.value(sectionTitlesByIndex.at(section)).size());
}

platform::TableViewCell* VeltmoorUserListViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = qobject_cast<UserListTableViewCell*>(
        table->dequeueReusableCell(Constants::CellIdentifiers::UserListTableViewCellIdentifier));
    if (!cell || !cell->userNameLabel)
        return new platform::TableViewCell;
    // A row without a contact stays empty.
    const std::shared_ptr<VeltmoorContact> contact = contactAt(path);
    cell->userNameLabel->setText(contact ? contact->displayName.toUpper() : QString());
    // Starting a discussion needs an account on the other side: the picker says who has none yet. A client's
    // agent she invited says he has not answered: until he accepts she is not his client.
    const bool noAccount = shareMode && contact && !contact->canBeMessaged();
    const bool waiting = contact && contact->isWaitingForAnswer();
    const bool captioned = noAccount || waiting;
    if (cell->noAccountLabel) {
        cell->noAccountLabel->setText(waiting ? QStringLiteral("NOT ACCEPTED YET") : QStringLiteral("NO ACCOUNT YET"));
        if (cell->noAccountLabel->isHiddenView() == captioned) {
            cell->noAccountLabel->setHidden(!captioned);
            cell->setNeedsLayout();
        }
    }
    return cell;
}

QString VeltmoorUserListViewController::titleForHeader(platform::TableView*, int section)
{
    return sectionTitlesByIndex.value(section);
}

platform::View* VeltmoorUserListViewController::viewForHeader(platform::TableView* table, int section)
{
    const QString title = titleForHeader(table, section);
    if (!table || title.isEmpty())
        return nullptr;
    // Every letter in one size: fitted to each header's height, the first section's (twice as high) "C" was
    // large over tiny letters below it. The size fits the lower headers.
    platform::TableViewHeaderFooterView* header = table->dequeueReusableHeaderFooterView(QStringLiteral("contactLetterHeader"));
    if (!header)
        return nullptr;
    QFont font = header->textLabel()->font();
    font.setPixelSize(10);
    header->textLabel()->setFont(font);
    header->textLabel()->setText(title.toUpper());
    header->setAccessibilityIdentifier(QStringLiteral("contactLetterHeader: ") + title.toUpper());
    return header;
}

qreal VeltmoorUserListViewController::heightForHeader(platform::TableView*, int section)
{
    return section == 0 ? 2 * UIConstants::ContactTableViewHeaderHeight : UIConstants::ContactTableViewHeaderHeight;
}

qreal VeltmoorUserListViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return rowHeight;
}

void VeltmoorUserListViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    if (currentlyOffline()) {
        table->deselectRow(path, true);
        return;
    }
    const std::shared_ptr<VeltmoorContact> contact = contactAt(path);
    if (!contact)
        return;
    // A tap that reaches the list while the screen it opened slides in is the same choice again.
    platform::NavigationController* navigation = navigationController();
    if (navigation && navigation->topViewController() != this) {
        table->deselectRow(path, true);
        return;
    }
    // A picker's opener hears of the choice first.
    if (clientSelectionDelegate)
        clientSelectionDelegate->didSelectClient(contact->objectId(), contact->user ? contact->user->email() : QString());
    if (shareMode && !contact->canBeMessaged()) {
        // No discussion can start before the client has an account: say so now, not after a message.
        table->deselectRow(path, true);
        present(Constants::Alert(QStringLiteral("This client has not made an account yet"),
                    QStringLiteral("A discussion can start once they sign up with the invited address"), QStringLiteral("OK")),
            true);
        return;
    }
    if (shareMode && !context) {
        // Every discussion is about a listing or a building; a list opened without one (a contact's
        // discussions) has nothing to start it about: say how, rather than do nothing.
        table->deselectRow(path, true);
        present(Constants::Alert(QStringLiteral("Choose a listing or building first"),
                    QStringLiteral("A discussion is about a listing or a building: open one and share it with this "
                                   "contact from its share menu"),
                    QStringLiteral("OK")),
            true);
        return;
    }
    if (shareMode)
        launchChat(contact);
    else
        viewClientDetail(contact);
    table->deselectRow(path, true);
}

bool VeltmoorUserListViewController::rowsCanBeRemoved() const
{
    // Only an agent removes, and only its own clients: a client's rows are agents, which the client
    // cannot remove, and share mode is for starting discussions.
    return !shareMode && UserManager::sharedManager().currentUserRole() == Role::Broker;
}

QList<platform::SwipeAction> VeltmoorUserListViewController::trailingSwipeActions(
    platform::TableView*, const platform::IndexPath&)
{
    if (!rowsCanBeRemoved())
        return {};
    platform::SwipeAction remove;
    remove.style = platform::SwipeAction::Style::normal;
    remove.title = removalTitle;
    remove.backgroundColor = Constants::Colors::SwipeDeleteColor();
    remove.patternImage = UIImage::named(QStringLiteral("swipe_delete_45")).value_or(QImage());
    QPointer<VeltmoorUserListViewController> self(this);
    remove.handler = [self](const platform::SwipeAction&, platform::IndexPath path, std::function<void(bool)> done) {
        if (done)
            done(true);
        if (!self)
            return;
        const std::shared_ptr<VeltmoorContact> contact = self->contactAt(path);
        if (!contact)
            return;
        // A removal ends the link for both sides: asked first, as logging out is.
        const QString name = contact->user ? contact->user->userFullName().trimmed() : QString();
        auto* alert = new AlertController(QStringLiteral("Remove this client?"),
            name.isEmpty() ? QStringLiteral("They leave your clients and you leave their agents.")
                           : QStringLiteral("%1 leaves your clients and you leave their agents.").arg(name),
            AlertControllerStyle::alert);
        alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::normal));
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("REMOVE"), AlertActionStyle::destructive,
            [self, contact](AlertAction&) {
                if (!self)
                    return;
                // The list may have loaded again while the question stood (a push), with new records and rows
                // moved: the client it names is found again by his number. The row the swipe opened would
                // no longer be his, and comparing the records took nobody, without a word.
                if (const std::optional<platform::IndexPath> now = self->indexPathOf(contact->objectId()))
                    self->deleteContact(self->contactAt(*now), *now);
            }));
        alert->setActionLayout(ActionLayout::automatic);
        self->present(alert, true);
    };
    return { remove };
}

void VeltmoorUserListViewController::bounceFirstCell()
{
    // The hint teaches the swipe; rows that cannot be swiped get none.
    if (!rowsCanBeRemoved() || !clientsTable())
        return;
    auto* cell = qobject_cast<UserListTableViewCell*>(clientsTable()->cellForRow(platform::IndexPath { 0, 0 }));
    if (!cell || !cell->containerView)
        return;
    cell->contentView()->setBackgroundColor(Constants::Colors::SwipeDeleteColor());
    const QRectF from = cell->containerView->frame();
    TableViewCellExtension::bounceFromFrame(from, from.translated(-swipeHintDistance, 0), cell->containerView);
}

// ---- Search bar

bool VeltmoorUserListViewController::searchBarShouldBeginEditing(platform::SearchBar* bar)
{
    // A search already typed shows its answer undimmed: the overlay is for a search not yet typed.
    if (bar && !bar->text().isEmpty())
        return true;
    platform::View* overlay = transParentView();
    overlay->setAlpha(0);
    overlay->setHidden(false);
    overlay->raise();
    if (platform::View* floating = addButtonContainerView())
        floating->raise();
    QPointer<platform::View> shown(overlay);
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeIn;
    platform::animate(searchOverlayFadeDuration, 0, options, [shown] {
        if (shown)
            shown->setAlpha(1);
    });
    return true;
}

void VeltmoorUserListViewController::fadeOutOverlay(double duration)
{
    QPointer<platform::View> overlay(transParentView());
    if (!overlay || overlay->isHidden())
        return;
    QPointer<SearchBar> bar(searchBar());
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeIn;
    platform::animate(
        duration, 0, options,
        [overlay] {
            if (overlay)
                overlay->setAlpha(0);
        },
        [overlay, bar](bool) {
            if (overlay)
                overlay->setHidden(true);
            if (bar)
                bar->setClearButton(true);
        });
}

bool VeltmoorUserListViewController::searchBarShouldEndEditing(platform::SearchBar*)
{
    fadeOutOverlay(searchOverlayFadeDuration);
    return true;
}

void VeltmoorUserListViewController::searchBarTextDidEndEditing(platform::SearchBar*)
{
    // An invitation that came while the search was typed in is asked about now.
    askAboutNextRequest();
}

void VeltmoorUserListViewController::searchBarSearchButtonClicked(platform::SearchBar* bar)
{
    fadeOutOverlay(searchOverlayFadeDuration);
    bar->resignFirstResponder();
}

void VeltmoorUserListViewController::searchBarTextDidChange(platform::SearchBar*, const QString& text)
{
    applySearchText(text);
    // The rows a text finds are the answer the user looks for: shown dimmed, the first click on one only
    // took the dimming away. The overlay comes back when the text is emptied while the field edits.
    platform::View* overlay = transParentView();
    if (!text.isEmpty()) {
        fadeOutOverlay(searchOverlayFadeDuration);
    } else if (overlay && overlay->isHidden() && searchBar() && searchBar()->searchTextField()
        && searchBar()->searchTextField()->isFirstResponder()) {
        searchBarShouldBeginEditing(nullptr);
    }
}

void VeltmoorUserListViewController::transParentViewTapped(platform::GestureRecognizer* tap)
{
    // The row under the click, as the user saw it through the overlay: it takes the click once the search
    // has ended (the click had only ended the search).
    std::optional<platform::IndexPath> below;
    if (platform::TableView* table = clientsTable(); tap && table) {
        const QPointF point = tap->location(table) + table->contentOffset();
        const std::optional<platform::IndexPath> row = table->indexPathForRow(point);
        if (row && row->row < table->numberOfRows(row->section) && contactAt(*row))
            below = row;
    }
    if (searchBar())
        searchBar()->resignFirstResponder();
    fadeOutOverlay(UIConstants::panelRevealAnimationSpeed);
    if (below && clientsTable())
        didSelectRow(clientsTable(), *below);
}

void VeltmoorUserListViewController::scrollViewWillBeginDragging(platform::ScrollView*)
{
    if (searchBar())
        searchBar()->resignFirstResponder();
}

// ---- Ways out

void VeltmoorUserListViewController::handleAddClient(QObject*)
{
    platform::TextField::endEditing(view(), true);
    refreshData = true;
    const QString scene = UserManager::sharedManager().currentUserRole() == Role::Broker ? Scenes::AddClientViewController
                                                                                         : Scenes::AddAgentViewController;
    platform::ViewController* form = StoryboardNames::viewController(StoryboardName::contacts, scene);
    if (!form)
        return;
    if (auto* adding = dynamic_cast<ContactAddView*>(form))
        adding->delegate = this;
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->pushViewController(form, true);
        else
            form->deleteLater();
        return;
    }
    NavigationManager::sharedInstance().shouldPresentModalIn(
        new platform::NavigationController(form), UIConstants::iPad::Modal::AddContact::Frame.value());
}

void VeltmoorUserListViewController::presentGroupsView()
{
    if (!groupMembershipsCounted)
        return;
    if (allContacts.isEmpty()) {
        present(Constants::Alert(QStringLiteral("No grouped contacts"),
                    QStringLiteral("Add contacts to groups to begin organizing"), QStringLiteral("OK"), std::nullopt),
            true);
        return;
    }
    auto* groups = qobject_cast<ClientGroupsViewController*>(
        StoryboardNames::viewController(StoryboardName::contacts, Scenes::ClientGroupsViewController));
    if (!groups)
        return;
    groups->parentVC = this;
    auto* navigation = new platform::NavigationController(groups);
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::NavigationController* own = navigationController())
            own->present(navigation, true);
        else
            navigation->deleteLater();
        return;
    }
    NavigationManager::sharedInstance().currentStateShouldUpdateInspectorViewWith(navigation);
}

void VeltmoorUserListViewController::viewClientDetail(const std::shared_ptr<VeltmoorContact>& contact)
{
    if (!contact)
        return;
    auto* card = qobject_cast<ClientDetailViewController*>(
        StoryboardNames::viewController(StoryboardName::contacts, Scenes::ClientDetailViewController));
    if (!card)
        return;
    card->client = contact;
    card->delegate = this;
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(card, true);
    else
        card->deleteLater();
}

platform::Window* VeltmoorUserListViewController::fadeWindow() const
{
    const platform::NavigationController* navigation = navigationController();
    return navigation ? navigation->viewWindow() : viewWindow();
}

void VeltmoorUserListViewController::backbutton()
{
    platform::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (shouldPerformFadeDismiss) {
        // The whole window fades while the stack goes at once.
        dismissWithFade(navigation, fadeWindow());
        return;
    }
    if (auto* sheet = qobject_cast<SharingViewController*>(parentVC.data()))
        sheet->reloadContactsForConversations();
    navigation->dismiss(true);
}

void VeltmoorUserListViewController::returnToConversations()
{
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void VeltmoorUserListViewController::dismissList()
{
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    NavigationManager::sharedInstance().currentStateShouldDismissToPreviousInspectorView();
}

// ---- Share mode

void VeltmoorUserListViewController::launchChat(const std::shared_ptr<VeltmoorContact>& contact)
{
    if (!contact || !contact->user || !context || m_openingChat)
        return;
    m_openingChat = true;
    const ShortContact partner(*contact->user);
    const QString type = context->contextType().description();
    const QString subject = context->objectId();
    QPointer<VeltmoorUserListViewController> self(this);
    APIClient::sharedClient().getConversations(subject, type, 1, QStringLiteral("updated_at"), partner,
        [self, partner, type, subject](APIClient::ConversationsResult result, std::optional<ShortContact>) {
            DebugManager::debug(QStringLiteral("check for conversations about ") + type + QStringLiteral(" with id ") + subject);
            if (!self)
                return;
            // Without an answer nobody knows whether a discussion exists: starting another could split
            // one discussion in two, so the user hears of the failure instead.
            if (!result.isSuccess()) {
                self->m_openingChat = false;
                ViewControllerExtension::presentConnectionErrorNotification(self, result.error());
                return;
            }
            const QList<std::shared_ptr<Conversation>>& found = result.value();
            self->openChatView(partner, found.isEmpty() ? nullptr : found.first());
            // The tablet's shell shows the discussion beside the list, which stays for the next choice;
            // the phone's is pushed over it, and the list takes taps again once it is back.
            platform::NavigationController* navigation = self->navigationController();
            if (!DeviceManager::sharedInstance().iPhone() || !navigation || navigation->topViewController() == self)
                self->m_openingChat = false;
        });
}

void VeltmoorUserListViewController::openChatView(const ShortContact& contact, std::shared_ptr<Conversation> conversation)
{
    if (DeviceManager::sharedInstance().iPhone()) {
        auto* chat = qobject_cast<ChatViewController*>(
            StoryboardNames::viewController(StoryboardName::conversations, Scenes::ChatViewController));
        if (!chat)
            return;
        chat->context = context;
        chat->setConversation(std::move(conversation));
        chat->chatPartner = contact;
        // Opened from a share sheet: the discussion's Back leads back past the picker and the sheet.
        if (auto* sheet = qobject_cast<SharingViewController*>(parentVC.data()))
            chat->backToOpener = [sheet = QPointer(sheet)] { return sheet && sheet->close(); };
        if (platform::NavigationController* navigation = navigationController())
            navigation->pushViewController(chat, true);
        else
            chat->deleteLater();
        return;
    }
    NavigationManager& shell = NavigationManager::sharedInstance();
    if (shell.currentState().type == NavigationManager::StateType::discussions)
        shell.shouldCreateNewDiscussion(&contact, context, std::move(conversation));
    else
        shell.shouldPresentDiscussionsInterface(context, &contact, std::move(conversation));
}

// ---- Footer and network

void VeltmoorUserListViewController::showBottomSpinner()
{
    platform::TableView* table = clientsTable();
    if (!table || !m_loadingSpinner || table->tableFooterView() == m_loadingSpinner)
        return;
    // The table deletes a footer it is given another for; these two are kept and swapped.
    if (platform::View* previous = table->takeTableFooterView()) {
        previous->setParent(view());
        previous->setHidden(true);
    }
    m_loadingSpinner->setFrame(QRectF(0, 0, view()->bounds().width(), loadingFooterHeight));
    m_loadingSpinner->setHidden(false);
    table->setTableFooterView(m_loadingSpinner);
}

void VeltmoorUserListViewController::removeBottomSpinner()
{
    platform::TableView* table = clientsTable();
    if (!table)
        return;
    if (table->tableFooterView() == m_loadingSpinner && m_loadingSpinner) {
        platform::View* spinner = table->takeTableFooterView();
        spinner->setParent(view());
        spinner->setHidden(true);
    }
    if (m_defaultFooter && !table->tableFooterView()) {
        m_defaultFooter->setFrame(QRectF(0, 0, view()->bounds().width(), footerHeightUnderAddButton()));
        m_defaultFooter->setHidden(false);
        table->setTableFooterView(m_defaultFooter);
    }
}

void VeltmoorUserListViewController::networkStatusChanged(const platform::Notification* notification)
{
    const platform::Reachability::Status status = platform::Reachability::shared().status();
    const bool reachable = status == platform::Reachability::Status::Wifi || status == platform::Reachability::Status::Cellular;
    if (reachable && !isWaitingForContacts && !didLoadContacts && isViewLoaded()) {
        showBottomSpinner();
        if (UserManager::sharedManager().currentUserRole() == Role::Broker) {
            getContactGroups();
            getClients();
        } else {
            getAgents();
        }
        refreshData = false;
    }
    VeltmoorViewController::networkStatusChanged(notification);
}

void VeltmoorUserListViewController::buttonTapped(EmptyScreen*)
{
    handleAddClient(nullptr);
}
