// The contact list's data: loading the groups and the contacts, the alphabetical sections, the group
// bookkeeping the group screens read, the empty states, removal, and the search and group filters.
#include "Veltmoor/People/VeltmoorUserListViewController.h"

#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/TestObjects.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/AgentLinks.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/core/Text.h"
#include "platform/ui/Animation.h"

#include <QMultiHash>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

using Contacts = VeltmoorUserListViewController::Contacts;
using SectionTable = VeltmoorUserListViewController::SectionTable;

bool isLatinCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// Sorts by the lower-cased name, each key made once rather than in every comparison.
void sortByName(Contacts& contacts)
{
    QList<std::pair<QString, std::shared_ptr<VeltmoorContact>>> keyed;
    keyed.reserve(contacts.size());
    for (const auto& contact : contacts)
        keyed.append({ contact->displayName.toLower(), contact });
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        contacts[i] = keyed.at(i).second;
}

} // namespace

// ---- Loading

void VeltmoorUserListViewController::refresh()
{
    showBottomSpinner();
    didLoadContacts = false;
    if (UserManager::sharedManager().currentUserRole() == Role::Broker) {
        getContactGroups();
        getClients();
        getClientRequests();
    } else {
        getAgents();
    }
    refreshData = false;
}

void VeltmoorUserListViewController::getContactGroups()
{
    QPointer<VeltmoorUserListViewController> self(this);
    APIClient::sharedClient().getClientGroups([self](APIResponse<QList<ClientGroup>> response) {
        ZarHUD::sharedHUD().hideAfterDelay(Constants::loadingScreenMinimumTimoutDuration, {});
        if (!self)
            return;
        if (!response.isSuccess()) {
            DebugManager::debug(QStringLiteral("failed to obtain client groupId to name mapping"));
            return;
        }
        QList<ClientGroup> groups = response.value();
        std::sort(groups.begin(), groups.end(), [](const ClientGroup& a, const ClientGroup& b) { return a.name < b.name; });
        if (Testing::ClientCollaboration)
            groups = TestObjects::clientGroupArray();
        // The service's list is the whole truth: a group it no longer lists goes, so the group screens
        // never offer a group that moving a client into would fail.
        self->clientGroupsByIdentifier.clear();
        for (const ClientGroup& group : groups)
            self->clientGroupsByIdentifier.insert(group.id, group);
        if (!self->allContacts.isEmpty()) {
            self->updateGroupMembershipCounts();
            self->resetContactsGroupDisplayStatus();
        }
    });
}

void VeltmoorUserListViewController::getContacts(ContactType type)
{
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        ZarHUD::sharedHUD().hide(true);
        removeBottomSpinner();
        showEmptyScreen(EmptyScreenType::noAgents);
        return;
    }
    isWaitingForContacts = true;
    QPointer<VeltmoorUserListViewController> self(this);
    auto done = [self](APIResponse<Contacts> response) {
        if (self)
            self->getContactsCompletionHandler(&response);
    };
    if (type == ContactType::client)
        APIClient::sharedClient().getClients(done);
    else
        APIClient::sharedClient().getAgents(done);
}

