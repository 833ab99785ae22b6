/*
 * Shows a chart of many slices as one ring with a figure in its hole and a legend column to its
 * right. fromNib creates the views and awakeFromNib configures them once; each update then stores
 * the model and refills the figure, legend and pie. The inherited tap handlers read that stored
 * model and call detailQuery to turn a slice or legend index into a query.
 */
#include "Veltmoor/MarketReports/MarketReportMultiplePiecePieChartTableViewCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/PieChartView.h"

using platform::charts::PieChartView;

MarketReportMultiplePiecePieChartTableViewCell::MarketReportMultiplePiecePieChartTableViewCell(QWidget* parent)
    : MarketReportPieChartTableViewCell(UIConstants::Charts::Pie::Multiple::Colors(), parent)
    , stackViewSpacing(UIConstants::Charts::Pie::Multiple::Legend::Spacing)
{
}

MarketReportMultiplePiecePieChartTableViewCell* MarketReportMultiplePiecePieChartTableViewCell::fromNib()
{
    auto* cell = new MarketReportMultiplePiecePieChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    cell->chartView = new PieChartView(panel);
    cell->makeCenterLabels(panel);
    cell->chartTypeTitleLabel->setAdjustsFontSizeToFitWidth(true);
    cell->legendStackView = new platform::StackView(panel);
    cell->legendStackView->setAxis(platform::StackView::Axis::vertical);
    cell->legendStackView->setAlignment(platform::StackView::Alignment::leading);
    // Runs last because it and the base version use the chart and both centre labels without null
    // checks.
    cell->awakeFromNib();
    return cell;
}

void MarketReportMultiplePiecePieChartTableViewCell::awakeFromNib()
{
    MarketReportPieChartTableViewCell::awakeFromNib();
    handleSliceSelection(chartView);
    chartView->drawHoleEnabled = true;
    // layoutCenterLabels in the base class sizes the labels with the same 0.58, so a change here
    // alone would let them run into the ring or leave them too small.
    chartView->holeRadiusPercent = 0.58;
    chartView->transparentCircleRadiusPercent = 0;
    chartView->descriptionText = QString();
    chartView->drawCenterTextEnabled = true;
    // A starting value: each update sets the angle to 270 before it sets the data.
    chartView->rotationAngle = 0;
    chartView->rotationEnabled = false;
    chartView->setUserInteractionEnabled(true);
    // layoutCenterLabels applies a quarter of this offset, so the title moves up by 5.
    if (DeviceManager::sharedInstance().screenType() == platform::ScreenClass::smallPhone)
        chartTypeTitleLabelTopConstraint = -20;
}

// The pie is a square limited by the height less its margins and by 58% of the width, and the
// legend gets the rest. An area 300 wide and 200 high at the origin gives min(184, 174) = 174: the
// pie spans x 8 to 182 and the legend starts at 190 with a width of 102.
void MarketReportMultiplePiecePieChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    // The pie on the left, its legend in a column on the right.
    const double side = std::max(0.0, std::min(area.height() - 2 * margin, area.width() * 0.58));
    const QRectF pie(area.left() + margin, area.top() + (area.height() - side) / 2, side, side);
    chartView->setFrame(pie);
    const double legendLeft = pie.right() + margin;
    // An empty legend counts as one row; with zero rows the gap term below would be negative.
    const double rows = std::max<qsizetype>(1, legendStackView->arrangedSubviews().size());
    // Row heights plus the gaps between them, capped at the height available. Four rows of 20 with
    // gaps of 5 would need 80 + 15 = 95, centred beside the pie.
    const double legendHeight = std::min(area.height() - 2 * margin,
        rows * UIConstants::Charts::Pie::Multiple::Legend::Element::Height() + (rows - 1) * stackViewSpacing);
    legendStackView->setFrame(QRectF(legendLeft, area.center().y() - legendHeight / 2,
        std::max(0.0, area.right() - margin - legendLeft), legendHeight));
    layoutCenterLabels(pie.center(), side);
}

