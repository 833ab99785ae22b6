#include "Veltmoor/People/ClientGroupsViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ClientGroupsTableViewCell.h"
#include "Veltmoor/People/ClientGroupsScreen.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Search/SearchBar.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SwipeAction.h"
#include "platform/ui/View.h"

namespace {

// The title of the rename action: blanks, so only its picture shows.
const QString renameTitle = QStringLiteral("             ");

} // namespace

ClientGroupsViewController::ClientGroupsViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

ClientGroupsViewController::~ClientGroupsViewController()
{
    if (textInputController)
        textInputController->setDelegate(nullptr);
    DebugManager::debug(QStringLiteral("ClientGroupsViewController deinit"));
}

void ClientGroupsViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("ClientGroupsViewController"));
    m_groupsTableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_groupsTableView->setAccessibilityIdentifier(QStringLiteral("groupsTableView"));
    m_groupsTableView->registerCellClass<ClientGroupsTableViewCell>(Constants::CellIdentifiers::ClientGroupsTableViewCellIdentifier);
    // Rows answer their own taps.
    m_groupsTableView->setAllowsSelection(false);
    m_groupsTableView->setDataSource(this);
    m_groupsTableView->setDelegate(this);
    setView(root);
}

void ClientGroupsViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("ClientGroupsViewController")));
    if (parentVC) {
        groupDisplayStateByID = parentVC->groupDisplayStateByID;
        groupMembershipCount = parentVC->groupMembershipCount;
        groupsByIdentifier = parentVC->clientGroupsByIdentifier;
        displayedGroups = parentVC->clientGroupsByIdentifier.keys();
    }
    sortGroups();
    configureTableView();
    configureNavBar();
}

void ClientGroupsViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    view()->layoutIfNeeded();
}

void ClientGroupsViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    bounceCellAt(platform::IndexPath { 0, 0 });
}

void ClientGroupsViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    m_groupsTableView->setFrame(QRectF(0, top, bounds.width(), bounds.height() - top));
    if (textInputController && textInputController->isViewLoaded() && DeviceManager::sharedInstance().iPhone())
        textInputController->view()->setFrame(bounds);
    bringConnectivityIndicatorToFrontIfNecessary();
}

int ClientGroupsViewController::supportedInterfaceOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void ClientGroupsViewController::configureNavBar()
{
    const ClientGroupsScreen::Bar bar = ClientGroupsScreen::configureBar(this, QStringLiteral("SELECT GROUPS TO SHOW"),
        QStringLiteral("clientGroupsTitle"), QStringLiteral("clientGroupsDone"), &ClientGroupsViewController::doneButtonTapped);
    m_titleLabel = bar.title;
    m_doneButton = bar.done;
}

void ClientGroupsViewController::configureTableView()
{
    ClientGroupsScreen::addEmptyFooter(m_groupsTableView, view()->bounds().width());
}

void ClientGroupsViewController::sortGroups()
{
    // Identifiers without a group keep their places at the end.
    QList<qint64> known;
    QList<qint64> unknown;
    for (qint64 id : displayedGroups)
        (groupsByIdentifier.contains(id) ? known : unknown).append(id);
    std::sort(known.begin(), known.end(), [this](qint64 a, qint64 b) {
        const ClientGroup& left = groupsByIdentifier[a];
        const ClientGroup& right = groupsByIdentifier[b];
        if (ClientGroup::comesBefore(left, right))
            return true;
        if (ClientGroup::comesBefore(right, left))
            return false;
        return a < b;
    });
    displayedGroups = known + unknown;
}

// ---- Table

int ClientGroupsViewController::numberOfSections(platform::TableView*)
{
    return 1;
}

int ClientGroupsViewController::numberOfRows(platform::TableView*, int)
{
    // One row per group, however many the agent has.
    return int(displayedGroups.size());
}

qreal ClientGroupsViewController::heightForRow(platform::TableView*, const platform::IndexPath&)
{
    return rowHeight;
}

platform::TableViewCell* ClientGroupsViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = qobject_cast<ClientGroupsTableViewCell*>(
        table->dequeueReusableCell(Constants::CellIdentifiers::ClientGroupsTableViewCellIdentifier));
    if (!cell || path.row < 0 || path.row >= displayedGroups.size())
        return new platform::TableViewCell;
    cell->delegate = this;
    cell->setUpAppearance(displayedGroups.at(path.row));
    return cell;
}

bool ClientGroupsViewController::canEditRow(const platform::IndexPath& path) const
{
    if (path.section != 0 || path.row < 0 || path.row >= displayedGroups.size())
        return false;
    const auto group = groupsByIdentifier.constFind(displayedGroups.at(path.row));
    return group != groupsByIdentifier.cend() && group->name != ClientGroup::notGroupedName;
}

QList<platform::SwipeAction> ClientGroupsViewController::trailingSwipeActions(
    platform::TableView*, const platform::IndexPath& path)
{
    if (!canEditRow(path))
        return {};
    platform::SwipeAction rename;
    rename.style = platform::SwipeAction::Style::normal;
    rename.title = renameTitle;
    rename.patternImage = UIImage::named(QStringLiteral("swipe_rename_67")).value_or(QImage());
    QPointer<ClientGroupsViewController> self(this);
    rename.handler = [self](const platform::SwipeAction&, platform::IndexPath row, std::function<void(bool)> done) {
        if (self)
            self->beginRename(row);
        if (done)
            done(true);
    };
    return { rename };
}

