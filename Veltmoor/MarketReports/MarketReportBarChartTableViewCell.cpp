/*
 * Shows either of two bar models in one chart with a legend and a note, and reports the piece
 * behind a tapped bar or label. Each update stores its model and clears the other, so the piece
 * list and the taps read whichever is set. Chart data and legend views the model already has are
 * used again, and built otherwise. Bar taps and label taps meet in
 * shouldDisplayChartDetailForIndex, where the index is a position in the model's values. Cells
 * come from fromNib, as the constructor alone makes no chart, legend or note.
 */
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"

#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/MarketReports/BarChartCellParts.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

using platform::charts::BarChartView;

namespace {

// A family as it is spelled in code, which the legend labels are identified by.
QString caseName(ChartKind kind)
{
    switch (kind) {
    case ChartKind::breakdown:
        return QStringLiteral("breakdown");
    case ChartKind::distribution:
        return QStringLiteral("distribution");
    case ChartKind::location:
        return QStringLiteral("location");
    case ChartKind::median:
        return QStringLiteral("median");
    case ChartKind::premium:
        return QStringLiteral("premium");
    case ChartKind::trends:
        return QStringLiteral("trends");
    case ChartKind::placeholder:
        return QStringLiteral("placeholder");
    }
    // Reached only by a kind outside the cases above; an identifier built from it then starts with
    // the bare separator.
    return {};
}

} // namespace

MarketReportBarChartTableViewCell::MarketReportBarChartTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
    , maxCountOfBars(UIConstants::Charts::Bar::MaximumBars)
    , locationColors(UIConstants::Charts::Colors::Location())
{
}

MarketReportBarChartTableViewCell* MarketReportBarChartTableViewCell::fromNib()
{
    // The order matters: the parts are built inside the panel, and awakeFromNib uses the chart and
    // the note label, so both must exist by then.
    auto* cell = new MarketReportBarChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    BarChartCellParts::make(panel, cell->chartView, cell->legendStackView, cell->cellMessageLabel);
    cell->awakeFromNib();
    return cell;
}

void MarketReportBarChartTableViewCell::awakeFromNib()
{
    MarketReportChartBaseTableViewCell::awakeFromNib();
    configureChartView();
    if (const auto font = UIConstants::Charts::Bar::Font::Message())
        cellMessageLabel->setFont(*font);
}

void MarketReportBarChartTableViewCell::configureChartView()
{
    // The chart keeps this handler, so it holds a guarded pointer that reads null once the cell is
    // gone, and a late call does nothing.
    QPointer<MarketReportBarChartTableViewCell> self(this);
    chartView->setSelectionHandler([self](auto* view, const auto& entry, const auto& highlight) {
        if (self)
            self->chartValueSelected(view, entry, highlight);
    });
    // Comes before the cell's own settings, so that those below win wherever both set the same
    // thing.
    BarChartCellParts::configurePlain(chartView);
    chartView->xAxis.drawGridLines = chartView->leftAxis.drawGridLines = chartView->rightAxis.drawGridLines = false;
    chartView->legendEnabled = false;
    chartView->leftAxis.enabled = chartView->rightAxis.enabled = chartView->xAxis.enabled = false;
    // Of the gestures set here tapping alone stays on, as the highlight of a tap is what
    // chartValueSelected reads.
    chartView->highlightPerTapEnabled = true;
    chartView->highlightPerDragEnabled = false;
    chartView->dragEnabled = false;
    chartView->doubleTapToZoomEnabled = false;
    chartView->scaleXEnabled = chartView->scaleYEnabled = false;
}

void MarketReportBarChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    const double message = 14;
    const double legend = 2 * UIConstants::Charts::Bar::Legend::Element::Height();
    // Placed from the bottom up. With an area 300 high starting at 0 and a legend of 40, the note
    // starts at 300 - 8 - 14 = 278, the legend at 238, and the chart runs from 8 for 300 - 24 - 14
    // - 40 = 222, ending 8 above the legend. An area too low for all of it gives the chart height
    // 0, not a negative one.
    cellMessageLabel->setFrame(
        QRectF(area.left() + margin, area.bottom() - margin - message, area.width() - 2 * margin, message));
    legendStackView->setFrame(
        QRectF(area.left() + margin, area.bottom() - margin - message - legend, area.width() - 2 * margin, legend));
    chartView->setFrame(QRectF(area.left() + margin, area.top() + margin, area.width() - 2 * margin,
        std::max(0.0, area.height() - 3 * margin - message - legend)));
}

