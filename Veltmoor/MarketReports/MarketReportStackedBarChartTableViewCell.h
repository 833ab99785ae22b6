#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include <QString>

// The stacked-bar chart cell: years or quarters split by property type.
class MarketReportStackedBarChartTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    using MarketReportChartBaseTableViewCell::MarketReportChartBaseTableViewCell;

    // Under more than six bars a year is written short ("2019" as "19"); a key too short to shorten
    // is written as it is.
    static QString YearlyAxisKey(const QString& key, int count);
};