void VeltmoorUserListViewController::getContactsCompletionHandler(const APIResponse<Contacts>* response)
{
    isWaitingForContacts = false;
    // The footer goes whatever the outcome, so a failure or an empty answer never looks like a load
    // that is still running.
    removeBottomSpinner();
    if (response && !response->isSuccess()) {
        DebugManager::debug(QStringLiteral("error retrieving contacts with getContactsCompletionHandler"));
        ZarHUD::sharedHUD().hide(true);
        QPointer<VeltmoorUserListViewController> self(this);
        ViewControllerExtension::presentLoadFailureAlert(this, QStringLiteral("Unable to load"),
            Constants::loadFailureMessage(response->error()), [self] {
                if (self)
                    self->refresh();
            });
        return;
    }
    if (response) {
        allContacts = response->value();
        if (UserManager::sharedManager().currentUserRole() == Role::Client)
            sayEndedLinks(allContacts);
        // Any answer counts as loaded, an empty one too: the network's return must not reload an
        // agent without clients over and over.
        didLoadContacts = true;
    }
    hideEmptyScreen();
    if (!allContacts.isEmpty()) {
        resetContactsGroupDisplayStatus();
        updateGroupMembershipCounts();
        reloadMasterTableData();
        bounceFirstCell();
        if (scrollToName || scrollToEmail)
            doScrollToName();
    } else {
        // The rows of an earlier answer go too (the last agent who ended the link): the empty state does not
        // stand over a list that still holds them.
        if (response)
            reloadMasterTableData();
        switch (UserManager::sharedManager().currentUserRole()) {
        case Role::Client:
            showEmptyScreen(EmptyScreenType::noAgents);
            break;
        case Role::Broker:
            showEmptyScreen(EmptyScreenType::noClients);
            break;
        case Role::Unknown:
            break;
        }
    }
    ZarHUD::sharedHUD().hide(true);
}

void VeltmoorUserListViewController::sayEndedLinks(const Contacts& agents)
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user || !m_linkEndedLabel)
        return;
    const QList<AgentLinks::Ended> ended = AgentLinks::shared().update(user->email(), agents);
    if (ended.isEmpty())
        return;
    // Words on the list, not a question: the change may come while she types in its search, and a push
    // never takes the focus from her.
    m_linkEndedLabel->setText(AgentLinks::notice(ended));
    m_linkEndedLabel->setHidden(false);
    m_linkEndedLabel->raise();
    viewDidLayoutSubviews();
}

// ---- Clients who invited the agent

void VeltmoorUserListViewController::getClientRequests()
{
    // The directory asks; a list opened to share with or pick a client is there for something else.
    if (shareMode || clientSelectionDelegate)
        return;
    QPointer<VeltmoorUserListViewController> self(this);
    APIClient::sharedClient().getClientRequests([self](APIResponse<Contacts> response) {
        if (!self || !response.isSuccess())
            return; // the clients' own load says what failed
        for (const auto& request : response.value()) {
            if (!self->m_askedRequests.contains(request->objectId())) {
                self->m_askedRequests.insert(request->objectId());
                self->m_waitingRequests.append(request);
            }
        }
        self->askAboutNextRequest();
    });
}

void VeltmoorUserListViewController::askAboutNextRequest()
{
    if (m_requestQuestion || m_waitingRequests.isEmpty())
        return;
    if (!isViewLoaded() || !view()->isVisible()) {
        // Asked when the list shows again (it loads again as it appears).
        for (const auto& request : std::as_const(m_waitingRequests))
            m_askedRequests.remove(request->objectId());
        m_waitingRequests.clear();
        return;
    }
    // A question over the search he is typing in would take his keys (Return answers it): it waits until
    // the search ends (searchBarTextDidEndEditing asks it then).
    if (m_searchBar && m_searchBar->searchTextField() && m_searchBar->searchTextField()->isFirstResponder())
        return;
    const std::shared_ptr<VeltmoorContact> request = m_waitingRequests.takeFirst();
    const QString name = request->getDisplayName();
    const QString email = request->user ? request->user->email() : QString();
    const QString invited = email.isEmpty() || email == name ? QStringLiteral("They invited you on Veltmoor.")
                                                             : QStringLiteral("%1 invited you on Veltmoor.").arg(email);
    const QString choice = QStringLiteral("Accept to add them to your clients; refuse to end their invitation.");
    auto* alert = new AlertController(
        QStringLiteral("%1 asks you to be their agent").arg(name), std::nullopt, AlertControllerStyle::alert);
    // The alert's words in its capitals; what she wrote with the invitation between them, as she wrote it.
    alert->setMessage(request->note.isEmpty()
            ? platform::text::toUpper(invited + u' ' + choice)
            : platform::text::toUpper(invited) + QStringLiteral("\n\n\u201C") + request->note + QStringLiteral("\u201D\n\n")
                + platform::text::toUpper(choice));
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    QPointer<VeltmoorUserListViewController> self(this);
    // Cancel leaves the invitation waiting: this list asks again when it is opened anew.
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::normal, [self](AlertAction&) {
        if (!self)
            return;
        self->m_requestQuestion = nullptr;
        self->askAboutNextRequest();
    }));
    alert->addAction(std::make_shared<AlertAction>(
        QStringLiteral("REFUSE"), AlertActionStyle::destructive, [self, request](AlertAction&) {
            if (self)
                self->answerRequest(request, false);
        }));
    auto accept = std::make_shared<AlertAction>(
        QStringLiteral("ACCEPT"), AlertActionStyle::preferred, [self, request](AlertAction&) {
            if (self)
                self->answerRequest(request, true);
        });
    alert->addAction(accept);
    alert->setActionLayout(ActionLayout::automatic);
    m_requestQuestion = alert;
    present(alert, true);
}