void MarketReportMultiplePiecePieChartTableViewCell::updateCellContent(
    const std::shared_ptr<PieChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    // Set before the null check, so a null model leaves slice and legend taps and the piece list
    // with nothing to offer.
    pieChartModel = model;
    if (!model)
        return;
    const PieChartModel::CenterValues center = model->centerValues();
    chartTypeValueLabel->killTimer();
    // A total below 1, such as 0.5, is treated as no results.
    if (model->valueSum >= 1) {
        if (model->chartSelection && model->chartSelection->chartSelectionElement) {
            const ChartSelectionElement& element = *model->chartSelection->chartSelectionElement;
            // Seventeen significant digits are enough to tell any two doubles apart. A whole
            // number gets a decimal part, so 1234 becomes "1234.0", while 12.5, an exponent form,
            // "inf" and "nan" already hold one of the tested characters and stay as they are.
            QString sum = QString::number(model->valueSum, 'g', 17);
            if (!sum.contains(u'.') && !sum.contains(u'e') && !sum.contains(u'n') && !sum.contains(u'i'))
                sum += QStringLiteral(".0");
            // Upper-casing covers the whole identifier including the number, so 1e+20 ends as
            // 1E+20.
            chartTypeValueLabel->setAccessibilityIdentifier((
                QStringList { element.label, element.chart, element.field, element.searchIndex, element.category }.join(
                    u'_')
                + QStringLiteral(": VALUE_LABEL: ") + sum)
                                                                .toUpper());
        }
        setNoResultsShown(false, false);
        if (center.countString)
            chartTypeValueLabel->setText(*center.countString);
    } else {
        setNoResultsShown(true, false);
        // A reused tile must not show another chart's figure behind the no-results panel.
        chartTypeValueLabel->setText(QString());
        chartTypeValueLabel->setAccessibilityIdentifier(QString());
    }
    updateCellLegendWithModel(model);
    updateCellContentWithModel(model, animated);
    chartTypeTitleLabel->setText(center.title);
    // The legend may now have another number of rows, from which layoutChart derives the column's
    // height and position.
    setNeedsLayout();
}

void MarketReportMultiplePiecePieChartTableViewCell::updateCellContentWithModel(
    const std::shared_ptr<PieChartModel>& model, bool animated)
{
    chartView->drawEntryLabelsEnabled = false;
    chartView->legendEnabled = false;
    // Kept data is used when the list holds exactly one entry, as this tile draws one pie;
    // otherwise the data is generated from the model.
    const bool kept = model->dataModels && model->dataModels->size() == 1;
    // The first slice starts at twelve o'clock; set before the data so the drawing takes it.
    chartView->rotationAngle = 270;
    chartView->setData(kept ? model->dataModels->first() : model->generateDataModelForMultiplePie());
    if (animated)
        chartView->animateBothAxes(UIConstants::Animations::ChartSpeed, 0);
}

void MarketReportMultiplePiecePieChartTableViewCell::updateCellLegendWithModel(
    const std::shared_ptr<PieChartModel>& model)
{
    fillLegend(keptOr(model->legendViews(), [&] { return model->configureLegendViewsForMultiplePie(); }));
    // Has to stay the spacing layoutChart counts between rows, or the computed column height would
    // not match its contents.
    legendStackView->setSpacing(stackViewSpacing);
}

// Needs a stored model and an index within its values; the callers in the base class check both. A
// slice and its legend item give the same query, so the source is ignored. Colours repeat when
// there are more slices than colours: with five, index 6 takes colour 1. The last field is false
// for a slice of zero.
DetailQuery MarketReportMultiplePiecePieChartTableViewCell::detailQuery(qsizetype index, PieceSource) const
{
    const PieChartModelValue& value = pieChartModel->values.at(index);
    return DetailQuery { colors.isEmpty() ? QColor() : colors.at(index % colors.size()),
        MarketReportTwoPiecePieChartTableViewCell::sliceTitle(*pieChartModel, index, true, false), value.detailQuery,
        value.value != 0 };
}
