#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QList>

#include <memory>

// The pieces of a market-report chart to pick one from. So far it holds what the screens that open it
// set.
class MarketReportResultDetailItemSelectorViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    QList<DetailQuery> tableViewDataSourceArray;
    std::shared_ptr<ChartBaseModel> selectedChartModel;
};
