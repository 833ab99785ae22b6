#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"

AnalyticsTableViewCell::AnalyticsTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::typeName<AnalyticsTableViewCell>(), parent)
{
}

void AnalyticsTableViewCell::setUpAppearance(const QList<std::shared_ptr<ChartBaseModel>>& charts)
{
    m_charts = charts;
}
