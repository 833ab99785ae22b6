#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/Label/DotLabelView.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace platform {
class Label;
class StackView;
class View;
namespace charts {
class ChartViewBase;
class PieChartView;
struct ChartDataEntry;
struct Highlight;
} // namespace charts
} // namespace platform
class CountingLabel;
class PieChartModel;

// What the pie chart tiles share: the figure and its title in the pie's hole (a tap on either opens
// the chart), a legend of dot labels, and the slices and legend items that open their listings.
class MarketReportPieChartTableViewCell : public MarketReportChartBaseTableViewCell, public DotLabelTapDelegate
{
    Q_OBJECT

public:
    QPointer<platform::charts::PieChartView> chartView;
    QPointer<platform::Label> chartTypeTitleLabel;
    QPointer<CountingLabel> chartTypeValueLabel;
    QPointer<platform::StackView> legendStackView;
    double chartTypeTitleLabelTopConstraint = 0;

    std::shared_ptr<PieChartModel> pieChartModel;
    QList<QColor> colors;
    std::optional<QFont> valueFont;
    std::optional<QFont> titleFont;

    void awakeFromNib() override;
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override;
    void chartValueSelected(platform::charts::ChartViewBase* view, const platform::charts::ChartDataEntry& entry,
        const platform::charts::Highlight& highlight);
    void dotLabelTapped(int index) override;

protected:
    explicit MarketReportPieChartTableViewCell(QList<QColor> colors, QWidget* parent);

    // How a piece was reached: a slice of the pie, or a legend item or a row of the piece list.
    enum class PieceSource { slice, legend };
    // The piece `index` (within pieChartModel's values) as its listings are opened.
    virtual DetailQuery detailQuery(qsizetype index, PieceSource source) const = 0;

    // The figure and its title, centred, on `panel`.
    void makeCenterLabels(platform::View* panel);
    // Sets `chartView` to call chartValueSelected for a tapped slice.
    void handleSliceSelection(platform::charts::PieChartView* pie);
    // The figure and its title in the hole of a pie `side` wide centred on `middle`.
    void layoutCenterLabels(const QPointF& middle, double side);
    // The legend filled again with `items`, each reporting its taps here.
    void fillLegend(const QList<DotLabelView*>& items);
};
