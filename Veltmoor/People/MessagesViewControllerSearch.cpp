// The inbox's contact search, its empty states, its ways out, connectivity and the bottom spinner.
#include "Veltmoor/People/MessagesViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/People/ContactSearchTableViewCell.h"
#include "Veltmoor/People/FadeDismiss.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "platform/core/Dispatch.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>

// ---- Contacts

QString MessagesViewController::displayName(const ShortContact& contact)
{
    return StringExtension::trim(contact.firstName + u' ' + contact.lastName);
}

void MessagesViewController::getContacts()
{
    QPointer<MessagesViewController> self(this);
    APIClient::sharedClient().getContacts([self](APIResponse<QList<ShortContact>> response) {
        if (!self)
            return;
        if (!response.isSuccess()) {
            self->allContactsFetched = false;
            return;
        }
        // An empty answer is an empty list: a contact that went away is not searched any more.
        self->allContacts = response.value();
        self->allContactsFetched = true;
        // Contacts that come while a name is typed are narrowed by it at once, not at the next key.
        if (self->m_contactsTableView && !self->m_contactsTableView->isHidden())
            self->syncSearchBar();
    });
}

QList<ShortContact> MessagesViewController::filteredContacts() const
{
    const QString text = m_searchBar ? m_searchBar->text() : QString();
    if (text.isEmpty())
        return {};
    const QString wanted = text.toLower();
    QList<ShortContact> found;
    for (const ShortContact& contact : allContacts) {
        if (contact.searchText().contains(wanted))
            found.append(contact);
    }
    return found;
}

void MessagesViewController::syncSearchBar()
{
    if (m_searchBar) {
        const QString text = m_searchBar->text();
        // Clearing a longer text drops the narrowing to a contact; clearing one character keeps it.
        if (text.isEmpty() && StringExtension::length(searchText) > 1) {
            selectedContact = std::nullopt;
            filterMessagesForContact(std::nullopt);
        }
        searchText = text;
    }
    displayedContacts = filteredContacts();
    if (m_contactsTableView) {
        m_contactsTableView->reloadData();
        // No rows, no drop-down: nothing to end under the bar.
        if (m_suggestionsEdge)
            m_suggestionsEdge->setHidden(m_contactsTableView->numberOfRows(0) == 0);
    }
}

bool MessagesViewController::searchBarShouldBeginEditing(platform::SearchBar*)
{
    hideEmptyScreen(EmptyScreenType::noConversationsWithContact);
    // A click into the field veils the inbox and drops the contacts at once. A field reached by the keys (Tab)
    // leaves the inbox as it stands until something is typed: veiled, its rows lay under the drop-down, so Tab
    // from the field went round to the bar and back, and no discussion could be opened by keys.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        showSearchVeil();
    return true;
}

bool MessagesViewController::searchVeilShown() const
{
    return m_transParentView && !m_transParentView->isHiddenView() && m_transParentView->alpha() > 0;
}

void MessagesViewController::showSearchVeil()
{
    QPointer<platform::View> overlay(m_transParentView.data());
    if (!overlay)
        return;
    overlay->setHidden(false);
    overlay->setAlpha(0);
    overlay->raise();
    QPointer<MessagesViewController> self(this);
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeIn;
    platform::animate(
        searchOverlayFadeDuration, 0, options,
        [overlay] {
            if (overlay)
                overlay->setAlpha(1);
        },
        [self](bool) {
            if (self)
                self->beginSearch();
        });
}

void MessagesViewController::beginSearch()
{
    syncSearchBar();
    QPointer<platform::TableView> table(m_contactsTableView.data());
    if (!table)
        return;
    table->setAlpha(0);
    table->setHidden(false);
    table->raise();
    platform::animate(contactsTableFadeDuration, [table] {
        if (table)
            table->setAlpha(1);
    });
}

void MessagesViewController::searchBarTextDidChange(platform::SearchBar*, const QString& text)
{
    // Typed into a field the keys reached: the veil and the contacts come now.
    if (!text.isEmpty() && !searchVeilShown())
        showSearchVeil();
    syncSearchBar();
}

void MessagesViewController::searchBarSearchButtonClicked(platform::SearchBar*)
{
    // The search key with a typed text narrows the inbox as picking the first contact found would; a
    // text that finds nobody narrows it to nobody (an empty list), never leaving every discussion shown
    // under a text that matches none of them. Without a text the key only closes the search.
    const QString typed = m_searchBar ? StringExtension::trim(m_searchBar->text()) : QString();
    if (typed.isEmpty()) {
        endSearchWithoutReload();
        return;
    }
    const QList<ShortContact> found = filteredContacts();
    if (found.isEmpty()) {
        endSearch(ShortContact(QString(), typed, QString()));
        return;
    }
    searchText = displayName(found.first());
    m_searchBar->setText(searchText);
    endSearch(found.first());
}

bool MessagesViewController::typedTextFindsNobody() const
{
    return displayedContacts.isEmpty() && m_searchBar && !StringExtension::trim(m_searchBar->text()).isEmpty();
}

