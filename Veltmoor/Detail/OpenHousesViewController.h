#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>

#include <memory>

class OpenHouse;
namespace platform {
class Label;
} // namespace platform

// Every open house of one listing, in the order given, titled with their count. The rows only
// show text: tapping one does nothing here. On the tablet the screen lives in the inspector pane
// and closes with the "x" button back to what the pane showed before.
class OpenHousesViewController : public VeltmoorViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate
{
    Q_OBJECT

public:
    explicit OpenHousesViewController(QObject* parent = nullptr);
    ~OpenHousesViewController() override;

    QPointer<platform::TableView> tableView;
    QPointer<platform::Label> navBarTitleLabel;

    // Set by the presenter before the screen's view loads; the title is made from it then.
    QList<std::shared_ptr<OpenHouse>> openHouses;

    // "N OPEN HOUSES" ("1 OPEN HOUSE" for one).
    static QString title(int count);

    void configureNavBar();
    void configureTableView();
    // The back control: pops the screen from its navigation stack.
    void dismiss();
    // The tablet's close button: the inspector pane goes back to its previous screen. Nothing on a phone.
    void dismissFromiPadInspector();

    // Table.
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
};
