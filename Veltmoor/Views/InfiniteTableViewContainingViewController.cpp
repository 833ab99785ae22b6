#include "Veltmoor/Views/InfiniteTableViewContainingViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/AnchorLayout.h"

InfiniteTableViewContainingViewController::InfiniteTableViewContainingViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

InfiniteTableViewContainingViewController::~InfiniteTableViewContainingViewController()
{
    // The table may still hold the footer; it deletes what it holds, this screen what it kept back.
    if (m_footerView && !(m_infiniteTableView && m_infiniteTableView->tableFooterView() == m_footerView))
        delete m_footerView.data();
    if (m_infiniteTableView && m_infiniteTableView->tableDelegate() == this)
        m_infiniteTableView->setDelegate(nullptr);
}

LoadingFooter* InfiniteTableViewContainingViewController::loadingView()
{
    if (!m_loadingView) {
        const double width = isViewLoaded() ? view()->frame().width() : 0;
        m_loadingView = new LoadingFooter(QRectF(0, 0, width, loadingViewHeight()));
    }
    return m_loadingView;
}

platform::View* InfiniteTableViewContainingViewController::footerView()
{
    if (!m_footerView) {
        const double width = isViewLoaded() ? view()->frame().width() : 0;
        m_footerView = new platform::View(QRectF(0, 0, width, loadingViewHeight()));
    }
    return m_footerView;
}

void InfiniteTableViewContainingViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureFooter();
}

void InfiniteTableViewContainingViewController::configureFooter()
{
    view()->layoutIfNeeded();
    const double h = loadingViewHeight();
    platform::View* footer = footerView();
    LoadingFooter* loading = loadingView();
    if (loading->parentWidget() == footer)
        return;
    footer->addSubview(loading);
    using Attribute = platform::AnchorLayout::Attribute;
    platform::AnchorLayout::pinEdge(loading, Attribute::top, footer);
    platform::AnchorLayout::pinEdge(loading, Attribute::left, footer);
    platform::AnchorLayout::pinEdge(loading, Attribute::right, footer);
    m_loadingHeight = platform::AnchorLayout::setSize(loading, Attribute::height, h);
}

void InfiniteTableViewContainingViewController::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    if (!shouldTryToLoadNewPage || isLoading || !scrollView)
        return;
    // Insets are left out on purpose: the distance is to the end of the content itself.
    const double remaining
        = scrollView->contentSize().height() - scrollView->frame().height() - scrollView->contentOffset().y();
    if (remaining <= loadingViewHeight())
        loadPage(page);
}

void InfiniteTableViewContainingViewController::appendFooter()
{
    platform::TableView* table = m_infiniteTableView.data();
    if (!table) {
        DebugManager::debug(QStringLiteral("cant append footer"));
        return;
    }
    table->setTableFooterView(footerView());
    const QPointF offset = table->contentOffset();
    table->setContentOffset(QPointF(offset.x(), offset.y() + loadingViewHeight()));
    auto* header = new platform::View(QRectF(0, 0, 1, 1));
    header->setBackgroundColor(Qt::transparent);
    table->setTableHeaderView(header);
}

void InfiniteTableViewContainingViewController::setFooterBottomOffset(double offset)
{
    m_bottomOffset = offset;
    m_requireBottomPadding = m_bottomOffset > 0;
    loadingView()->setHidden(true);
    appendFooter();
}

void InfiniteTableViewContainingViewController::showFooterLoading(bool show)
{
    isLoading = show;
    LoadingFooter* loading = loadingView();
    loading->setHidden(!show);
    const double h = show ? loadingViewHeight() : 0;
    QRectF frame = loading->frame();
    frame.setHeight(h);
    loading->setFrame(frame);
    if (m_loadingHeight)
        m_loadingHeight->setConstant(h);
    platform::View* footer = footerView();
    frame = footer->frame();
    frame.setHeight(m_bottomOffset + h);
    footer->setFrame(frame);
    if (platform::TableView* table = m_infiniteTableView.data()) {
        // The table reads the footer's height at its layout pass.
        if (table->tableFooterView() == footer)
            table->setNeedsLayout();
        else
            table->setTableFooterView(footer);
    }
}

void InfiniteTableViewContainingViewController::finishLoading()
{
    isLoading = false;
    if (m_requireBottomPadding)
        return;
    if (platform::TableView* table = m_infiniteTableView.data()) {
        if (table->tableFooterView() == m_footerView)
            table->takeTableFooterView();
        else
            table->setTableFooterView(nullptr);
        table->setTableHeaderView(nullptr);
    }
}
