#pragma once

#include "VeltmoorUI/LoadingFooter.h"
#include "platform/ui/TableViewController.h"

#include <QPointer>

#include <optional>

// A table screen that loads its rows page by page: near the end of the content it asks
// loadNextPage() for more. Derived screens set isLoading before they send their request and end it
// with finishLoading(). Nothing is asked while `page` holds no value.
class InfiniteTableViewController : public platform::TableViewController
{
    Q_OBJECT

public:
    explicit InfiniteTableViewController(
        platform::TableView::Style style = platform::TableView::Style::plain, QObject* parent = nullptr);
    ~InfiniteTableViewController() override;

    std::optional<int> page = 1;
    bool shouldTryToLoadNewPage = true;
    bool isLoading = false;
    LoadingFooter* footer() const { return m_footer.data(); }

    virtual void loadNextPage(int page) = 0;
    virtual void finishLoading();
    virtual double footerHeight() const { return 40; }
    virtual void configureLoadingFooter();
    virtual void appendFooter();

    void scrollViewDidScroll(platform::ScrollView* scrollView) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<LoadingFooter> m_footer;
};
