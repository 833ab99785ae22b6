#pragma once

#include "Veltmoor/MarketReports/DetailQuery.h"
#include "platform/ui/TableViewCell.h"

#include <QList>

// A chart of the chart row. So far it holds the pieces a tap on it offers.
class MarketReportChartBaseTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    using platform::TableViewCell::TableViewCell;

    QList<DetailQuery> detailQueries;
    // One query per piece of the chart, in the chart's order.
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const { return detailQueries; }
};

// The median figure: its chart has no pieces to list.
class MarketReportChartMedianTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    using MarketReportChartBaseTableViewCell::MarketReportChartBaseTableViewCell;
};
