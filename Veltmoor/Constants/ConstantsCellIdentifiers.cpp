/*
 * Pairs the chart cells' layout names with the reuse identifiers that the market reports keep in
 * their own constants, so that a caller can register them in one loop.
 */
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"

#include "Veltmoor/MarketReports/MRConstants.h"

namespace Constants::ChartCellNibs {

QHash<QString, QString> forRegistry()
{
    // QHash keeps no order, so a loop over the result must not count on the order written here.
    // The keys have to stay distinct: a repeated layout name would leave one entry, not two.
    return {
        { MarketReportMultiplePiecePieChartTableViewCell,
            MRConstants::MarketReportMultiplePiecePieChartTableViewCellReuseId },
        { MarketReportTwoPiecePieChartTableViewCell, MRConstants::MarketReportTwoPiecePieChartTableViewCellReuseId },
        { MarketReportBarChartTableViewCell, MRConstants::MarketReportBarChartTableViewCellReuseId },
        { MarketReportMultipleBarChartTableViewCell, MRConstants::MarketReportMultipleBarChartTableViewCellReuseId },
        { MarketReportLineChartTableViewCell, MRConstants::MarketReportLineChartTableViewCellReuseId },
        { MarketReportStackedBarChartTableViewCell, MRConstants::MarketReportStackedBarChartTableViewCellReuseId },
        { MarketReportTrendsBarChartTableViewCell, MRConstants::MarketReportTrendsBarChartTableViewCellReuseId },
        { MarketReportChartMedianTableViewCell, MRConstants::MarketReportChartMedianTableViewCellReuseId },
        { MarketReportChartPlaceholderTableViewCell, MRConstants::MarketReportChartPlaceholderTableViewCellReuseId },
    };
}

} // namespace Constants::ChartCellNibs
