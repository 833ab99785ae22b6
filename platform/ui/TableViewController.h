#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace platform {

// A screen whose root view is a table, and which is that table's data source and delegate (so it
// also hears the table's scroll events). Subclasses override the data-source and delegate calls
// they need; by default the table has no rows.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT

public:
    explicit TableViewController(TableView::Style style = TableView::Style::plain, QObject* parent = nullptr);
    ~TableViewController() override;

    TableView::Style tableStyle() const { return m_style; }
    // The root view; made (with the root view) on first use.
    TableView* tableView();
    TableView* tableViewIfLoaded() const { return m_tableView.data(); }

    int numberOfRows(TableView*, int) override { return 0; }
    TableViewCell* cellForRow(TableView*, const IndexPath&) override { return nullptr; }

protected:
    void loadView() override;

private:
    TableView::Style m_style;
    QPointer<TableView> m_tableView;
};

} // namespace platform