void VeltmoorUserListViewController::answerRequest(const std::shared_ptr<VeltmoorContact>& request, bool accept)
{
    m_requestQuestion = nullptr;
    QPointer<VeltmoorUserListViewController> self(this);
    auto answered = [self](const platform::Error* error) {
        if (!self)
            return;
        if (error) {
            // The invitation still waits on the service: the next load of the list asks again.
            ViewControllerExtension::presentConnectionErrorNotification(self, *error);
        }
        self->refresh();
        self->askAboutNextRequest();
    };
    if (accept) {
        APIClient::sharedClient().acceptClient(
            request->objectId(), [answered, request, self](APIResponse<std::shared_ptr<VeltmoorContact>> response) {
                if (self && response.isError())
                    self->m_askedRequests.remove(request->objectId());
                const platform::Error failure = response.isError() ? response.error() : platform::Error();
                answered(response.isError() ? &failure : nullptr);
            });
    } else {
        APIClient::sharedClient().deleteClient(request->objectId(), [answered, request, self](APIResponse<bool> response) {
            const bool failed = !response.isSuccess() || !response.value();
            if (self && failed)
                self->m_askedRequests.remove(request->objectId());
            const platform::Error failure = response.isError() ? response.error() : platform::Error();
            answered(failed ? &failure : nullptr);
        });
    }
}

// ---- Sections

QString VeltmoorUserListViewController::sectionTitle(const QString& displayName)
{
    if (displayName.isEmpty())
        return QStringLiteral("#");
    // Most names start with a plain letter that no mark follows: no need for the full case mapping.
    const QChar first = displayName.at(0);
    if (first.unicode() < 0x80 && (displayName.size() == 1 || displayName.at(1).unicode() < 0x300)) {
        const QChar upper = first.toUpper();
        return isLatinCapital(upper) ? QString(upper) : QStringLiteral("#");
    }
    // The full mapping ("ß" becomes "SS"), then the first character as a reader sees it: an "E" with
    // a combining accent is not the letter "E".
    const QString upper = displayName.toUpper();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, upper);
    const qsizetype end = finder.toNextBoundary();
    if (end == 1 && isLatinCapital(upper.at(0)))
        return QString(upper.at(0));
    return QStringLiteral("#");
}

Contacts VeltmoorUserListViewController::getAllNameMatches(const QString& title, const VeltmoorContact* removedContact)
{
    Contacts result;
    if (allContacts.isEmpty())
        return result;
    const Contacts walked = allContacts;
    for (const auto& contact : walked) {
        if (removedContact && contact->objectId() == removedContact->objectId()) {
            allContacts.removeOne(contact);
            continue;
        }
        if (sectionTitle(contact->displayName) == title)
            result.append(contact);
    }
    sortByName(result);
    return result;
}

