/*
 * Shows a fixed two-line failure message beneath the base cell's header. fromNib builds the label,
 * updateCellContent leaves the header to the base class, and layoutChart centres the message in
 * the area it is given.
 */
#include "Veltmoor/MarketReports/MarketReportChartFailedTableViewCell.h"

#include "platform/ui/Label.h"

MarketReportChartFailedTableViewCell::MarketReportChartFailedTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
{
}

MarketReportChartFailedTableViewCell* MarketReportChartFailedTableViewCell::fromNib()
{
    auto* cell = new MarketReportChartFailedTableViewCell;
    platform::View* panel = cell->makeBackground();
    cell->failureLabel = new platform::Label(failureText, panel);
    cell->failureLabel->setObjectName(QStringLiteral("chartFailure"));
    cell->failureLabel->setTextAlignment(platform::TextAlignment::Center);
    cell->failureLabel->setNumberOfLines(2);
    cell->failureLabel->setTextColor(QColor(0xBC, 0x64, 0x64));
    QFont font = cell->failureLabel->font();
    font.setPointSizeF(12);
    font.setBold(true);
    cell->failureLabel->setFont(font);
    // Called last, once the background and the label exist.
    cell->awakeFromNib();
    return cell;
}

void MarketReportChartFailedTableViewCell::updateCellContent(
    const std::shared_ptr<ChartBaseModel>& model, const platform::IndexPath& indexPath)
{
    // The base update runs first, so that hiding the no-results panel has the last word.
    updateBaseChartCellContent(model, false, indexPath);
    // The no-results panel speaks of a search without matches; this chart simply has no data yet.
    setNoResultsShown(false);
}

void MarketReportChartFailedTableViewCell::layoutChart(const QRectF& area)
{
    // The label does not exist until fromNib has made it. An area 300 wide gives it 268 by 60,
    // centred vertically.
    if (failureLabel)
        failureLabel->setFrame(QRectF(area.left() + 16, area.center().y() - 30, area.width() - 32, 60));
}
