#include "platform/ui/TableViewController.h"

namespace platform {

TableViewController::TableViewController(TableView::Style style, QObject* parent)
    : ViewController(parent)
    , m_style(style)
{
}

TableViewController::~TableViewController()
{
    // The table outlives this object's data-source and delegate parts for a moment while the root
    // view goes; it must not call back into them.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

TableView* TableViewController::tableView()
{
    view();
    return m_tableView.data();
}

void TableViewController::loadView()
{
    auto* table = new TableView(m_style);
    m_tableView = table;
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

} // namespace platform