void ClientGroupsViewController::bounceCellAt(const platform::IndexPath& path)
{
    auto* cell = qobject_cast<ClientGroupsTableViewCell*>(m_groupsTableView->cellForRow(path));
    if (!cell || !cell->containerView)
        return;
    cell->contentView()->setBackgroundColor(Constants::Colors::alabasterColor());
    const QRectF from = cell->containerView->frame();
    TableViewCellExtension::bounceFromFrame(from, from.translated(-swipeHintDistance, 0), cell->containerView);
}

// ---- Switching groups on and off

void ClientGroupsViewController::cellTapped(qint64 groupId)
{
    if (currentlyOffline())
        return;
    const auto state = groupDisplayStateByID.find(groupId);
    if (state != groupDisplayStateByID.end())
        state.value() = !state.value();
    m_groupsTableView->reloadData();
}

// ---- Renaming

void ClientGroupsViewController::beginRename(const platform::IndexPath& path)
{
    if (currentlyOffline() || textInputController)
        return;
    auto* input = new TextInputViewController;
    input->textFieldPlaceholder = QStringLiteral("Rename this group...");
    input->emptySaveErrorMessage = QStringLiteral("Please enter a group name.");
    input->setDelegate(this);
    textInputController = input;
    editedIndexPath = path;
    editedGroupId = path.section == 0 && path.row >= 0 && path.row < displayedGroups.size()
        ? std::optional<qint64>(displayedGroups.at(path.row))
        : std::nullopt;
    if (DeviceManager::sharedInstance().iPhone()) {
        addChild(input);
        view()->addSubview(input->view());
        input->view()->setFrame(view()->bounds());
        input->view()->raise();
        input->didMove(this);
    } else {
        NavigationManager::sharedInstance().shouldPresentTextInputModal(input);
    }
}

void ClientGroupsViewController::textInputViewController(
    TextInputViewController*, const QString& title, const std::optional<QString>&)
{
    // The group the input was opened for, wherever its row is now.
    if (editedGroupId && displayedGroups.contains(*editedGroupId))
        updateAPIGroupName(*editedGroupId, title);
    removeTextInputViewController();
}

void ClientGroupsViewController::textInputViewControllerCancelButtonTapped(TextInputViewController*)
{
    removeTextInputViewController();
}

void ClientGroupsViewController::removeTextInputViewController()
{
    if (!textInputController)
        return;
    TextInputViewController* input = textInputController;
    textInputController = nullptr;
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().didDismissModal();
    input->setDelegate(nullptr);
    input->removeFromParent();
    if (input->isViewLoaded())
        input->view()->removeFromSuperview();
    input->deleteLater();
    m_groupsTableView->setScrollEnabled(true);
}

void ClientGroupsViewController::updateAPIGroupName(qint64 groupId, const QString& newName)
{
    QPointer<ClientGroupsViewController> self(this);
    APIClient::sharedClient().updateGroupName(groupId, newName, [self, groupId, newName](APIResponse<ClientGroup> response) {
        if (!self)
            return;
        if (response.isError()) {
            self->groupNameUpdateFailedPrompt(groupId, newName);
            return;
        }
        const auto group = self->groupsByIdentifier.find(groupId);
        if (group != self->groupsByIdentifier.end())
            group->name = newName;
        if (self->parentVC)
            self->parentVC->clientGroupsByIdentifier = self->groupsByIdentifier;
        self->sortGroups();
        self->m_groupsTableView->reloadData();
    });
}

void ClientGroupsViewController::groupNameUpdateFailedPrompt(qint64 groupId, const QString& newName)
{
    auto* alert = new AlertController(QStringLiteral("Failed to update group name"), QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    alert->setActionLayout(ActionLayout::automatic);
    QPointer<ClientGroupsViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("TRY AGAIN"), AlertActionStyle::preferred, [self, groupId, newName](AlertAction&) {
        if (self)
            self->updateAPIGroupName(groupId, newName);
    }));
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::destructive, [self](AlertAction&) {
        if (self)
            self->removeTextInputViewController();
    }));
    present(alert, true);
}

// ---- Done

void ClientGroupsViewController::doneButtonTapped()
{
    prepareForDismiss();
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->dismiss(true);
        return;
    }
    NavigationManager::sharedInstance().currentStateShouldDismissToPreviousInspectorView();
}

void ClientGroupsViewController::prepareForDismiss()
{
    VeltmoorUserListViewController* list = parentVC.data();
    if (!list)
        return;
    list->groupDisplayStateByID = groupDisplayStateByID;
    list->clientGroupsByIdentifier = groupsByIdentifier;
    list->filterDataByGroup();
    if (SearchBar* bar = list->searchBar()) {
        const QString text = bar->text();
        if (!text.isEmpty()) {
            list->filterDataByQuery(text);
        } else {
            list->dataFilteredByQuery = list->masterTableData;
            list->sectionTitlesByIndex = list->activeSections;
        }
    }
    if (platform::TableView* table = list->clientsTable())
        table->reloadData();
}
