#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/Label/DotLabelView.h"

#include <QColor>

namespace platform {
class StackView;
namespace charts {
class BarChartView;
class ChartViewBase;
struct ChartDataEntry;
struct Highlight;
} // namespace charts
} // namespace platform
class PremiumTypeChartModel;

// Feature premiums: a pair of bars per price metric (with and without the feature, or the listing and
// its similar listings), a legend of the two groups above and the metrics below. A bar or a group's
// legend item opens the listings of its group.
class MarketReportMultipleBarChartTableViewCell : public MarketReportChartBaseTableViewCell, public DotLabelTapDelegate
{
    Q_OBJECT

public:
    explicit MarketReportMultipleBarChartTableViewCell(QWidget* parent = nullptr);
    static MarketReportMultipleBarChartTableViewCell* fromNib();

    QPointer<platform::StackView> topStackView;
    double topStackViewHeightConstraint = 0;
    QPointer<platform::StackView> legendStackView;
    // One view per metric; the cell keeps all three and hides those a chart does not use.
    QPointer<platform::charts::BarChartView> chartView;
    QPointer<platform::charts::BarChartView> chartView2;
    QPointer<platform::charts::BarChartView> chartView3;
    QPointer<platform::StackView> chartStackView;
    QList<QColor> colors;
    double legendElementHeight;
    std::shared_ptr<PremiumTypeChartModel> premiumChartModel;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<PremiumTypeChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    void updateCellContentWithModel(const std::shared_ptr<PremiumTypeChartModel>& model, bool animated);
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override;
    // With the feature, then without it; none without a template name or values.
    QList<DetailQuery> detailQueriesForPremium() const;
    // The similar listings, the second bucket of the pair.
    QList<DetailQuery> detailQueriesForListingSpecificPremium() const;
    void chartValueSelected(platform::charts::ChartViewBase* view, const platform::charts::ChartDataEntry& entry,
        const platform::charts::Highlight& highlight);
    void dotLabelTapped(int index) override;

protected:
    void layoutChart(const QRectF& area) override;

private:
    QList<platform::charts::BarChartView*> chartViews() const;
    std::shared_ptr<ChartBaseModel> chartModel() const;
    void updateCellTopLegendWithModel(const std::shared_ptr<PremiumTypeChartModel>& model);
    void updateCellLegendWithModel(const std::shared_ptr<PremiumTypeChartModel>& model);
};
