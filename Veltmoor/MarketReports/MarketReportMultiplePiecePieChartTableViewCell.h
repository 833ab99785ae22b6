#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/Label/DotLabelView.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace platform {
class Label;
class StackView;
namespace charts {
class ChartViewBase;
class PieChartView;
struct ChartDataEntry;
struct Highlight;
} // namespace charts
} // namespace platform
class CountingLabel;
class PieChartModel;

// A chart of many slices as one pie with its central figure and a legend of one item per slice; a
// slice or legend item opens its listings.
class MarketReportMultiplePiecePieChartTableViewCell : public MarketReportChartBaseTableViewCell,
                                                       public DotLabelTapDelegate
{
    Q_OBJECT

public:
    explicit MarketReportMultiplePiecePieChartTableViewCell(QWidget* parent = nullptr);
    static MarketReportMultiplePiecePieChartTableViewCell* fromNib();

    QPointer<platform::StackView> legendStackView;
    QPointer<platform::charts::PieChartView> chartView;
    QPointer<platform::Label> chartTypeTitleLabel;
    QPointer<CountingLabel> chartTypeValueLabel;
    double chartTypeTitleLabelTopConstraint = 0;

    std::shared_ptr<PieChartModel> pieChartModel;
    QList<QColor> colors;
    const std::optional<QFont> valueFont;
    const std::optional<QFont> titleFont;
    const double stackViewSpacing;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<PieChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override;
    void chartValueSelected(platform::charts::ChartViewBase* view, const platform::charts::ChartDataEntry& entry,
        const platform::charts::Highlight& highlight);
    void dotLabelTapped(int index) override;

protected:
    void layoutChart(const QRectF& area) override;

private:
    DetailQuery detailQuery(qsizetype index) const;
    void updateCellLegendWithModel(const std::shared_ptr<PieChartModel>& model);
    void updateCellContentWithModel(const std::shared_ptr<PieChartModel>& model, bool animated);
};