void VeltmoorUserListViewController::reloadMasterTableData()
{
    masterTableData.clear();
    activeSections.clear();
    // One pass files every contact; asking each title for its matches would walk the list 27 times.
    QHash<QString, Contacts> buckets;
    for (const auto& contact : std::as_const(allContacts))
        buckets[sectionTitle(contact->displayName)].append(contact);
    for (const QString& title : Constants::TableViewAlphabeticSections()) {
        Contacts section = buckets.value(title);
        sortByName(section);
        masterTableData.insert(title, section);
        if (!section.isEmpty())
            activeSections.append(title);
    }
    dataFilteredByGroup = masterTableData;
    dataFilteredByQuery = masterTableData;
    filterDataByGroup();
    filterDataByQuery(query);
    displayedTableData = determineIntersection(dataFilteredByGroup, dataFilteredByQuery);
    sectionTitlesByIndex = activeSections;
    if (platform::TableView* table = clientsTable()) {
        table->reloadData();
        QList<int> sections;
        for (int i = 0; i < table->numberOfSections(); ++i)
            sections.append(i);
        if (!sections.isEmpty())
            table->reloadSections(sections, platform::TableView::RowAnimation::bottom);
    }
    removeBottomSpinner();
}

// ---- Group bookkeeping

void VeltmoorUserListViewController::resetContactsGroupDisplayStatus()
{
    // A group switched off on the groups screen stays off through every later load of this list (a push's
    // among them): only the user switches it on again. A group new to the list is shown.
    QHash<qint64, bool> states;
    for (auto it = clientGroupsByIdentifier.cbegin(); it != clientGroupsByIdentifier.cend(); ++it)
        states.insert(it.key(), groupDisplayStateByID.value(it.key(), true));
    groupDisplayStateByID = states;
}

void VeltmoorUserListViewController::updateGroupMembershipCounts()
{
    QHash<qint64, int> counts;
    for (auto it = clientGroupsByIdentifier.cbegin(); it != clientGroupsByIdentifier.cend(); ++it)
        counts.insert(it.key(), 0);
    for (const auto& contact : std::as_const(allContacts)) {
        if (contact->groupId && counts.contains(*contact->groupId))
            ++counts[*contact->groupId];
    }
    groupMembershipCount = counts;
    if (!counts.isEmpty())
        groupMembershipsCounted = true;
}

// ---- Empty state

void VeltmoorUserListViewController::showEmptyScreen(EmptyScreenType type)
{
    if (m_addButton)
        m_addButton->setHidden(true);
    const QRectF bounds = view()->bounds();
    if (!m_emptyScreen)
        m_emptyScreen = EmptyScreen::instanceFromNibWithType(type, this, bounds, bounds.center());
    if (!m_emptyScreen)
        return;
    m_emptyScreen->updatePlacement(bounds);
    m_emptyScreen->setAlpha(0);
    view()->addSubview(m_emptyScreen);
    m_emptyScreen->updatePlacement(emptyScreenFrame(), emptyScreenFrame().center());
    m_emptyScreen->show();
    m_emptyScreen->raise();
    QPointer<EmptyScreen> shown(m_emptyScreen);
    platform::animate(emptyScreenFadeDuration, [shown] {
        if (shown)
            shown->setAlpha(1);
    });
}

void VeltmoorUserListViewController::hideEmptyScreen()
{
    if (m_addButton)
        m_addButton->setHidden(false);
    if (m_emptyScreen) {
        m_emptyScreen->removeFromSuperview();
        m_emptyScreen->deleteLater();
    }
    m_emptyScreen = nullptr;
}

// ---- Removal

void VeltmoorUserListViewController::deleteContact(
    const std::shared_ptr<VeltmoorContact>& contact, const platform::IndexPath& /*where it was when asked*/)
{
    if (!contact)
        return;
    QPointer<VeltmoorUserListViewController> self(this);
    APIClient::sharedClient().deleteClient(contact->objectId(), [self, contact](APIResponse<bool> response) {
        if (!self)
            return;
        if (response.isSuccess() && response.value()) {
            // Where his row is now: a load (a push's) may have moved it while the removal was on its way.
            // A row not shown (the search hides it) still leaves the list's data.
            if (const std::optional<platform::IndexPath> now = self->indexPathOf(contact->objectId()))
                self->deleteLocalContact(self->contactAt(*now), *now);
            else
                self->updateMasterTableDataForRemovedContact(*contact);
            return;
        }
        // The service kept the client: the row stays, and the user hears why nothing changed.
        ViewControllerExtension::presentConnectionErrorNotification(
            self, response.isError() ? response.error() : platform::Error());
    });
}

