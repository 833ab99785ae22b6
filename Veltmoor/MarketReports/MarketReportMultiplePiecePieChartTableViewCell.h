#pragma once

#include "Veltmoor/MarketReports/MarketReportPieChartTableViewCell.h"

// A chart of many slices as one pie with its central figure and a legend of one item per slice; a
// slice or legend item opens its listings.
class MarketReportMultiplePiecePieChartTableViewCell : public MarketReportPieChartTableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportMultiplePiecePieChartTableViewCell(QWidget* parent = nullptr);
    static MarketReportMultiplePiecePieChartTableViewCell* fromNib();

    const double stackViewSpacing;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<PieChartModel>& model, bool animated, const platform::IndexPath& indexPath);

protected:
    void layoutChart(const QRectF& area) override;
    DetailQuery detailQuery(qsizetype index, PieceSource source) const override;

private:
    void updateCellLegendWithModel(const std::shared_ptr<PieChartModel>& model);
    void updateCellContentWithModel(const std::shared_ptr<PieChartModel>& model, bool animated);
};
