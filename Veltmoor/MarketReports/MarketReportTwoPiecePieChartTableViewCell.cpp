/*
 * Draws a two-part split as two pies laid over each other, with the total in their shared hole,
 * and words the titles of the slices. updateCellContent keeps the model, sets or clears the total,
 * then fills the legend and both pies. The titles and detail queries are read from that kept model
 * by index, so an index is only good for the model shown at the time.
 */
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/PieChartView.h"

#include <QRegularExpression>

#include <cmath>

using platform::charts::PieChartView;

MarketReportTwoPiecePieChartTableViewCell::MarketReportTwoPiecePieChartTableViewCell(QWidget* parent)
    : MarketReportPieChartTableViewCell(UIConstants::Charts::Pie::Binary::Colors(), parent)
    , legendElementHeight(UIConstants::Charts::Pie::Binary::Legend::Element::Height())
{
}

MarketReportTwoPiecePieChartTableViewCell* MarketReportTwoPiecePieChartTableViewCell::fromNib()
{
    auto* cell = new MarketReportTwoPiecePieChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    cell->chartContainerView = new platform::View(panel);
    // Both pies share one container, and layoutChart gives them the same frame, so their rings lie
    // on one centre.
    cell->secondChartView = new PieChartView(cell->chartContainerView);
    cell->chartView = new PieChartView(cell->chartContainerView);
    cell->makeCenterLabels(panel);
    cell->legendStackView = new platform::StackView(panel);
    cell->legendStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    cell->awakeFromNib();
    return cell;
}

void MarketReportTwoPiecePieChartTableViewCell::awakeFromNib()
{
    MarketReportPieChartTableViewCell::awakeFromNib();
    // In the order of the pies in the loop: chartView gets the smaller hole and so the wider ring,
    // secondChartView the thinner one. Changing either order alone would swap the rings.
    const double holes[] = { 0.58, 0.63 };
    int i = 0;
    for (PieChartView* pie : { chartView.data(), secondChartView.data() }) {
        handleSliceSelection(pie);
        pie->usePercentValuesEnabled = true;
        pie->drawHoleEnabled = true;
        pie->holeColor = Qt::transparent;
        pie->holeRadiusPercent = holes[i++];
        pie->descriptionText = QString();
        pie->rotationEnabled = false;
        pie->rotationAngle = 270;
    }
    // The trailing and bottom insets are negative because layoutChart adds them: a side of 150
    // leaves pies 150 - 5 - 5 = 140 wide, starting at 5.
    if (DeviceManager::sharedInstance().screenType() == platform::ScreenClass::smallPhone) {
        chartTypeTitleLabelTopConstraint = -20;
        trailNeg = -5;
        leadPos = 5;
        topPos = 5;
        bottomNeg = -5;
    }
    legendHeightConstraint = legendElementHeight;
}

void MarketReportTwoPiecePieChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    const QRectF legend(area.left() + margin, area.bottom() - margin - legendHeightConstraint,
        area.width() - 2 * margin, legendHeightConstraint);
    legendStackView->setFrame(legend);
    // The largest square that fits between the side margins and above the legend, and never below
    // 0 in a small area.
    const double side = std::max(0.0, std::min(area.width() - 2 * margin, legend.top() - area.top() - 2 * margin));
    const QRectF container(area.center().x() - side / 2, area.top() + margin, side, side);
    chartContainerView->setFrame(container);
    const QRectF pies(leadPos, topPos, side - leadPos + trailNeg, side - topPos + bottomNeg);
    chartView->setFrame(pies);
    secondChartView->setFrame(pies);
    // The figure and its title sit in the ring's hole.
    layoutCenterLabels(container.center(), side);
}

