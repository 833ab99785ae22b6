#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/DetailQuery.h"
#include "Veltmoor/Network/VeltmoorViewController.h"

#include <memory>
#include <optional>

// The listings behind one piece of a market-report chart. So far it holds what the screens that open
// it set.
class MarketReportResultDetailListViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    std::optional<DetailQuery> query;
    QString detailTitle;
    QColor detailColor;
    std::shared_ptr<ChartBaseModel> selectedChartModel;
};
