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

// A yes-or-no chart as one ring of two pies laid over each other: the true share drawn by the front pie
// with a 0.58 hole, the false share by the back pie with the thinner 0.63 ring, both starting at twelve
// o'clock; the total in the middle and a two-item legend. A slice or legend item opens its listings.
class MarketReportTwoPiecePieChartTableViewCell : public MarketReportChartBaseTableViewCell, public DotLabelTapDelegate
{
    Q_OBJECT

public:
    explicit MarketReportTwoPiecePieChartTableViewCell(QWidget* parent = nullptr);
    // The cell as its layout builds it, awake.
    static MarketReportTwoPiecePieChartTableViewCell* fromNib();

    QPointer<platform::View> chartContainerView;
    QPointer<platform::charts::PieChartView> chartView;
    QPointer<platform::charts::PieChartView> secondChartView;
    QPointer<platform::Label> chartTypeTitleLabel;
    QPointer<CountingLabel> chartTypeValueLabel;
    QPointer<platform::StackView> legendStackView;
    // Offsets of the title under the figure and of the pies in their container, from the layout.
    double chartTypeTitleLabelTopConstraint = 0;
    double legendHeightConstraint = 14;
    double trailNeg = 0;
    double leadPos = 0;
    double bottomNeg = 0;
    double topPos = 0;

    std::shared_ptr<PieChartModel> pieChartModel;
    QList<QColor> colors;
    std::optional<QFont> valueFont;
    std::optional<QFont> titleFont;
    const double legendElementHeight;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<PieChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override;
    void chartValueSelected(platform::charts::ChartViewBase* view, const platform::charts::ChartDataEntry& entry,
        const platform::charts::Highlight& highlight);
    void dotLabelTapped(int index) override;

    // The title of slice i: the key name, else the template's name ("NO " and the name for the false
    // slice), without " - Unit" and " - Building", a digit's "ft" made a foot sign where asked,
    // upper-cased, and "NO HAS" and "NO IN" written "DOES NOT HAVE" and "NOT IN" where asked.
    static QString sliceTitle(const PieChartModel& model, qsizetype index, bool feetStep, bool negativeWords);

protected:
    void layoutChart(const QRectF& area) override;

private:
    DetailQuery detailQuery(qsizetype index, bool feetStep) const;
    void updateCellContentWithModel(const std::shared_ptr<PieChartModel>& model, bool animated);
    void updateCellLegendWithModel(const std::shared_ptr<PieChartModel>& model);
};