void MarketReportTwoPiecePieChartTableViewCell::updateCellContent(
    const std::shared_ptr<PieChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    // Stored even when null, so the kept model is never that of an earlier update.
    pieChartModel = model;
    if (!model)
        return;
    const double sum = model->valueSum;
    // A total under 1 would be cut to 0, so 0.4 already counts as no results; a NaN fails the
    // comparison and lands there too.
    if (sum >= 1) {
        setNoResultsShown(false, false);
        // A count still running from an earlier update would go on writing over the new text.
        chartTypeValueLabel->killTimer();
        if (animated) {
            chartTypeValueLabel->countFrom(
                0, float(sum), 1.0, CountingLabel::AnimationType::easeOut, CountingLabel::CountingType::int_);
        } else {
            chartTypeValueLabel->setText(SimpleDecimalFormatter().string(std::trunc(sum)).value_or(QString()));
        }
    } else {
        setNoResultsShown(true, false);
        // A reused tile must not show another chart's total behind the no-results panel.
        chartTypeValueLabel->killTimer();
        chartTypeValueLabel->setText(QString());
    }
    // Runs for an empty total as well, so the legend, pies and title change with the model behind
    // the no-results panel.
    updateCellLegendWithModel(model);
    updateCellContentWithModel(model, animated);
    // Converting a double outside the range of int is undefined in C++, so the total is clamped
    // first, and one that is not finite becomes 0.
    const double total = std::isfinite(sum) ? std::clamp(std::trunc(sum), double(INT_MIN), double(INT_MAX)) : 0;
    chartTypeTitleLabel->setText(model->chartListingTypeTotalDescription(int(total)));
    setNeedsLayout();
}

void MarketReportTwoPiecePieChartTableViewCell::updateCellContentWithModel(
    const std::shared_ptr<PieChartModel>& model, bool animated)
{
    const QList<std::shared_ptr<platform::charts::ChartData>> data
        = model->dataModels ? *model->dataModels : model->generateDataModelsForBinaryPie();
    // The two data sets are a fixed pair: the second goes to chartView, the first to
    // secondChartView.
    if (data.size() == 2) {
        chartView->setData(data.at(1));
        secondChartView->setData(data.at(0));
    } else {
        // Nothing this ring can draw: no slice of an earlier chart stays on a reused tile.
        chartView->setData(nullptr);
        secondChartView->setData(nullptr);
    }
    if (animated) {
        const double duration = UIConstants::Animations::ChartSpeed;
        chartView->animateBothAxes(duration, 0);
        secondChartView->animateBothAxes(duration, 0);
    }
    chartView->drawEntryLabelsEnabled = false;
    chartView->legendEnabled = false;
    secondChartView->legendEnabled = false;
}

void MarketReportTwoPiecePieChartTableViewCell::updateCellLegendWithModel(const std::shared_ptr<PieChartModel>& model)
{
    fillLegend(keptOr(model->legendViews(), [&] { return model->configureLegendViewsForBinaryPie(); }));
}

QString MarketReportTwoPiecePieChartTableViewCell::sliceTitle(
    const PieChartModel& model, qsizetype index, bool feetStep, bool negativeWords)
{
    static const QRegularExpression feet(QStringLiteral("([0-9])ft"));
    // An index outside the values gives an empty title.
    if (index < 0 || index >= model.values.size())
        return {};
    const PieChartModelValue& value = model.values.at(index);
    // A chart without a template has no name: its slices read as the bare words.
    const QString name = model.templateName();
    // A value's own name wins. Without one the chart's name is used, with "NO " in front when the
    // value's key tests false.
    QString title = value.keyName ? *value.keyName : (value.key ? name : QStringLiteral("NO ") + name);
    title.remove(QStringLiteral(" - Unit"));
    title.remove(QStringLiteral(" - Building"));
    // Has to come before upper-casing, as the pattern looks for a small "ft" after a digit: "10ft"
    // becomes "10'".
    if (feetStep)
        title.replace(feet, QStringLiteral("\\1'"));
    title = title.toUpper();
    // Works on the upper-cased text because these replacements match case: "NO Has Garage" is
    // first "NO HAS GARAGE", then "DOES NOT HAVE GARAGE".
    if (negativeWords) {
        title.replace(QStringLiteral("NO HAS"), QStringLiteral("DOES NOT HAVE"));
        title.replace(QStringLiteral("NO IN"), QStringLiteral("NOT IN"));
    }
    return title.toUpper();
}

// Needs a kept model and an index within its values, since the value is read before sliceTitle
// checks the range. Colours repeat when there are fewer of them than values: with two, index 2
// takes the first again. Only a piece that stands for a slice has its feet shortened.
DetailQuery MarketReportTwoPiecePieChartTableViewCell::detailQuery(qsizetype index, PieceSource source) const
{
    const PieChartModelValue& value = pieChartModel->values.at(index);
    return DetailQuery { colors.isEmpty() ? QColor() : colors.at(index % colors.size()),
        sliceTitle(*pieChartModel, index, source == PieceSource::slice, true), value.detailQuery, value.value != 0 };
}