void MarketReportBarChartTableViewCell::updateCellContentWithBarChartModel(
    const std::shared_ptr<BarChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    barChartModel = model;
    multipleBarChartModel.reset();
    // Hidden first, because a reused cell may still show the note of its last chart; only the
    // management cases below bring it back.
    cellMessageLabel->setHidden(true);
    if (!model)
        return;
    if (const auto element = model->chartSelectionElement();
        element && model->chartListingType == ChartListingType::management) {
        const QString name = element->name.toLower();
        // Matched in lower case and tested first, so a name holding both words gets the agents
        // note.
        if (name.contains(QStringLiteral("agent"))) {
            cellMessageLabel->setText(QStringLiteral("Top 6 Agents Shown").toUpper());
            cellMessageLabel->setHidden(false);
        } else if (name.contains(QStringLiteral("brokerage"))) {
            cellMessageLabel->setText(QStringLiteral("6 Brokerages Shown").toUpper());
            cellMessageLabel->setHidden(false);
        }
    }
    updateCellChartWithBarChartModel(model, animated);
    updateCellLegendWithBarChartModel(model);
    setNeedsLayout();
}

void MarketReportBarChartTableViewCell::updateCellChartWithBarChartModel(
    const std::shared_ptr<BarChartModel>& model, bool animated)
{
    chartView->setData(model->dataModel ? model->dataModel : model->generateDataModelForBarChart());
    // A chart without nonzero values is still given its data, but the no-results view is brought
    // in front of it; otherwise that view is hidden and sent to the back.
    setNoResultsShown(!model->hasNonzeroValues);
    if (animated)
        chartView->animate(UIConstants::Animations::ChartSpeed, QEasingCurve::OutCirc);
}

void MarketReportBarChartTableViewCell::updateCellLegendWithBarChartModel(const std::shared_ptr<BarChartModel>& model)
{
    // The old labels leave the stack before new ones arrive, and without a parent they are their
    // model's again. When the same model is drawn twice, its kept labels simply come back.
    removeAllSubviews(legendStackView);
    const QList<MultiLineLabelView*> labels
        = keptOr(model->legendViews(), [&] { return model->configureLegendViewsForBar(); });
    for (MultiLineLabelView* label : labels) {
        // Set each time, since a kept label may come from another tile and would still report its
        // taps there.
        label->delegate = this;
        addArrangedView(legendStackView, label);
    }
}

void MarketReportBarChartTableViewCell::updateCellContentWithMultipleBarChartModel(
    const std::shared_ptr<MultipleBarChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    // No model and a model without values end the same way, before anything below dereferences the
    // model or rebuilds chart and legend.
    if (!model || model->values.isEmpty()) {
        // The empty tile's pieces and taps are its own (none), not those of the chart shown before.
        multipleBarChartModel = model;
        barChartModel.reset();
        setNoResultsShown(true);
        return;
    }
    setNoResultsShown(false);
    multipleBarChartModel = model;
    barChartModel.reset();
    if (model->values.size() > maxCountOfBars) {
        // The number is joined in before the lookup, so a translation is found only for the whole
        // sentence with that number; without one the text comes back unchanged. With a maximum of
        // 5, five values give no note and six give "TOP 5 NEIGHBORHOODS SHOWN".
        const QString note
            = QStringLiteral("Top ") + QString::number(maxCountOfBars) + QStringLiteral(" neighborhoods shown");
        cellMessageLabel->setText(QCoreApplication::translate("Localizable", note.toUtf8().constData()).toUpper());
        cellMessageLabel->setHidden(false);
    } else {
        cellMessageLabel->setHidden(true);
    }
    // Must run before the chart and legend are built: taps and the piece list go by position in
    // values, and a later reorder would make an index mean another piece.
    model->orderElements();
    updateCellChartWithMultipleBarChartModel(model, animated);
    updateCellLegendWithMultipleBarChartModel(model);
    if (animated)
        chartView->animate(UIConstants::Animations::ChartSpeed, QEasingCurve::OutCirc);
    setNeedsLayout();
}

void MarketReportBarChartTableViewCell::updateCellChartWithMultipleBarChartModel(
    const std::shared_ptr<MultipleBarChartModel>& model, bool animated)
{
    // The axis is not drawn, but its minimum still sets where the bars start: from zero, their
    // heights compare as the values do.
    chartView->leftAxis.axisMinimum = 0;
    chartView->setData(model->dataModel ? model->dataModel : model->generateDataModelForMultipleBarChart());
    if (animated)
        chartView->animate(UIConstants::panelRevealAnimationSpeed);
}