int MessagesViewController::contactsTableViewRowsInSection(int) const
{
    return typedTextFindsNobody() ? 1 : int(displayedContacts.size());
}

platform::TableViewCell* MessagesViewController::contactsTableViewCellForRowAt(const platform::IndexPath& path)
{
    auto* cell = qobject_cast<ContactSearchTableViewCell*>(
        m_contactsTableView->dequeueReusableCell(Constants::CellIdentifiers::ContactSearchTableViewCell, path));
    if (!cell)
        return new platform::TableViewCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    if (path.row >= 0 && path.row < displayedContacts.size()) {
        const ShortContact& contact = displayedContacts.at(path.row);
        cell->displayNameLabel->setText(displayName(contact).toUpper());
        cell->emailLabel->setText(contact.email);
        cell->setAccessibilityIdentifier(QStringLiteral("contact: ") + contact.email);
    } else if (path.row == 0 && typedTextFindsNobody()) {
        cell->displayNameLabel->setText(QStringLiteral("NO DISCUSSIONS FOUND"));
        cell->emailLabel->setText(QString());
        cell->setAccessibilityIdentifier(QStringLiteral("noContactFound"));
    } else {
        cell->displayNameLabel->setText(QString());
        cell->emailLabel->setText(QString());
    }
    return cell;
}

void MessagesViewController::contactsTableViewDidSelectRowAt(const platform::IndexPath& path)
{
    // The row that says nothing was found ends the search as the search key does: narrowed to nobody.
    if (typedTextFindsNobody()) {
        if (m_searchBar)
            platform::TextField::endEditing(m_searchBar, true);
        searchBarSearchButtonClicked(m_searchBar);
        return;
    }
    std::optional<ShortContact> picked;
    if (path.row >= 0 && path.row < displayedContacts.size()) {
        picked = displayedContacts.at(path.row);
        searchText = displayName(*picked);
        if (m_searchBar)
            m_searchBar->setText(searchText);
    }
    if (m_searchBar)
        platform::TextField::endEditing(m_searchBar, true);
    endSearch(picked);
}

void MessagesViewController::contactsTableViewTapped(platform::GestureRecognizer& recognizer)
{
    platform::TableView* table = m_contactsTableView;
    if (!table)
        return;
    const QPointF point = recognizer.location(table) + table->contentOffset();
    const std::optional<platform::IndexPath> row = table->indexPathForRow(point);
    if (row && row->row < table->numberOfRows(row->section)) {
        table->selectRow(*row, true);
        didSelectRow(table, *row);
        return;
    }
    // A click on the discussions seen through the veil, with nothing typed (a text cleared) and the inbox
    // not narrowed: the search ends without a reload and the discussion clicked opens. The click had only
    // ended the search, the inbox greyed until it did.
    const bool nothingTyped = !m_searchBar || m_searchBar->text().isEmpty();
    if (platform::TableView* inbox = m_conversationsTable; inbox && nothingTyped && !selectedContact) {
        const QPointF at = recognizer.location(inbox) + inbox->contentOffset();
        const std::optional<platform::IndexPath> discussion = inbox->indexPathForRow(at);
        if (discussion && discussion->row < inbox->numberOfRows(discussion->section)) {
            endSearchWithoutReload();
            didSelectRow(inbox, *discussion);
            return;
        }
    }
    endSearch(std::nullopt);
}

void MessagesViewController::fadeOutSearch()
{
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
    QPointer<platform::TableView> table(m_contactsTableView.data());
    QPointer<platform::View> overlay(m_transParentView.data());
    if (table)
        table->setAlpha(1);
    if (overlay)
        overlay->setAlpha(1);
    platform::animate(
        contactsTableFadeDuration,
        [table, overlay] {
            if (table)
                table->setAlpha(0);
            if (overlay)
                overlay->setAlpha(0);
        },
        [table](bool) {
            if (table)
                table->setHidden(true);
        });
}

void MessagesViewController::endSearch(const std::optional<ShortContact>& contact)
{
    selectedContact = contact;
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
    filterMessagesForContact(contact);
    fadeOutSearch();
}

void MessagesViewController::endSearchWithoutReload()
{
    fadeOutSearch();
}

// ---- Empty states

QRectF MessagesViewController::emptyScreenFrame()
{
    const QRectF bounds = view()->bounds();
    if (!selectedContact)
        return bounds;
    return QRectF(0, bounds.top() + emptyScreenContactOffset, bounds.width(), bounds.height() - emptyScreenContactOffset);
}

void MessagesViewController::showEmptyScreen(EmptyScreenType type)
{
    removeBottomSpinner();
    if (m_emptyScreen && m_emptyScreen->type) {
        if (*m_emptyScreen->type == type)
            return;
        hideEmptyScreen(*m_emptyScreen->type, true);
    }
    const QRectF frame = emptyScreenFrame();
    EmptyScreen* shown = EmptyScreen::instanceFromNibWithType(type, this, frame, frame.center(), context.get(),
        selectedContact ? &*selectedContact : nullptr);
    if (!shown)
        return;
    m_emptyScreen = shown;
    shown->setAlpha(0);
    view()->addSubview(shown);
    shown->show();
    shown->raise();
    QPointer<EmptyScreen> fading(shown);
    platform::animate(emptyScreenFadeDuration, [fading] {
        if (fading)
            fading->setAlpha(1);
    });
}

