#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include <QString>

struct BarChartModelValue;

// The single-bar chart cell.
class MarketReportBarChartTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    using MarketReportChartBaseTableViewCell::MarketReportChartBaseTableViewCell;

    // A bar's key as its label: the median percentile "50.0" is "MEDIAN", a percentile "25.0" is "25%",
    // widths in feet take the foot sign ("24ft" is 24', "under24ft" is <24', "24ft+" is 24'+). A key
    // that reads as a number no whole number can hold ("nan", "inf", "1e400") is shown as it is.
    static QString FormattedText(const BarChartModelValue& value);
};
