/*
 * Lists the agent's groups and writes the chosen one straight into the screen that opened the
 * picker, either a client's card or the form for adding a client. That screen is the delegate, and
 * it must be set before the view loads, because the groups and member counts are reached through
 * the delegate's own contact list. The picker keeps no choice of its own: a row's tap stores it in
 * the presenter, and the reload that follows reads it back to place the check mark. The picker
 * closes either a moment after a choice or through Done, which first insists on a group.
 */
#include "Veltmoor/People/ClientGroupSelectionViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/People/AddClientViewController.h"
#include "Veltmoor/People/ClientDetailViewController.h"
#include "Veltmoor/People/ClientGroupSelectionTableViewCell.h"
#include "Veltmoor/People/ClientGroupsScreen.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QTimer>

// The font is looked up on the first call and the result kept, a failed look-up included, so the
// font has to be available before the first row is set up. Callers supply their own fallback for
// an empty result.
std::optional<QFont> ClientGroupSelectionViewController::cellFont()
{
    static const std::optional<QFont> font = UIFont::named(Constants::Fonts::GloberKernedBook, 13);
    return font;
}

ClientGroupSelectionViewController::ClientGroupSelectionViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

ClientGroupSelectionViewController::~ClientGroupSelectionViewController()
{
    DebugManager::debug(QStringLiteral("ClientGroupSelectionViewController deinit"));
}

void ClientGroupSelectionViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("ClientGroupSelectionViewController"));
    m_groupsTableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_groupsTableView->setAccessibilityIdentifier(QStringLiteral("groupsTableView"));
    m_groupsTableView->registerCellClass<ClientGroupSelectionTableViewCell>(
        Constants::CellIdentifiers::ClientGroupSelectionTableViewCellIdentifier);
    // Rows answer their own taps; the table's selection stays unused.
    m_groupsTableView->setAllowsSelection(false);
    m_groupsTableView->setDataSource(this);
    m_groupsTableView->setDelegate(this);
    setView(root);
}

void ClientGroupSelectionViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("ClientGroupSelectionViewController")));
    configureNavBar();
    configureTableView();
    // The groups are copied and sorted once per load; a group added to the list afterwards does
    // not appear in this picker. Without a contact list the table stays empty.
    if (VeltmoorUserListViewController* list = contactList())
        sortedGroups = sortGroups(list->clientGroupsByIdentifier);
}

void ClientGroupSelectionViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // Refreshes check marks and member counts, which are read from the presenter and its list for
    // each row; the names and their order stay as loaded.
    m_groupsTableView->reloadData();
}

void ClientGroupSelectionViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    m_groupsTableView->setFrame(QRectF(0, top, bounds.width(), bounds.height() - top));
    // The table fills everything below the top inset, so the indicator has to be raised above it
    // after each layout.
    bringConnectivityIndicatorToFrontIfNecessary();
}

int ClientGroupSelectionViewController::supportedInterfaceOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void ClientGroupSelectionViewController::configureNavBar()
{
    const ClientGroupsScreen::Bar bar = ClientGroupsScreen::configureBar(this, QStringLiteral("SELECT A GROUP"),
        QStringLiteral("groupPickerTitle"), QStringLiteral("groupPickerDone"), &ClientGroupSelectionViewController::doneButtonTapped);
    m_titleLabel = bar.title;
    m_doneButton = bar.done;
}

void ClientGroupSelectionViewController::configureTableView()
{
    ClientGroupsScreen::addEmptyFooter(m_groupsTableView, view()->bounds().width());
}

QList<ClientGroup> ClientGroupSelectionViewController::sortGroups(const QHash<qint64, ClientGroup>& groups) const
{
    return ClientGroup::sorted(groups);
}

// Both possible presenters hold the contact list as their own delegate, so it is found in two
// steps. The result is null when the presenter is gone or of another type, or when the list itself
// is gone; callers have to check.
VeltmoorUserListViewController* ClientGroupSelectionViewController::contactList() const
{
    if (auto* card = qobject_cast<ClientDetailViewController*>(delegate.data()))
        return card->delegate.data();
    if (auto* form = qobject_cast<AddClientViewController*>(delegate.data()))
        return form->delegate.data();
    return nullptr;
}

// Empty means that there is no presenter to ask, which differs from a presenter holding the
// Ungrouped identifier: an empty result marks no row at all.
std::optional<qint64> ClientGroupSelectionViewController::currentChoice() const
{
    if (auto* card = qobject_cast<ClientDetailViewController*>(delegate.data()))
        return card->newClientGroupId;
    if (auto* form = qobject_cast<AddClientViewController*>(delegate.data()))
        return form->selectedGroupId;
    return std::nullopt;
}