void MessagesViewController::hideEmptyScreen(EmptyScreenType type, bool hideAny)
{
    if (!m_emptyScreen || !(hideAny || m_emptyScreen->type == type))
        return;
    QPointer<EmptyScreen> fading(m_emptyScreen.data());
    // Gone from the screen's point of view at once, so the next state is made afresh; the view itself
    // stays for its fade.
    m_emptyScreen = nullptr;
    fading->delegate = nullptr;
    platform::animate(
        emptyScreenFadeDuration,
        [fading] {
            if (fading)
                fading->setAlpha(0);
        },
        [fading](bool) {
            if (fading) {
                fading->removeFromSuperview();
                fading->deleteLater();
            }
        });
}

void MessagesViewController::buttonTapped(EmptyScreen* screen)
{
    if (!screen || !screen->type)
        return;
    switch (*screen->type) {
    case EmptyScreenType::conversations:
        hideEmptyScreen(EmptyScreenType::conversations);
        gotoMyClients(context == nullptr);
        return;
    case EmptyScreenType::noInternet:
        if (currentlyOffline())
            return;
        hideEmptyScreen(EmptyScreenType::noInternet);
        viewWillAppear(false);
        return;
    case EmptyScreenType::noConversationsWithContact:
        hideEmptyScreen(EmptyScreenType::noConversationsWithContact);
        if (m_searchBar)
            m_searchBar->setText(QString());
        endSearch(std::nullopt);
        return;
    default:
        gotoMyClients(true);
        return;
    }
}

// ---- Ways out

void MessagesViewController::gotoMyClients(bool withoutShareMode)
{
    QPointer<MessagesViewController> self(this);
    platform::dispatchMain([self, withoutShareMode] {
        if (!self)
            return;
        auto* list = qobject_cast<VeltmoorUserListViewController*>(StoryboardNames::viewController(
            StoryboardName::contacts, Constants::ViewControllerIdentifiers::VeltmoorUserListViewController));
        if (!list)
            return;
        list->parentVC = self.data();
        list->shareMode = true;
        list->context = self->context;
        if (UserManager::sharedManager().currentUser()) {
            list->titleText = UserManager::sharedManager().currentUserRole() == Role::Broker
                ? QStringLiteral("select client").toUpper()
                : QStringLiteral("select agent").toUpper();
        }
        if (self->selectedContact)
            list->scrollToEmail = self->selectedContact->email;
        if (withoutShareMode)
            list->shareMode = false;
        if (platform::NavigationController* navigation = self->navigationController())
            navigation->pushViewController(list, true);
        else
            list->deleteLater();
    });
}

void MessagesViewController::handleGoToMyClients(QObject*)
{
    gotoMyClients();
}

void MessagesViewController::unwindFromSendingMessage()
{
    hideEmptyScreen(EmptyScreenType::conversations, true);
}

void MessagesViewController::dismiss(QObject*)
{
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
    if (qobject_cast<AccountViewController*>(parentVC.data())) {
        platform::NavigationController* navigation = navigationController();
        if (!navigation)
            return;
        dismissWithFade(navigation, navigation->viewWindow());
        return;
    }
    if (platform::ViewController* presenter = presentingViewController())
        presenter->dismiss(true);
}

void MessagesViewController::dismissToPropertiesTable()
{
    if (!DeviceManager::sharedInstance().iPhone())
        return;
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void MessagesViewController::dismissToTagsView()
{
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// ---- Connectivity, spinner, pictures

void MessagesViewController::networkStatusChanged(const platform::Notification* notification)
{
    const platform::Reachability::Status status = platform::Reachability::shared().status();
    noConnection = status == platform::Reachability::Status::Offline || status == platform::Reachability::Status::Unknown;
    VeltmoorViewController::networkStatusChanged(notification);
}

void MessagesViewController::showBottomSpinner()
{
    if (!m_conversationsTable || !m_loadingSpinner || m_conversationsTable->tableFooterView() == m_loadingSpinner)
        return;
    m_loadingSpinner->setFrame(QRectF(0, 0, view()->bounds().width(), loadingFooterHeight));
    m_loadingSpinner->setHidden(false);
    m_conversationsTable->setTableFooterView(m_loadingSpinner);
}

void MessagesViewController::removeBottomSpinner()
{
    if (!m_conversationsTable || !m_loadingSpinner || m_conversationsTable->tableFooterView() != m_loadingSpinner)
        return;
    // Kept for the next time rather than deleted with the footer.
    platform::View* spinner = m_conversationsTable->takeTableFooterView();
    spinner->setParent(view());
    spinner->setHidden(true);
}

void MessagesViewController::profileImageLoadedCallback(const std::shared_ptr<Conversation>&)
{
    if (m_conversationsTable)
        m_conversationsTable->reloadData();
}
