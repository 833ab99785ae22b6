#pragma once

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ClientGroup.h"
#include "Veltmoor/People/ClientGroupsCellDelegate.h"
#include "platform/ui/TableView.h"

#include <QHash>
#include <QList>
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"

#include <QPointer>

#include <optional>

class VeltmoorUserListViewController;
namespace platform {
class BarButtonItem;
class Label;
} // namespace platform

// An agent's client groups ("SELECT GROUPS TO SHOW"): every group with its number of clients and a check
// mark on each group the contact list shows. A tap switches a group on or off, a row dragged left offers to
// rename its group (at once, on the service), and "Done" hands the choices back to the list, which filters
// itself again. It works on copies of the list's group tables.
class ClientGroupsViewController : public VeltmoorViewController,
                                   public ClientGroupsCellDelegate,
                                   public TextInputViewControllerDelegate,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 67;
    static constexpr double swipeHintDistance = 25;

    explicit ClientGroupsViewController(QObject* parent = nullptr);
    ~ClientGroupsViewController() override;

    std::optional<platform::IndexPath> editedIndexPath;
    // The group whose rename input is open: renames answered meanwhile may move it to another row.
    std::optional<qint64> editedGroupId;
    // The rename input while it shows (the delegate operation has the other name).
    QPointer<TextInputViewController> textInputController;
    QPointer<VeltmoorUserListViewController> parentVC;
    QHash<qint64, ClientGroup> groupsByIdentifier;
    QHash<qint64, bool> groupDisplayStateByID;
    QHash<qint64, int> groupMembershipCount;
    // The group identifiers in row order.
    QList<qint64> displayedGroups;

    void bounceCellAt(const platform::IndexPath& path);
    void sortGroups();
    void doneButtonTapped();
    void updateAPIGroupName(qint64 groupId, const QString& newName);
    void prepareForDismiss();
    void groupNameUpdateFailedPrompt(qint64 groupId, const QString& newName);
    void removeTextInputViewController();
    // Whether the row's group may be renamed: every group but "Not Grouped".
    bool canEditRow(const platform::IndexPath& path) const;
    // Opens the rename input for the row's group.
    void beginRename(const platform::IndexPath& path);
    // Portrait on the phone, the two landscapes on the tablet.
    int supportedInterfaceOrientations() const;

    void cellTapped(qint64 groupId) override;
    void textInputViewController(
        TextInputViewController* controller, const QString& title, const std::optional<QString>& description) override;
    void textInputViewControllerCancelButtonTapped(TextInputViewController* controller) override;

    platform::TableView* groupsTableView() const { return m_groupsTableView; }
    platform::BarButtonItem* doneButton() const { return m_doneButton; }
    platform::Label* titleLabel() const { return m_titleLabel; }

    int numberOfSections(platform::TableView* table) override;
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    QList<platform::SwipeAction> trailingSwipeActions(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configureNavBar();
    void configureTableView();

    QPointer<platform::TableView> m_groupsTableView;
    QPointer<platform::BarButtonItem> m_doneButton;
    QPointer<platform::Label> m_titleLabel;
};
