#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "platform/ui/TableView.h"

#include "platform/ui/AnchorConstraint.h"

#include <QPointer>

// What every paged list screen exposes: the table it pages.
class InfiniteTableViewContainingViewControllerProtocol
{
public:
    virtual ~InfiniteTableViewContainingViewControllerProtocol() = default;
    virtual platform::TableView* infiniteTableView() const = 0;
    virtual void setInfiniteTableView(platform::TableView* tableView) = 0;
};

// A screen holding a table among its other views that loads its rows page by page: near the end of
// the content it asks loadPage() for more, and it keeps the loading footer under the rows. The
// screen decides whether a next page exists, sends the request (setting isLoading first, since the
// trigger itself changes no paging field) and reports the end through showFooterLoading(false) or
// finishLoading(). Being a table delegate, a derived screen that is its table's delegate hears the
// scroll events in scrollViewDidScroll(); overrides call it first.
class InfiniteTableViewContainingViewController : public VeltmoorViewController,
                                                  public InfiniteTableViewContainingViewControllerProtocol,
                                                  public platform::TableViewDelegate
{
    Q_OBJECT

public:
    explicit InfiniteTableViewContainingViewController(QObject* parent = nullptr);
    ~InfiniteTableViewContainingViewController() override;

    // The page last asked for.
    int page = 1;
    // False once no further page exists.
    bool shouldTryToLoadNewPage = true;
    bool isLoading = false;

    bool requireBottomPadding() const { return m_requireBottomPadding; }
    double bottomOffset() const { return m_bottomOffset; }

    platform::TableView* infiniteTableView() const override { return m_infiniteTableView.data(); }
    void setInfiniteTableView(platform::TableView* tableView) override { m_infiniteTableView = tableView; }

    // Made on first use and kept for the screen's life.
    LoadingFooter* loadingView();
    platform::View* footerView();

    // Asked for more rows with the page last asked for (not the next one).
    virtual void loadPage(int page) = 0;
    virtual void finishLoading();
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    // The trigger distance and the footer's height.
    virtual double loadingViewHeight() const { return 40; }
    virtual void configureFooter();
    // Puts the footer under the rows and scrolls it into view.
    virtual void appendFooter();
    // Keeps `offset` points of room under the rows for good (the footer then stays attached).
    virtual void setFooterBottomOffset(double offset);
    virtual void showFooterLoading(bool show);

protected:
    void viewDidLoad() override;

private:
    bool m_requireBottomPadding = false;
    double m_bottomOffset = 0;
    QPointer<platform::TableView> m_infiniteTableView;
    // Owned here while the table does not hold them.
    QPointer<LoadingFooter> m_loadingView;
    QPointer<platform::View> m_footerView;
    QPointer<platform::AnchorConstraint> m_loadingHeight;
};