void MarketReportBarChartTableViewCell::updateCellLegendWithMultipleBarChartModel(
    const std::shared_ptr<MultipleBarChartModel>& model)
{
    removeAllSubviews(legendStackView);
    const QList<MultiLineLabelView*> labels
        = keptOr(model->legendViews(), [&] { return model->configureLegendViewsForMultipleBar(); });
    for (MultiLineLabelView* label : labels) {
        label->delegate = this;
        label->setIsAccessibilityElement(true);
        // For a location model and the text "Midtown" this gives "location - Midtown". A label
        // without text keeps the identifier it had.
        if (!label->label()->text().isEmpty())
            label->setAccessibilityIdentifier(caseName(model->kind()) + QStringLiteral(" - ") + label->label()->text());
        addArrangedView(legendStackView, label);
    }
}

QList<DetailQuery> MarketReportBarChartTableViewCell::marketReportResultDetailItemSelectorVCTableViewDataSource() const
{
    QList<DetailQuery> pieces;
    if (barChartModel) {
        const QList<QColor> colors = barChartModel->colors();
        for (qsizetype i = 0; i < barChartModel->values.size(); ++i) {
            const BarChartModelValue& value = barChartModel->values.at(i);
            // Colours repeat when there are fewer than values: with 4 colours, the value at index
            // 5 takes colour 1. An empty list gives an invalid colour and avoids a remainder by
            // zero. A zero value is listed too, with false as its last field.
            pieces.append(DetailQuery { colors.isEmpty() ? QColor() : colors.at(i % colors.size()),
                FormattedText(value).toUpper(), value.detailQuery, value.value != 0 });
        }
    } else if (multipleBarChartModel) {
        // The model may hold more values than the cell's limit: of 8 values with a maximum of 5,
        // the first 5 are offered.
        const qsizetype shown = std::min<qsizetype>(multipleBarChartModel->values.size(), maxCountOfBars);
        for (qsizetype i = 0; i < shown; ++i) {
            const MultipleBarChartModelValue& value = multipleBarChartModel->values.at(i);
            pieces.append(
                DetailQuery { locationColors.isEmpty() ? QColor() : locationColors.at(i % locationColors.size()),
                    value.key.toUpper(), value.detailQuery, value.value != 0 });
        }
    }
    return pieces;
}

void MarketReportBarChartTableViewCell::chartValueSelected(platform::charts::ChartViewBase*,
    const platform::charts::ChartDataEntry&, const platform::charts::Highlight& highlight)
{
    // Only the market-report grid opens a bar's listings, and not while the grid is being scrolled.
    auto* screen = dynamic_cast<MarketReportsMainViewController*>(tapDelegate.get());
    if (!screen)
        return;
    if (screen->chartsCollection && screen->chartsCollection->isDragging())
        return;
    // Tested before the conversion, because turning a NaN or a number outside int's range into an
    // int is undefined. What passes is cut to its whole part, so 2.0 gives bar 2.
    if (!std::isfinite(highlight.x) || highlight.x < 0 || highlight.x > double(INT_MAX))
        return;
    shouldDisplayChartDetailForIndex(int(highlight.x));
}

void MarketReportBarChartTableViewCell::multiLineLabelTapped(int index)
{
    // A label goes straight to the report, without the screen and scrolling tests a bar has to
    // pass.
    shouldDisplayChartDetailForIndex(index);
}

void MarketReportBarChartTableViewCell::shouldDisplayChartDetailForIndex(int i)
{
    if (i < 0)
        return;
    // An index past the end reports nothing: the updates leave at most one model set, so the
    // second branch can't pick up a piece of another chart.
    if (barChartModel && barChartModel->values.size() > i) {
        const QList<QColor> colors = barChartModel->colors();
        const BarChartModelValue& value = barChartModel->values.at(i);
        // The colour is chosen as in the piece list, so a piece looks the same by either way; the
        // text is not put in upper case here.
        reportPiece(DetailQuery { colors.isEmpty() ? QColor() : colors.at(i % colors.size()), FormattedText(value),
                        value.detailQuery, value.value != 0 },
            barChartModel);
    } else if (multipleBarChartModel && multipleBarChartModel->values.size() > i) {
        const MultipleBarChartModelValue& value = multipleBarChartModel->values.at(i);
        reportPiece(DetailQuery { locationColors.isEmpty() ? QColor() : locationColors.at(i % locationColors.size()),
                        value.key, value.detailQuery, value.value != 0 },
            multipleBarChartModel);
    }
}
