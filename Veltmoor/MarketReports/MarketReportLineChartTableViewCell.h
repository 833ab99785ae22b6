#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

namespace platform {
class StackView;
namespace charts {
class LineChartView;
}
} // namespace platform
class TrendsChartModel;

// Trends with a value range per property type as three stacked, filled bands (condo at the bottom,
// co-op in the middle, townhouse on top) drawn by three line charts laid over each other, with a
// year mark under every twelfth period.
class MarketReportLineChartTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportLineChartTableViewCell(QWidget* parent = nullptr);
    static MarketReportLineChartTableViewCell* fromNib();

    QPointer<platform::charts::LineChartView> backCV;
    QPointer<platform::charts::LineChartView> middleCV;
    QPointer<platform::charts::LineChartView> topCV;
    QPointer<platform::StackView> legendStackView;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<TrendsChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    void updateCellChartLegend(const std::shared_ptr<TrendsChartModel>& model, bool animated);
    void updateCellContentWithModel(const std::shared_ptr<TrendsChartModel>& model, bool animated);

    // The mark of a period: the first word of its key, upper-cased, a four-letter word (a year) written
    // as an apostrophe and its last two digits; empty for a key without a word.
    static QString yearMark(const QString& key);

protected:
    void layoutChart(const QRectF& area) override;
};
