/*
 * Supplies the centre labels, legend and tap handling that pie chart tiles build on. A derived
 * class creates its views, calls makeCenterLabels before awakeFromNib, and stores its model in
 * pieChartModel on each update. Slice taps, legend taps and the piece list all turn an index into
 * a query through the derived detailQuery, while a tap on a centre label goes to cellTapped.
 */
#include "Veltmoor/MarketReports/MarketReportPieChartTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/charts/PieChartView.h"

#include <algorithm>
#include <cmath>

// In the initialiser, colors inside std::move is the parameter, which hides the member of the same
// name.
MarketReportPieChartTableViewCell::MarketReportPieChartTableViewCell(QList<QColor> colors, QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
    , colors(std::move(colors))
    , valueFont(UIConstants::Charts::Pie::Font::Value())
    , titleFont(UIConstants::Charts::Pie::Font::Title())
{
}

void MarketReportPieChartTableViewCell::makeCenterLabels(platform::View* panel)
{
    chartTypeValueLabel = new CountingLabel(panel);
    chartTypeValueLabel->setTextAlignment(platform::TextAlignment::Center);
    chartTypeTitleLabel = new platform::Label(panel);
    chartTypeTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    chartTypeTitleLabel->setTextColor(Qt::gray);
}

void MarketReportPieChartTableViewCell::awakeFromNib()
{
    MarketReportChartBaseTableViewCell::awakeFromNib();
    // Without a font the label keeps the one it has.
    if (valueFont)
        chartTypeValueLabel->setFont(*valueFont);
    if (titleFont)
        chartTypeTitleLabel->setFont(*titleFont);
    QPointer<MarketReportPieChartTableViewCell> self(this);
    // The cast gives both entries the same pointer type, without which the braced list would not
    // compile.
    for (platform::Label* label :
        { static_cast<platform::Label*>(chartTypeValueLabel.data()), chartTypeTitleLabel.data() }) {
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
            if (self)
                self->cellTapped();
        }));
    }
}

// Takes a pie that must not be null. The handler holds a guarded pointer, so it does nothing once
// the cell is gone.
void MarketReportPieChartTableViewCell::handleSliceSelection(platform::charts::PieChartView* pie)
{
    QPointer<MarketReportPieChartTableViewCell> self(this);
    pie->setSelectionHandler([self](auto* view, const auto& entry, const auto& highlight) {
        if (self)
            self->chartValueSelected(view, entry, highlight);
    });
}

// Places both labels by fractions of the hole's diameter, measured from the middle. A side of 200
// gives a hole of 110.2; the figure runs from 33.06 above the middle to 5.51 below it, and at
// 33.06 the circle is 88.16 wide, which becomes its width.
void MarketReportPieChartTableViewCell::layoutCenterLabels(const QPointF& middle, double side)
{
    const double hole = 0.58 * 0.95 * side;
    // The total and its caption stand inside the hole: each as wide as the hole is at its edge farthest from
    // the middle, its text made smaller to fit rather than cut ("$72...." over a caption the ring clipped).
    const auto inside = [hole](double top, double height) {
        const double far = std::max(std::abs(top), std::abs(top + height));
        // The chord of the circle at that distance. A label pushed beyond the hole gets width 0
        // instead of the square root of a negative number.
        return 2 * std::sqrt(std::max(0.0, hole * hole / 4 - far * far));
    };
    const double valueTop = -hole * 0.3;
    const double valueHeight = hole * 0.35;
    const double valueWidth = inside(valueTop, valueHeight);
    chartTypeValueLabel->setFrame(QRectF(middle.x() - valueWidth / 2, middle.y() + valueTop, valueWidth, valueHeight));
    const double titleTop = hole * 0.08 + chartTypeTitleLabelTopConstraint * 0.25;
    const double titleHeight = hole * 0.2;
    const double titleWidth = inside(titleTop, titleHeight);
    chartTypeTitleLabel->setFrame(QRectF(middle.x() - titleWidth / 2, middle.y() + titleTop, titleWidth, titleHeight));
    for (platform::Label* label : { static_cast<platform::Label*>(chartTypeValueLabel.data()), chartTypeTitleLabel.data() }) {
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.4);
    }
}

void MarketReportPieChartTableViewCell::fillLegend(const QList<DotLabelView*>& items)
{
    // The previous chart's items go first, or they would stay beside the new ones.
    removeAllSubviews(legendStackView);
    for (DotLabelView* item : items) {
        item->delegate = this;
        addArrangedView(legendStackView, item);
    }
}

// Gives one query per value in the order of the values, so a row's position equals the piece's
// index; without a model the list is empty.
QList<DetailQuery> MarketReportPieChartTableViewCell::marketReportResultDetailItemSelectorVCTableViewDataSource() const
{
    QList<DetailQuery> pieces;
    if (!pieChartModel)
        return pieces;
    for (qsizetype i = 0; i < pieChartModel->values.size(); ++i)
        pieces.append(detailQuery(i, PieceSource::legend));
    return pieces;
}

void MarketReportPieChartTableViewCell::chartValueSelected(platform::charts::ChartViewBase*,
    const platform::charts::ChartDataEntry&, const platform::charts::Highlight& highlight)
{
    // The negated comparison rejects NaN as well as negatives. The upper bound is compared as a
    // double, so the cast below gets a value in range: with three values, 2 is accepted and 3 is
    // ignored.
    if (!pieChartModel || !(highlight.x >= 0) || double(pieChartModel->values.size()) <= highlight.x)
        return;
    reportPiece(detailQuery(qsizetype(highlight.x), PieceSource::slice), pieChartModel);
}

void MarketReportPieChartTableViewCell::dotLabelTapped(int index)
{
    if (!pieChartModel || index < 0 || pieChartModel->values.size() <= index)
        return;
    // Passing the source lets a derived class title or query a legend item differently from a
    // slice.
    reportPiece(detailQuery(index, PieceSource::legend), pieChartModel);
}
