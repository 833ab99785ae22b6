#pragma once

#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QList>
#include <QPointer>

// A bordered frame around the chart piece selector's navigation stack, handing its pieces on to the
// selector; a host places it, no screen opens it yet.
class MarketReportResultDetailViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    explicit MarketReportResultDetailViewController(QObject* parent = nullptr);

    QPointer<platform::View> containerView;
    QList<DetailQuery> tableViewDataSourceArray;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
};
