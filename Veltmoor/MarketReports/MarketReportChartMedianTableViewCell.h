#pragma once

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

namespace platform {
class Label;
}
class MedianChartModel;

// The median of the search as a large figure against the market's median, with how the one compares
// to the other; a panel of its own when a figure is missing. It has no pieces to offer.
class MarketReportChartMedianTableViewCell : public MarketReportChartBaseTableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportChartMedianTableViewCell(QWidget* parent = nullptr);
    static MarketReportChartMedianTableViewCell* fromNib();

    QPointer<platform::Label> bigPriceLabel;
    QPointer<platform::Label> relationTextLabel;
    QPointer<platform::Label> ofWhatLabel;
    QPointer<platform::Label> smallPriceLabel;
    QPointer<platform::View> nothingToSeeContainer;
    QPointer<platform::Label> forThisSearchLabel;

    void updateCellContent(
        const std::shared_ptr<MedianChartModel>& model, bool animated, const platform::IndexPath& indexPath);

protected:
    void layoutChart(const QRectF& area) override;

private:
    void showEmptyState();
};
