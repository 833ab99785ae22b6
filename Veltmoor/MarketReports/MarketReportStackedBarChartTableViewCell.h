#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace platform {
class Label;
class StackView;
namespace charts {
class BarChartView;
}
} // namespace platform
class StackedBarChartModel;

// The latest twelve years or quarters as bars stacked from co-op, condo and townhouse figures, with the
// legend of the three types, a label per period and a note when older periods were left out. Its
// pieces are one per type and bar, each the bar's query narrowed to that type.
class MarketReportStackedBarChartTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportStackedBarChartTableViewCell(QWidget* parent = nullptr);
    static MarketReportStackedBarChartTableViewCell* fromNib();

    QPointer<platform::StackView> houseTypeLegendStackView;
    double houseTypeLegendStackViewHeightConstraint = 0;
    QPointer<platform::charts::BarChartView> chartView;
    QPointer<platform::StackView> legendStackView;
    QPointer<platform::Label> cellMessageLabel;
    const int maxCountOfBars;
    std::optional<QFont> legendElementFont;
    double legendElementWidth;
    double legendElementHeight;
    std::shared_ptr<StackedBarChartModel> stackedBarChartModel;
    QList<QColor> colors;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<StackedBarChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    void updateCellContentWithModel(const std::shared_ptr<StackedBarChartModel>& model, bool animated);
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override;
    // A text size for a number of bars on this device's screen, plus the adjustment.
    double fontSize(int forCount, double adjustment = 0) const;

    // Under more than six bars a year is written short ("2019" as "19"); a key too short to shorten
    // is written as it is.
    static QString YearlyAxisKey(const QString& key, int count);

protected:
    void layoutChart(const QRectF& area) override;

private:
    void updateCellLegendWithModel(const std::shared_ptr<StackedBarChartModel>& model);
};
