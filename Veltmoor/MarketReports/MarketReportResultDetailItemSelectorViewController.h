#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class MarketReportResultDetailListViewController;

// The pieces of a market-report chart to pick one from: a row per piece with its colour disc and
// title; a row opens the piece's list above the selector, in the same navigation stack.
class MarketReportResultDetailItemSelectorViewController : public VeltmoorViewController,
                                                           public platform::TableViewDataSource,
                                                           public platform::TableViewDelegate,
                                                           public ModalViewController
{
    Q_OBJECT

public:
    explicit MarketReportResultDetailItemSelectorViewController(QObject* parent = nullptr);

    static inline const QString MarketReportResultDetailItemSelectorTableViewCellId
        = QStringLiteral("MarketReportResultDetailItemSelectorTableViewCellId");

    QPointer<platform::TableView> tableView;
    QList<DetailQuery> tableViewDataSourceArray;
    std::shared_ptr<ChartBaseModel> selectedChartModel;
    std::optional<DetailQuery> selectedQuery;

    void configureNavBar();
    void backButtonTapped(QObject* sender = nullptr);
    void cancel() override { backButtonTapped(nullptr); }
    // Hands the chosen piece to the list the row opens.
    void prepare(MarketReportResultDetailListViewController* destination);

    int numberOfRows(platform::TableView*, int) override { return int(tableViewDataSourceArray.size()); }
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return 48; }
    std::optional<platform::IndexPath> willSelectRow(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView*, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
};
