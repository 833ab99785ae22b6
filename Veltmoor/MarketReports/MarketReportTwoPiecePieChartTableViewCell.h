#pragma once

#include "Veltmoor/MarketReports/MarketReportPieChartTableViewCell.h"

// A yes-or-no chart as one ring of two pies laid over each other: the true share drawn by the front pie
// with a 0.58 hole, the false share by the back pie with the thinner 0.63 ring, both starting at twelve
// o'clock; the total in the middle and a two-item legend. A slice or legend item opens its listings.
class MarketReportTwoPiecePieChartTableViewCell : public MarketReportPieChartTableViewCell
{
    Q_OBJECT

public:
    explicit MarketReportTwoPiecePieChartTableViewCell(QWidget* parent = nullptr);
    // The cell as its layout builds it, awake.
    static MarketReportTwoPiecePieChartTableViewCell* fromNib();

    QPointer<platform::View> chartContainerView;
    QPointer<platform::charts::PieChartView> secondChartView;
    // Offsets of the pies in their container and the legend's height, from the layout.
    double legendHeightConstraint = 14;
    double trailNeg = 0;
    double leadPos = 0;
    double bottomNeg = 0;
    double topPos = 0;

    const double legendElementHeight;

    void awakeFromNib() override;
    void updateCellContent(
        const std::shared_ptr<PieChartModel>& model, bool animated, const platform::IndexPath& indexPath);

    // The title of slice i: the key name, else the template's name ("NO " and the name for the false
    // slice), without " - Unit" and " - Building", a digit's "ft" made a foot sign where asked,
    // upper-cased, and "NO HAS" and "NO IN" written "DOES NOT HAVE" and "NOT IN" where asked.
    static QString sliceTitle(const PieChartModel& model, qsizetype index, bool feetStep, bool negativeWords);

protected:
    void layoutChart(const QRectF& area) override;
    // A slice's title gets a foot sign for a digit's "ft"; a legend item's and a list row's keep it.
    DetailQuery detailQuery(qsizetype index, PieceSource source) const override;

private:
    void updateCellContentWithModel(const std::shared_ptr<PieChartModel>& model, bool animated);
    void updateCellLegendWithModel(const std::shared_ptr<PieChartModel>& model);
};
