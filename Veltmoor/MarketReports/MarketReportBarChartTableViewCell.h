#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"

#include <QColor>
#include <QString>

namespace platform {
class Label;
class StackView;
namespace charts {
class BarChartView;
class ChartViewBase;
struct ChartDataEntry;
struct Highlight;
} // namespace charts
} // namespace platform
struct BarChartModelValue;
class BarChartModel;
class MultipleBarChartModel;

// One row of single bars with a label under each and a one-line note: the buckets of a bar model, or
// the five places of a location model. A bar or its label opens the listings behind it.
class MarketReportBarChartTableViewCell : public MarketReportChartBaseTableViewCell, public MultiLineLabelTapDelegate
{
    Q_OBJECT

public:
    explicit MarketReportBarChartTableViewCell(QWidget* parent = nullptr);
    static MarketReportBarChartTableViewCell* fromNib();

    QPointer<platform::StackView> legendStackView;
    QPointer<platform::charts::BarChartView> chartView;
    QPointer<platform::Label> cellMessageLabel;
    const int maxCountOfBars;
    std::shared_ptr<BarChartModel> barChartModel;
    QList<QColor> locationColors;
    std::shared_ptr<MultipleBarChartModel> multipleBarChartModel;

    void awakeFromNib() override;
    void configureChartView();
    void updateCellContentWithBarChartModel(
        const std::shared_ptr<BarChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    void updateCellContentWithMultipleBarChartModel(
        const std::shared_ptr<MultipleBarChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override;
    void chartValueSelected(platform::charts::ChartViewBase* view, const platform::charts::ChartDataEntry& entry,
        const platform::charts::Highlight& highlight);
    void shouldDisplayChartDetailForIndex(int dataSetIndex);
    void multiLineLabelTapped(int index) override;

    // A bar's key as its label: the median percentile "50.0" is "MEDIAN", a percentile "25.0" is "25%",
    // widths in feet take the foot sign ("24ft" is 24', "under24ft" is <24', "24ft+" is 24'+). A key
    // that reads as a number no whole number can hold ("nan", "inf", "1e400") is shown as it is.
    static QString FormattedText(const BarChartModelValue& value);

protected:
    void layoutChart(const QRectF& area) override;

private:
    void updateCellLegendWithBarChartModel(const std::shared_ptr<BarChartModel>& model);
    void updateCellLegendWithMultipleBarChartModel(const std::shared_ptr<MultipleBarChartModel>& model);
    void updateCellChartWithBarChartModel(const std::shared_ptr<BarChartModel>& model, bool animated);
    void updateCellChartWithMultipleBarChartModel(const std::shared_ptr<MultipleBarChartModel>& model, bool animated);
};