void VeltmoorUserListViewController::deleteLocalContact(
    const std::shared_ptr<VeltmoorContact>& contact, const platform::IndexPath& indexPath)
{
    const QString title = sectionTitlesByIndex.value(indexPath.section);
    if (!masterTableData.contains(title))
        return;
    const Contacts section = masterTableData.value(title);
    if (indexPath.row < 0 || indexPath.row >= section.size())
        return;
    if (section.size() > 1
        && std::none_of(section.cbegin(), section.cend(),
            [&](const auto& other) { return other->objectId() == contact->objectId(); }))
        return;
    platform::TableView* table = clientsTable();
    const bool onlyRowShown = table && table->numberOfRows(indexPath.section) <= 1;
    updateMasterTableDataForRemovedContact(*contact);
    if (!table)
        return;
    table->beginUpdates();
    if (onlyRowShown)
        table->deleteSections({ indexPath.section }, platform::TableView::RowAnimation::fade);
    else
        table->deleteRows({ indexPath }, platform::TableView::RowAnimation::fade);
    table->endUpdates();
}

void VeltmoorUserListViewController::updateMasterTableDataForRemovedContact(const VeltmoorContact& contact)
{
    masterTableData.clear();
    activeSections.clear();
    for (const QString& title : Constants::TableViewAlphabeticSections()) {
        const Contacts section = getAllNameMatches(title, &contact);
        masterTableData.insert(title, section);
        if (!section.isEmpty())
            activeSections.append(title);
    }
    dataFilteredByGroup = masterTableData;
    dataFilteredByQuery = masterTableData;
    filterDataByGroup();
    filterDataByQuery(query);
    sectionTitlesByIndex = activeSections;
    // The removed client leaves his group's count too: the groups screen and the group picker read it.
    updateGroupMembershipCounts();
}

// ---- Filters

void VeltmoorUserListViewController::filterDataByQuery(const QString& text)
{
    SectionTable result;
    const QString needle = text.toLower();
    for (auto it = masterTableData.cbegin(); it != masterTableData.cend(); ++it) {
        Contacts kept;
        for (const auto& contact : it.value()) {
            if (needle.isEmpty() || contact->displayName.toLower().contains(needle))
                kept.append(contact);
        }
        if (!kept.isEmpty())
            result.insert(it.key(), kept);
    }
    dataFilteredByQuery = result;
}

void VeltmoorUserListViewController::filterDataByGroup()
{
    SectionTable result;
    for (auto it = masterTableData.cbegin(); it != masterTableData.cend(); ++it) {
        Contacts kept;
        for (const auto& contact : it.value()) {
            const auto state = contact->groupId ? groupDisplayStateByID.constFind(*contact->groupId)
                                                : groupDisplayStateByID.cend();
            const bool shown = state != groupDisplayStateByID.cend() ? state.value() : shouldDisplayUngroupedContacts;
            if (shown)
                kept.append(contact);
        }
        result.insert(it.key(), kept);
    }
    dataFilteredByGroup = result;
}

