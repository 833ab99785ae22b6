#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace platform {
class Label;
}
class ListingHistory;

// "LISTING HISTORY": a listing's price and status history, one row per entry in the order given, or a single
// "NO HISTORY" row. The opener sets `history` before the screen loads; the screen neither sorts nor filters it
// and does not reload by itself.
class ListingHistoryViewController : public VeltmoorViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT

public:
    explicit ListingHistoryViewController(QObject* parent = nullptr);

    QPointer<platform::TableView> tableView;
    QPointer<platform::Label> navBarTitleLabel;
    QList<std::shared_ptr<ListingHistory>> history;

    void configureNavBar();
    void configureTableView();
    // Leaves the navigation stack, animated; nothing outside one.
    void dismiss();
    // The tablet's close button: the inspector pane goes back to its previous screen. Nothing on the phone.
    void dismissFromiPadInspector();

    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
