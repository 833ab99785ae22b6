/*
 * Shows a series of periods as bars, in one of two forms chosen from the first key, and offers the
 * periods as detail pieces. updateCellContent works out how many bars to draw, then runs the chart
 * step and the legend step of the chosen form. Both steps, the layout and the piece list share
 * numOfElements, the size of the series, and numOfBars, the number drawn from its end, so these
 * must be set first. At most one of the two model pointers is set, and it tells the later calls
 * which form is showing.
 */
#include "Veltmoor/MarketReports/MarketReportTrendsBarChartTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/MarketReports/BarChartCellParts.h"
#include "Veltmoor/MarketReports/MarketReportLineChartTableViewCell.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"

#include <QCoreApplication>

using platform::charts::BarChartView;
using platform::charts::ChartData;
using platform::charts::ChartDataEntry;
using platform::charts::ChartDataSet;

MarketReportTrendsBarChartTableViewCell::MarketReportTrendsBarChartTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
    , legendElementFont(UIConstants::Charts::Bar::Font::Legend())
    , legendElementWidth(UIConstants::Charts::Bar::Legend::Element::Width)
    , legendElementHeight(UIConstants::Charts::Bar::Legend::Element::Height())
    , messageLabelFont(UIConstants::Charts::Bar::Font::Message())
{
}

MarketReportTrendsBarChartTableViewCell* MarketReportTrendsBarChartTableViewCell::fromNib()
{
    // Made without a parent, so the caller has to take it over. The parts come before awakeFromNib
    // because that call configures the chart and message label.
    auto* cell = new MarketReportTrendsBarChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    BarChartCellParts::make(panel, cell->chartView, cell->legendStackView, cell->cellMessageLabel);
    cell->awakeFromNib();
    return cell;
}

void MarketReportTrendsBarChartTableViewCell::awakeFromNib()
{
    MarketReportChartBaseTableViewCell::awakeFromNib();
    BarChartCellParts::configurePlain(chartView);
    if (messageLabelFont)
        cellMessageLabel->setFont(*messageLabelFont);
}

void MarketReportTrendsBarChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    const double message = 14;
    const double labels = legendElementHeight + 4;
    cellMessageLabel->setFrame(
        QRectF(area.left() + margin, area.bottom() - margin - message, area.width() - 2 * margin, message));
    // Four margins are taken off: above the chart, between chart and labels, between labels and
    // message, and below the message.
    const QRectF chart(area.left() + margin, area.top() + margin, area.width() - 2 * margin,
        std::max(0.0, area.height() - 4 * margin - message - labels));
    chartView->setFrame(chart);
    // Quarterly labels stand under every fourth bar: the row spans the slots of the labelled bars.
    double left = chart.left();
    double width = chart.width();
    // Only the quarterly form moves the row; the yearly one keeps the full chart width, with one
    // label for each bar.
    if (multipleColorChartModel && numOfBars > 0) {
        const double slot = chart.width() / numOfBars;
        const int first = numOfElements - numOfBars;
        // Finds the first drawn bar whose index in the whole series divides by 4, the same test
        // the quarterly legend uses. With 14 quarters and 12 bars, first is 2 and firstLabelled is
        // 2, which is index 4 of the series.
        const int firstLabelled = (4 - first % 4) % 4;
        // Counts the labels already in the row, so the legend must be filled before this layout
        // runs.
        const int labelled = int(legendStackView->arrangedSubviews().size());
        // Each label gets four slots, and starting one and a half slots early puts its middle over
        // the middle of its bar. With slots 20 wide and firstLabelled 2, the row starts at 10; the
        // first label covers 10 to 90, and its middle, 50, is that of the bar from 40 to 60. This
        // holds while the row shares its width equally.
        left = chart.left() + firstLabelled * slot - slot * 1.5;
        width = labelled * 4 * slot;
    }
    legendStackView->setFrame(QRectF(left, chart.bottom() + margin, width, labels));
}