SectionTable VeltmoorUserListViewController::determineIntersection(const SectionTable& a, const SectionTable& b)
{
    SectionTable result;
    QStringList titles;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend())
            continue;
        // Membership by the contacts' equality; the same record is the usual case and the cheapest test,
        // and only records of the same name can be equal.
        QSet<const VeltmoorContact*> same;
        QMultiHash<QString, const VeltmoorContact*> byName;
        for (const auto& contact : other.value()) {
            same.insert(contact.get());
            byName.insert(contact->displayName, contact.get());
        }
        Contacts kept;
        for (const auto& contact : it.value()) {
            bool found = same.contains(contact.get());
            for (auto candidate = byName.constFind(contact->displayName); !found && candidate != byName.cend()
                 && candidate.key() == contact->displayName;
                 ++candidate)
                found = contact->isEqual(candidate.value());
            if (found)
                kept.append(contact);
        }
        if (!kept.isEmpty()) {
            result.insert(it.key(), kept);
            titles.append(it.key());
        }
    }
    std::sort(titles.begin(), titles.end());
    sectionTitlesByIndex = titles;
    return result;
}

void VeltmoorUserListViewController::refreshDisplayedData()
{
    if (UserManager::sharedManager().currentUserRole() == Role::Broker) {
        displayedTableData = determineIntersection(dataFilteredByQuery, dataFilteredByGroup);
        return;
    }
    // Agents are not grouped: the text alone decides.
    SectionTable shown;
    QStringList titles;
    for (auto it = dataFilteredByQuery.cbegin(); it != dataFilteredByQuery.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        shown.insert(it.key(), it.value());
        titles.append(it.key());
    }
    std::sort(titles.begin(), titles.end());
    displayedTableData = shown;
    sectionTitlesByIndex = titles;
}

void VeltmoorUserListViewController::applySearchText(const QString& text)
{
    if (!text.isEmpty()) {
        query = text;
        filterDataByQuery(text);
    } else {
        query.clear();
        dataFilteredByQuery = masterTableData;
        sectionTitlesByIndex = activeSections;
    }
    if (platform::TableView* table = clientsTable())
        table->reloadData();
    if (m_noMatchLabel) {
        bool none = !query.isEmpty();
        for (auto section = dataFilteredByQuery.cbegin(); none && section != dataFilteredByQuery.cend(); ++section)
            none = section.value().isEmpty();
        const bool agent = UserManager::sharedManager().currentUserRole() == Role::Broker;
        m_noMatchLabel->setText(agent ? QStringLiteral("NO CLIENTS FOUND") : QStringLiteral("NO AGENTS FOUND"));
        m_noMatchLabel->setHidden(!none);
        if (none)
            m_noMatchLabel->raise();
    }
}

// ---- Scroll to a name

std::optional<platform::IndexPath> VeltmoorUserListViewController::getIndexPathForName() const
{
    int section = 0;
    for (const QString& title : Constants::TableViewAlphabeticSections()) {
        const auto entry = displayedTableData.constFind(title);
        if (entry == displayedTableData.cend())
            continue;
        int row = 0;
        for (const auto& contact : entry.value()) {
            const bool match = scrollToName ? *scrollToName == contact->displayName
                                            : (scrollToEmail && contact->user && *scrollToEmail == contact->user->email());
            if (match)
                return platform::IndexPath { section, row };
            ++row;
        }
        ++section;
    }
    return std::nullopt;
}

void VeltmoorUserListViewController::doScrollToName()
{
    if (const std::optional<platform::IndexPath> path = getIndexPathForName(); path && clientsTable()) {
        // Only as far as the row needs to be seen: taking it to the top hid the clients above it (the
        // first of them too) whenever it stood in view already.
        clientsTable()->scrollToRow(*path, platform::TableView::ScrollPosition::none, true);
        clientsTable()->selectRow(*path, true, platform::TableView::ScrollPosition::none);
        QPointer<VeltmoorUserListViewController> self(this);
        const platform::IndexPath highlighted = *path;
        QTimer::singleShot(int(highlightSeconds * 1000), this, [self, highlighted] {
            if (self)
                self->timerHandler(highlighted);
        });
    }
    // A request is tried once.
    scrollToName.reset();
    scrollToEmail.reset();
}

void VeltmoorUserListViewController::timerHandler(const platform::IndexPath& path)
{
    if (platform::TableView* table = clientsTable())
        table->deselectRow(path, true);
}
