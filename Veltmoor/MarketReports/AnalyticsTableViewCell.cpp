#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

AnalyticsTableViewCell::AnalyticsTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::typeName<AnalyticsTableViewCell>(), parent)
{
}

void AnalyticsTableViewCell::setUpAppearance(const QList<std::shared_ptr<ChartBaseModel>>& charts)
{
    m_charts = charts;
    for (const QPointer<MarketReportChartBaseTableViewCell>& cell : std::as_const(m_chartCells))
        delete cell.data();
    m_chartCells.clear();
    for (const std::shared_ptr<ChartBaseModel>& chart : charts) {
        MarketReportChartBaseTableViewCell* cell = chart && chart->cellType == CellType::median
            ? new MarketReportChartMedianTableViewCell(QString(), contentView())
            : new MarketReportChartBaseTableViewCell(QString(), contentView());
        cell->setUpAppearance(chart);
        // The delegate is asked at the time of the tap: the row may have been handed to another screen since.
        cell->pieceTapped = [this, chart](const DetailQuery& piece) {
            if (delegate)
                delegate->displayChartDetail(piece, chart);
        };
        cell->detailsTapped = [this, chart](MarketReportChartBaseTableViewCell* tapped) {
            if (delegate)
                delegate->displayChartDetailSelections(tapped, chart);
        };
        cell->show();
        m_chartCells.append(cell);
    }
    setNeedsLayout();
}

void AnalyticsTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    const double height = UIConstants::Charts::Cell::Height;
    double y = 0;
    for (const QPointer<MarketReportChartBaseTableViewCell>& cell : std::as_const(m_chartCells)) {
        cell->setFrame(QRectF(0, y, width, height));
        y += height;
    }
}