void MarketReportTrendsBarChartTableViewCell::updateCellContent(
    const std::shared_ptr<TrendsChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    // Cleared before drawing, not after, because the quarterly chart step may show the panel again
    // when no value is above zero.
    setNoResultsShown(false);
    if (!model || model->values.isEmpty()) {
        // The empty tile offers its own pieces (none), not those of the chart it showed before.
        defaultChartModel = model;
        multipleColorChartModel.reset();
        // Zero counts keep layoutChart from dividing by the number of bars and leave nothing for
        // the loops to read.
        numOfBars = numOfElements = 0;
        blendedBlueColors.clear();
        setNoResultsShown(true);
        return;
    }
    // The first key decides for the whole series. A quarterly series therefore starts with a first
    // quarter, and index % 4 can stand for the quarter in the legend and the pieces.
    const bool quarterly = model->values.first().key.contains(QStringLiteral("Q1"));
    // Capped at INT_MAX because the counts are ints. Only numOfBars is cut below: 14 quarters
    // leave numOfElements at 14 and numOfBars at 12, so drawing starts at index 2.
    numOfBars = numOfElements = int(std::min<qsizetype>(model->values.size(), INT_MAX));
    if (quarterly) {
        if (numOfBars > maximumQuarters) {
            const QString note
                = QStringLiteral("Most recent ") + QString::number(maximumQuarters) + QStringLiteral(" quarters shown");
            cellMessageLabel->setText(QCoreApplication::translate("Localizable", note.toUtf8().constData()).toUpper());
            cellMessageLabel->setHidden(false);
            numOfBars = maximumQuarters;
        } else {
            cellMessageLabel->setHidden(true);
        }
        // The chart step sets the model pointer that layoutChart and the piece list test.
        updateCellChartAsMultipleColorBar(model);
        updateCellChartLegendForMultipleColorBar(model);
    } else {
        if (numOfBars > maximumYears) {
            const QString note
                = QStringLiteral("Most recent ") + QString::number(maximumYears) + QStringLiteral(" years shown");
            cellMessageLabel->setText(QCoreApplication::translate("Localizable", note.toUtf8().constData()));
            cellMessageLabel->setHidden(false);
            numOfBars = maximumYears;
        } else {
            cellMessageLabel->setHidden(true);
        }
        updateCellChartAsDefaultBar(model);
        // Built here and now, so the labels always belong to the chart drawn.
        updateCellChartLegendForDefaultBar(model);
    }
    // The header's years are those of the bars drawn.
    if (headerView && numOfBars > 0)
        headerView->setDateRangeOfPeriods(model->values.at(numOfElements - numOfBars).key, model->values.last().key);
    if (animated)
        chartView->animateBothAxes(UIConstants::Animations::ChartSpeed, UIConstants::Animations::ChartSpeed);
    // The place of the quarterly labels depends on the new counts and labels, so the layout has to
    // follow them.
    setNeedsLayout();
}

void MarketReportTrendsBarChartTableViewCell::hideDecorations()
{
    chartView->xAxis.drawGridLines = chartView->leftAxis.drawGridLines = chartView->rightAxis.drawGridLines = false;
    chartView->legendEnabled = false;
    chartView->leftAxis.enabled = chartView->rightAxis.enabled = chartView->xAxis.enabled = false;
}

void MarketReportTrendsBarChartTableViewCell::updateCellChartAsDefaultBar(
    const std::shared_ptr<TrendsChartModel>& model)
{
    defaultChartModel = model;
    // Dropping the other form's model keeps the layout and the pieces from mixing the two.
    multipleColorChartModel.reset();
    ChartDataSet set;
    // i is the place in the chart, from 0, while j walks the last numOfBars values of the series.
    for (int i = 0, j = numOfElements - numOfBars; i < numOfBars; ++i, ++j)
        set.entries.append(ChartDataEntry::bar(double(i), model->values.at(j).value));
    set.colors = { UIConstants::BaseColors::FirstChart() };
    auto data = std::make_shared<ChartData>();
    data->kind = ChartData::Kind::bar;
    data->dataSets = { set };
    data->valueFont = UIConstants::Charts::TrendsBar::Font::Value(numOfBars);
    data->valueFormatter = platform::charts::ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
    hideDecorations();
    // Yearly bars stand on zero. The quarterly step clears this again, since one chart view serves
    // both forms.
    chartView->leftAxis.axisMinimum = 0;
    chartView->setData(data);
}

