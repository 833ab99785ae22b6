#pragma once

#include "Veltmoor/Detail/HistoricalTransactionTableViewCell.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

class BuildingTableViewController;
class HistoricalTransaction;
class SearchBar;
namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// Every recorded sale of one building: a search field that narrows the list as the user types (emphasising
// what matched in each row) and a drop-down menu with four orders. The building screen sets `parentVC` before
// the screen loads; the sales are read from its building once, when the screen loads.
class HistoricalTransactionsViewController : public VeltmoorViewController,
                                             public platform::TableViewDataSource,
                                             public platform::TableViewDelegate,
                                             public platform::SearchBarDelegate,
                                             public HistoricalTransactionTableViewCellDelegate
{
    Q_OBJECT

public:
    enum class SortingStrategy : int { date = 0, mostExpensive = 1, leastExpensive = 2, apartmentName = 3 };
    static std::optional<SortingStrategy> sortingStrategyFromRawValue(int rawValue);

    using Transactions = QList<std::shared_ptr<HistoricalTransaction>>;

    explicit HistoricalTransactionsViewController(QObject* parent = nullptr);

    QPointer<BuildingTableViewController> parentVC;

    // The layout's constants: the sort menu's top edge (minus its height while closed), its height, and the
    // room left under the list for the keyboard.
    double sortMenuTopConstraint = 0;
    double sortMenuHeightConstraint = 0;
    double tableViewBottomConstraint = 0;
    // The top constant of the open menu.
    double sortMenuOpenConstant();

    QPointer<platform::ImageView> dateSortButtonCheckmark, mostExpensiveCheckmark, leastExpensiveCheckmark,
        apartmentCheckmark;
    QPointer<platform::Button> dateSortButton, mostExpensiveButton, leastExpensiveButton, apartmentButton;
    QPointer<platform::View> sortMenu;
    QPointer<platform::View> sortMenuButton;
    QPointer<platform::Button> filterArrow;
    QPointer<platform::TableView> tableView;
    QPointer<SearchBar> searchBar;
    QPointer<platform::View> transparentOverlay;

    // Actions.
    void backButtonTapped();
    void dismiss();
    void dismissFromiPadInspector();
    void navBarTitleTapped();
    void sortButtonTapped();
    void transparentOverlayTapped();
    void filterMenuSwipedUp();
    void dismissKeyboard();
    void keyboardWillChangeFrame(const QVariantMap& userInfo);
    void dateTapped();
    void mostExpensiveTapped();
    void leastExpensiveTapped();
    void apartmentNameTapped();
    int supportedOrientations() const override;

    // Read-only views of the screen's state.
    bool sorting() const { return m_sorting; }
    const std::optional<Transactions>& transactions() const { return m_transactions; }
    const Transactions& currentFilteredTransactions() const { return m_currentFilteredTransactions; }
    int currentFilteredCount() const { return m_currentFilteredCount; }
    const QString& currentKey() const { return m_currentKey; }
    const QString& previousKey() const { return m_previousKey; }
    // The order whose checkmark is shown.
    SortingStrategy chosenStrategy() const;

    // Filtering and sorting.
    void updateCheckmarks(SortingStrategy strategy);
    Transactions filteredTransactions();
    static Transactions filterTransactionList(const Transactions& list, const QString& key);
    static bool matches(const HistoricalTransaction& transaction, const QString& key);
    // Sorts in place; every order is stable: equal prices and apartment numbers go newest sale first, equal
    // dates by apartment number.
    static void sort(Transactions& transactions, SortingStrategy strategy);
    void syncSearchBar();

    // Table.
    int numberOfSections(platform::TableView* table) override;
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;

    // Search bar.
    void searchBarTextDidBeginEditing(platform::SearchBar* bar) override;
    void searchBarTextDidEndEditing(platform::SearchBar* bar) override;
    void searchBarTextDidChange(platform::SearchBar* bar, const QString& text) override;
    void searchBarSearchButtonClicked(platform::SearchBar* bar) override;

    // Rows.
    void historicalTransactionTableViewCellTapped() override;
    void historicalTransaction(
        HistoricalTransactionTableViewCell* tableViewCell, const QString& shouldOpenDocumentURL) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void configureNavBar();
    void configureSearchBar();
    void configureSortButton();
    void configureTableView();
    void setUpNotifications();
    void toggleOverlay();
    void presentOverlay();
    void dismissOverlay();
    HistoricalTransactionTableViewCell* decorateHistoricalTransactionTableViewCell(
        HistoricalTransactionTableViewCell* cell, int row);
    void choose(SortingStrategy strategy);
    platform::ImageView* checkmark(SortingStrategy strategy) const;
    platform::Button* button(SortingStrategy strategy) const;

    Transactions m_currentFilteredTransactions;
    std::optional<Transactions> m_transactions;
    bool m_sorting = false;
    int m_currentFilteredCount = 0;
    QString m_currentKey;
    QString m_previousKey;
    std::optional<double> m_sortMenuOpenConstant;
    // Holds the menu under the navigation bar and clips it there, so the closed menu is out of sight; as tall
    // as the part of the menu that shows, so it takes no touches meant for the list.
    QPointer<platform::View> m_sortMenuHolder;
    platform::ObserverToken m_keyboardObserver;
};