// ---- Table

int ClientGroupSelectionViewController::numberOfSections(platform::TableView*)
{
    return 1;
}

int ClientGroupSelectionViewController::numberOfRows(platform::TableView*, int)
{
    // One row per group the agent has, however many.
    return int(sortedGroups.size());
}

qreal ClientGroupSelectionViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return CellHeight;
}

platform::TableViewCell* ClientGroupSelectionViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = qobject_cast<ClientGroupSelectionTableViewCell*>(
        table->dequeueReusableCell(Constants::CellIdentifiers::ClientGroupSelectionTableViewCellIdentifier));
    if (!cell)
        return new platform::TableViewCell;
    cell->delegate = this;
    // A row outside the sorted groups returns the cell without filling it, which keeps the at()
    // below within its range.
    if (path.row < 0 || path.row >= sortedGroups.size())
        return cell;
    const ClientGroup& group = sortedGroups.at(path.row);
    const std::optional<qint64> choice = currentChoice();
    // The presenter's list counts the members; without it every group reads empty.
    VeltmoorUserListViewController* list = contactList();
    const int count = list ? list->groupMembershipCount.value(group.id, 0) : 0;
    // With choice 7, only the row whose group has identifier 7 gets the mark; an empty choice is
    // tested first and never dereferenced.
    cell->setUpAppearance(group, choice && *choice == group.id, count);
    cell->setAccessibilityIdentifier(QStringLiteral("Table View Cell: ") + group.name);
    return cell;
}

// ---- Choosing

void ClientGroupSelectionViewController::setClientGroup(qint64 groupId)
{
    // The rows test this too, but the rule is kept here for any other caller: offline, the
    // presenter's choice stays untouched.
    if (currentlyOffline())
        return;
    if (auto* card = qobject_cast<ClientDetailViewController*>(delegate.data())) {
        // The identifier is stored before the field is refreshed, since the card's field shows the
        // stored choice.
        card->newClientGroupId = groupId;
        card->updateGroupField();
    } else if (auto* form = qobject_cast<AddClientViewController*>(delegate.data())) {
        form->selectedGroupId = groupId;
        form->updateCurrentGroupAs(groupId);
    }
    // Both the row losing the mark and the one gaining it need redrawing. The table exists only
    // after loadView, so a choice cannot be set before then.
    m_groupsTableView->reloadData();
}

void ClientGroupSelectionViewController::shouldDismissAfterDelay()
{
    // The picker may be destroyed during the delay, for instance after Done; the guarded pointer
    // then ends the callback early.
    QPointer<ClientGroupSelectionViewController> self(this);
    // Counts closings scheduled but not yet run. Quick taps on two different rows raise it to 2,
    // and each callback takes one off, whether or not it goes on to pop.
    ++m_pendingDismissals;
    // On the UI clock, as the slide that follows it.
    platform::AnimationClock::schedule(dismissDelay * 1000, [self] {
        if (!self)
            return;
        --self->m_pendingDismissals;
        // Membership is checked when the delay ends, not when it starts: if the picker has already
        // left the stack, another pop would remove a different screen.
        if (platform::NavigationController* navigation = self->navigationController();
            navigation && navigation->viewControllers().contains(self.data())) {
            // The form is told before the pop, and only on this delayed path; closing through Done
            // does not call it.
            if (auto* form = qobject_cast<AddClientViewController*>(self->delegate.data()))
                form->groupPickerClosesItself();
            navigation->popViewController(true);
        }
    });
}

void ClientGroupSelectionViewController::doneButtonTapped()
{
    // The two presenters are judged differently: the card by its stored identifier, the form by
    // whether its group field shows any text. Clearing the choice on a card stores Ungrouped, so
    // Done then prompts instead of closing. A form without a group field, or no presenter at all,
    // does not hold the picker open.
    bool mustChoose = false;
    if (auto* card = qobject_cast<ClientDetailViewController*>(delegate.data()))
        mustChoose = card->newClientGroupId == Constants::ContactGroupIDs::Ungrouped;
    else if (auto* form = qobject_cast<AddClientViewController*>(delegate.data()))
        mustChoose = form->clientGroupField() && form->clientGroupField()->text().isEmpty();
    if (mustChoose) {
        presentSelectGroupPrompt();
        return;
    }
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ClientGroupSelectionViewController::presentSelectGroupPrompt()
{
    present(Constants::Alert(QStringLiteral("PLEASE SELECT A GROUP"), QString(), QStringLiteral("OK")), true);
}