void MarketReportTrendsBarChartTableViewCell::updateCellChartAsMultipleColorBar(
    const std::shared_ptr<TrendsChartModel>& model)
{
    multipleColorChartModel = model;
    defaultChartModel.reset();
    blendedBlueColors.clear();
    const QColor base = UIConstants::BaseColors::FirstChart();
    ChartDataSet set;
    bool anyAboveZero = false;
    for (int i = 0, j = numOfElements - numOfBars; i < numOfBars; ++i, ++j) {
        const double value = model->values.at(j).value;
        set.entries.append(ChartDataEntry::bar(double(i), value));
        anyAboveZero = anyAboveZero || value > 0;
        QColor color = base;
        // Opacity falls by an equal step from bar to bar: with 12 bars the first has 1.0, the
        // seventh 0.5 and the last about 0.08, so none vanishes.
        color.setAlphaF(float(1.0 - double(i) / double(numOfBars)));
        blendedBlueColors.append(color);
    }
    // Zero or negative values alone count as no results. The model and colours are already stored
    // by then, so the piece list still works from this series.
    if (!anyAboveZero) {
        setNoResultsShown(true);
        return;
    }
    set.colors = blendedBlueColors;
    auto data = std::make_shared<ChartData>();
    data->kind = ChartData::Kind::bar;
    data->dataSets = { set };
    data->valueFont = UIConstants::Charts::TrendsBar::Font::Value(numOfBars);
    data->valueFormatter = platform::charts::ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
    hideDecorations();
    // Removes the zero minimum a yearly chart may have left on this view.
    chartView->leftAxis.axisMinimum.reset();
    chartView->setData(data);
}

QString MarketReportTrendsBarChartTableViewCell::labelText(const QString& key)
{
    return MarketReportLineChartTableViewCell::yearMark(key);
}

void MarketReportTrendsBarChartTableViewCell::addLabel(const QString& key)
{
    auto* label = new MultiLineLabelView(QRectF(0, 0, legendElementWidth, legendElementHeight), labelText(key));
    if (legendElementFont)
        label->label()->setFont(*legendElementFont);
    addArrangedView(legendStackView, label);
}

void MarketReportTrendsBarChartTableViewCell::updateCellChartLegendForDefaultBar(
    const std::shared_ptr<TrendsChartModel>& model)
{
    // The row is emptied first, as a reused cell still holds the labels of its last chart.
    legendStackView->removeAllArrangedSubviews();
    for (int k = numOfElements - numOfBars; k < numOfElements; ++k)
        addLabel(model->values.at(k).key);
}

void MarketReportTrendsBarChartTableViewCell::updateCellChartLegendForMultipleColorBar(
    const std::shared_ptr<TrendsChartModel>& model)
{
    legendStackView->removeAllArrangedSubviews();
    for (int k = numOfElements - numOfBars; k < numOfElements; ++k) {
        // Index 0 is a first quarter, so multiples of 4 are the first quarters. Testing the series
        // index, not the bar's place, keeps this right when older quarters are cut off.
        if (k % 4 == 0)
            addLabel(model->values.at(k).key);
    }
}

// Reads whichever model is set and gives an empty list when neither is. A period with the value 0
// stays in the list, with false as its last field.
QList<DetailQuery>
MarketReportTrendsBarChartTableViewCell::marketReportResultDetailItemSelectorVCTableViewDataSource() const
{
    QList<DetailQuery> pieces;
    // Skipping empty parts lets a key with leading spaces still give its first word; a blank key
    // gives an empty string.
    auto firstWord = [](const QString& key) {
        const QStringList words = key.toUpper().split(u' ', Qt::SkipEmptyParts);
        return words.isEmpty() ? QString() : words.first().toUpper();
    };
    if (defaultChartModel) {
        const QColor color(QStringLiteral("#05C7F2"));
        for (const TrendsChartModelValue& value : defaultChartModel->values)
            pieces.append(DetailQuery { color, firstWord(value.key), value.detailQuery, value.value != 0 });
    } else if (multipleColorChartModel) {
        const int first = numOfElements - numOfBars;
        // Bounded by the size of the list as well, since the model is shared and the counts were
        // taken when it was drawn.
        for (int k = first; k < numOfElements && k < multipleColorChartModel->values.size(); ++k) {
            const TrendsChartModelValue& value = multipleColorChartModel->values.at(k);
            // Counted from the first drawn bar, so a piece has the colour of its bar.
            const QColor color
                = blendedBlueColors.isEmpty() ? QColor() : blendedBlueColors.at((k - first) % blendedBlueColors.size());
            // Index 5 of a series whose key there starts with "2019" becomes "2019 - Q2", as 5 % 4
            // + 1 is 2.
            pieces.append(DetailQuery { color,
                (firstWord(value.key) + QStringLiteral(" - Q") + QString::number(k % 4 + 1)).toUpper(),
                value.detailQuery, value.value != 0 });
        }
    }
    return pieces;
}
