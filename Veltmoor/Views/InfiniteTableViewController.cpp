#include "Veltmoor/Views/InfiniteTableViewController.h"

#include "VeltmoorUI/LoadingFooter.h"

InfiniteTableViewController::InfiniteTableViewController(platform::TableView::Style style, QObject* parent)
    : platform::TableViewController(style, parent)
{
}

InfiniteTableViewController::~InfiniteTableViewController()
{
    platform::TableView* table = tableViewIfLoaded();
    if (m_footer && !(table && table->tableFooterView() == m_footer))
        delete m_footer.data();
}

void InfiniteTableViewController::viewDidLoad()
{
    platform::TableViewController::viewDidLoad();
    configureLoadingFooter();
}

void InfiniteTableViewController::configureLoadingFooter()
{
    view()->layoutIfNeeded();
    if (m_footer)
        return;
    m_footer = new LoadingFooter(QRectF(0, 0, view()->frame().width(), footerHeight()));
}

void InfiniteTableViewController::appendFooter()
{
    platform::TableView* table = tableView();
    if (!m_footer || !table)
        return;
    table->setTableFooterView(m_footer);
    const QPointF offset = table->contentOffset();
    table->setContentOffset(QPointF(offset.x(), offset.y() + footerHeight()));
}

void InfiniteTableViewController::finishLoading()
{
    isLoading = false;
    platform::TableView* table = tableViewIfLoaded();
    if (!table)
        return;
    // The footer is kept for the next page.
    if (m_footer && table->tableFooterView() == m_footer)
        table->takeTableFooterView();
    else
        table->setTableFooterView(nullptr);
}

void InfiniteTableViewController::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    if (!shouldTryToLoadNewPage || isLoading || !page || !scrollView)
        return;
    const double remaining
        = scrollView->contentSize().height() - scrollView->frame().height() - scrollView->contentOffset().y();
    if (remaining <= footerHeight())
        loadNextPage(*page);
}
