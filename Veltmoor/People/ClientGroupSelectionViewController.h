#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ClientGroup.h"
#include "Veltmoor/People/ClientGroupSelectionTableViewCellDelegate.h"
#include "platform/ui/TableView.h"

#include <QFont>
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

// The picker of one client's group, opened from the client's card or from the add-client form (its
// presenter). It lists every group of the agent, "Not Grouped" last, each with its number of clients and a
// check mark on the presenter's current choice; a choice goes straight back to the presenter.
class ClientGroupSelectionViewController : public VeltmoorViewController,
                                           public ClientGroupSelectionTableViewCellDelegate,
                                           public platform::TableViewDataSource,
                                           public platform::TableViewDelegate
{
    Q_OBJECT

public:
    static constexpr double CellHeight = 67;
    static constexpr double dismissDelay = 0.4;
    // The row's name font; none when the face cannot be loaded.
    static std::optional<QFont> cellFont();

    explicit ClientGroupSelectionViewController(QObject* parent = nullptr);
    ~ClientGroupSelectionViewController() override;

    // A ClientDetailViewController or an AddClientViewController; any other presenter is not understood.
    QPointer<platform::ViewController> delegate;
    // The groups in display order, read once when the view loads.
    QList<ClientGroup> sortedGroups;

    QList<ClientGroup> sortGroups(const QHash<qint64, ClientGroup>& groups) const;
    // The presenter's current choice, and the list its groups and counts come from.
    std::optional<qint64> currentChoice() const;
    VeltmoorUserListViewController* contactList() const;

    void setClientGroup(qint64 groupId) override;
    void shouldDismissAfterDelay() override;
    // Whether a close asked for by a tap is still to come.
    bool isDismissalPending() const { return m_pendingDismissals > 0; }
    void doneButtonTapped();
    void presentSelectGroupPrompt();
    // Portrait on the phone, the two landscapes on the tablet.
    int supportedInterfaceOrientations() const;

    platform::TableView* groupsTableView() const { return m_groupsTableView; }
    platform::BarButtonItem* doneButton() const { return m_doneButton; }
    platform::Label* titleLabel() const { return m_titleLabel; }

    int numberOfSections(platform::TableView* table) override;
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configureNavBar();
    void configureTableView();

    QPointer<platform::TableView> m_groupsTableView;
    int m_pendingDismissals = 0;
    QPointer<platform::BarButtonItem> m_doneButton;
    QPointer<platform::Label> m_titleLabel;
};
