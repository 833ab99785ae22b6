#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace platform {
class Label;
class StackView;
namespace charts {
class BarChartView;
}
} // namespace platform
class TrendsChartModel;

// A plain trends chart as bars: the latest twelve quarters in the first chart colour fading from left
// to right with a year under every fourth bar, or the latest ten years with a label under each; a note
// says when older periods were left out.
class MarketReportTrendsBarChartTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportTrendsBarChartTableViewCell(QWidget* parent = nullptr);
    static MarketReportTrendsBarChartTableViewCell* fromNib();

    QPointer<platform::StackView> legendStackView;
    QPointer<platform::charts::BarChartView> chartView;
    QPointer<platform::Label> cellMessageLabel;
    int numOfBars = 0;
    int numOfElements = 0;
    std::shared_ptr<TrendsChartModel> defaultChartModel;
    std::shared_ptr<TrendsChartModel> multipleColorChartModel;
    std::optional<QFont> legendElementFont;
    double legendElementWidth;
    double legendElementHeight;
    std::optional<QFont> messageLabelFont;
    QList<QColor> blendedBlueColors;

    static constexpr int maximumQuarters = 12;
    static constexpr int maximumYears = 10;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<TrendsChartModel>& model, bool animated, const platform::IndexPath& indexPath);
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override;

    // A bucket's label: the first word of its upper-cased key, a four-letter word (a year) written as an
    // apostrophe and its last two digits; empty for a key without a word.
    static QString labelText(const QString& key);

protected:
    void layoutChart(const QRectF& area) override;

private:
    void updateCellChartLegendForMultipleColorBar(const std::shared_ptr<TrendsChartModel>& model);
    void updateCellChartLegendForDefaultBar(const std::shared_ptr<TrendsChartModel>& model);
    void updateCellChartAsMultipleColorBar(const std::shared_ptr<TrendsChartModel>& model);
    void updateCellChartAsDefaultBar(const std::shared_ptr<TrendsChartModel>& model);
    void addLabel(const QString& key);
    void hideDecorations();
};
