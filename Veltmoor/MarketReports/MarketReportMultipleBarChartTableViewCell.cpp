/*
 * Fills a tile with up to three small bar charts side by side, one per price metric, with a
 * tappable legend above and metric labels below. An update stores the model, then sets the charts,
 * the bottom labels and the top legend from it, and asks for a new layout because the legend's
 * height feeds into layoutChart. A tap on a bar or a top legend item reads the stored model,
 * builds its queries by the model's dynamic type and hands one to reportPiece. The query lists are
 * positional, so their order has to match the order of the bars and legend items.
 */
#include "Veltmoor/MarketReports/MarketReportMultipleBarChartTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"

#include <cmath>

using platform::charts::BarChartView;

// The order of the colour sequence matters: the query builders take its first colour for the group
// with the feature and its last for the group without it or for the similar listings.
MarketReportMultipleBarChartTableViewCell::MarketReportMultipleBarChartTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
    , colors(UIConstants::Charts::MultipleBar::Colors::Sequence())
    , legendElementHeight(UIConstants::Charts::Bar::Legend::Element::Height())
{
}

// Builds the view tree in code and returns a cell without a parent, so the caller has to place it
// or delete it.
MarketReportMultipleBarChartTableViewCell* MarketReportMultipleBarChartTableViewCell::fromNib()
{
    auto* cell = new MarketReportMultipleBarChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    cell->topStackView = new platform::StackView(panel);
    cell->topStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    cell->chartStackView = new platform::StackView(panel);
    cell->chartStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    cell->chartStackView->setSpacing(8);
    cell->chartView = new BarChartView;
    cell->chartView2 = new BarChartView;
    cell->chartView3 = new BarChartView;
    // The order of chartViews is both the left-to-right order on screen and the index by which
    // metrics are assigned.
    for (BarChartView* view : cell->chartViews())
        cell->chartStackView->addArrangedSubview(view);
    cell->legendStackView = new platform::StackView(panel);
    cell->legendStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    cell->legendStackView->setSpacing(8);
    // Has to come after the charts exist: awakeFromNib skips null views, so a chart made later
    // would get neither its settings nor its tap handler.
    cell->awakeFromNib();
    return cell;
}

// The list has three places even when a view has been destroyed, since its QPointer then yields
// null. Without chartView2 it reads first, null, third, so metric 2 still meets the third view.
// Callers therefore check each entry for null.
QList<BarChartView*> MarketReportMultipleBarChartTableViewCell::chartViews() const
{
    QList<BarChartView*> views;
    for (BarChartView* view : { chartView.data(), chartView2.data(), chartView3.data() })
        views.append(view);
    return views;
}

// The stored model is typed for premiums, while the base class works with ChartBaseModel. The
// result is null for a null model or one that does not also derive from ChartBaseModel.
std::shared_ptr<ChartBaseModel> MarketReportMultipleBarChartTableViewCell::chartModel() const
{
    return std::dynamic_pointer_cast<ChartBaseModel>(premiumChartModel);
}

void MarketReportMultipleBarChartTableViewCell::awakeFromNib()
{
    MarketReportChartBaseTableViewCell::awakeFromNib();
    // The handlers hold a guarded pointer, which turns null when the cell is destroyed, so a late
    // selection callback does nothing.
    QPointer<MarketReportMultipleBarChartTableViewCell> self(this);
    for (BarChartView* view : chartViews()) {
        if (!view)
            continue;
        view->drawBarShadowEnabled = false;
        view->drawValueAboveBarEnabled = true;
        view->pinchZoomEnabled = false;
        view->drawGridBackgroundEnabled = false;
        view->descriptionText = QString();
        view->xAxis.drawGridLines = view->leftAxis.drawGridLines = view->rightAxis.drawGridLines = false;
        view->highlightPerTapEnabled = true;
        view->highlightFullBarEnabled = false;
        view->highlightPerDragEnabled = false;
        view->dragEnabled = false;
        view->doubleTapToZoomEnabled = false;
        view->legendEnabled = false;
        view->leftAxis.enabled = view->rightAxis.enabled = view->xAxis.enabled = false;
        // With the axis starting at zero, bar heights stay in proportion to their values; a higher
        // start would exaggerate the gap between the two bars of a pair.
        view->leftAxis.axisMinimum = 0;
        view->setSelectionHandler([self](auto* chart, const auto& entry, const auto& highlight) {
            if (self)
                self->chartValueSelected(chart, entry, highlight);
        });
    }
}

// Stacks top legend, charts and bottom labels with a margin of 8 around and between them, the
// charts taking the height that is left. For an area 300 high at y 0, with both legend heights at
// 20, the charts start at 36, the labels take 252 to 292, and the charts are 300 - 16 - 40 - 36 =
// 208 high, ending at 244, 8 above the labels.
void MarketReportMultipleBarChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    const double labels = 2 * legendElementHeight;
    topStackView->setFrame(
        QRectF(area.left() + margin, area.top() + margin, area.width() - 2 * margin, topStackViewHeightConstraint));
    legendStackView->setFrame(
        QRectF(area.left() + margin, area.bottom() - margin - labels, area.width() - 2 * margin, labels));
    const double top = area.top() + 2 * margin + topStackViewHeightConstraint;
    // An area too low for both legends gives the charts zero height instead of a negative one.
    chartStackView->setFrame(QRectF(area.left() + margin, top, area.width() - 2 * margin,
        std::max(0.0, area.bottom() - 2 * margin - labels - top)));
}

void MarketReportMultipleBarChartTableViewCell::updateCellContent(
    const std::shared_ptr<PremiumTypeChartModel>& model, bool animated, const platform::IndexPath& path)
{
    if (auto base = std::dynamic_pointer_cast<ChartBaseModel>(model))
        updateBaseChartCellContent(base, animated, path);
    // Stored before the null check, so a null model also clears the previous one and taps or the
    // piece list no longer answer for the old chart.
    premiumChartModel = model;
    if (!model)
        return;
    updateCellContentWithModel(model, animated);
    updateCellLegendWithModel(model);
    updateCellTopLegendWithModel(model);
    if (animated) {
        for (BarChartView* view : chartViews()) {
            if (view)
                view->animate(UIConstants::Animations::ChartSpeed);
        }
    }
    // updateCellTopLegendWithModel may have changed topStackViewHeightConstraint, which
    // layoutChart reads for the position of the charts.
    setNeedsLayout();
}

void MarketReportMultipleBarChartTableViewCell::updateCellContentWithModel(
    const std::shared_ptr<PremiumTypeChartModel>& model, bool)
{
    const QList<BarChartView*> views = chartViews();
    const qsizetype n = model->values.size();
    // The chart data is generated once and kept in the model, so showing the same model again, in
    // this tile or another, reuses it.
    if (!model->dataModels)
        model->dataModels = model->generateDataModelsForPremiumChart();
    const QList<std::shared_ptr<platform::charts::ChartData>> data = *model->dataModels;
    // Views past the chart's metrics are hidden, not dropped, so a later chart with more metrics in the
    // same tile shows all its pairs again.
    for (qsizetype i = 0; i < views.size(); ++i) {
        if (views.at(i))
            views.at(i)->setHidden(i >= n);
    }
    // With two metrics, views 0 and 1 get data and the hidden view 2 is left alone. The check
    // against data.size() covers a model that has fewer data sets than values.
    for (qsizetype i = 0; i < n; ++i) {
        BarChartView* view = views.at(i % views.size());
        if (view && i < data.size())
            view->setData(data.at(i));
    }
    // Metrics whose values are all zero count as no results, even though bars were set.
    setNoResultsShown(!model->hasNonzeroValues());
}

void MarketReportMultipleBarChartTableViewCell::updateCellTopLegendWithModel(
    const std::shared_ptr<PremiumTypeChartModel>& model)
{
    removeAllSubviews(topStackView);
    const QList<DotLabelView*> items
        = keptOr(model->topLegendViews(), [&] { return model->configureTopLegendViewsForPremium(); });
    for (DotLabelView* item : items) {
        addArrangedView(topStackView, item);
        // The items come from the model rather than the tile, so the delegate is set on each
        // update to send taps to the tile now showing them.
        item->delegate = this;
        // The first item gives the legend row its height; until then layoutChart reserves nothing
        // for it.
        topStackViewHeightConstraint = legendElementHeight;
    }
}

// Replaces the metric labels under the charts. Unlike the top legend's items, they get no
// delegate.
void MarketReportMultipleBarChartTableViewCell::updateCellLegendWithModel(
    const std::shared_ptr<PremiumTypeChartModel>& model)
{
    removeAllSubviews(legendStackView);
    const QList<MultiLineLabelView*> labels
        = keptOr(model->bottomLegendViews(), [&] { return model->configureBottomLegendViewsForPremium(); });
    for (MultiLineLabelView* label : labels)
        addArrangedView(legendStackView, label);
}

QList<DetailQuery> MarketReportMultipleBarChartTableViewCell::detailQueriesForPremium() const
{
    const auto market = std::dynamic_pointer_cast<PremiumChartModel>(premiumChartModel);
    if (!market || !market->chartSelectionElement() || market->values.isEmpty())
        return {};
    // The title is the part of the name before the first hyphen, upper-cased: "garage-sale" gives
    // "GARAGE" and "NO GARAGE". A name without such a part still yields two queries, with empty
    // titles.
    const QStringList parts = market->chartSelectionElement()->name.split(u'-', Qt::SkipEmptyParts);
    const QString feature = parts.isEmpty() ? QString() : parts.first().toUpper();
    QString with = feature;
    QString without = parts.isEmpty() ? QString() : QStringLiteral("NO ") + feature;
    // The general rule would title the second group "NO 24 FT+ WIDTH", so this feature gets its
    // own pair of titles.
    if (feature == u"24 FT+ WIDTH") {
        with = QStringLiteral("OVER 24 FT WIDE");
        without = QStringLiteral("UNDER 24 FT WIDE");
    }
    // The queries come from the first metric, whichever of the three charts was tapped.
    const PremiumForListingChartModelValue& first = market->values.first();
    return { DetailQuery {
                 colors.isEmpty() ? QColor() : colors.first(), with.toUpper(), first.secondDetailQuery, true },
        DetailQuery { colors.isEmpty() ? QColor() : colors.last(), without.toUpper(), first.firstDetailQuery, true } };
}

QList<DetailQuery> MarketReportMultipleBarChartTableViewCell::detailQueriesForListingSpecificPremium() const
{
    const auto listing = std::dynamic_pointer_cast<PremiumForListingChartModel>(premiumChartModel);
    // The query is read from the entry at index 1, so a model with fewer than two values offers
    // nothing.
    if (!listing || listing->values.size() < 2)
        return {};
    const PremiumForListingChartModelValue& second = listing->values.at(1);
    // The last field is false when the second value is zero.
    return { DetailQuery { colors.isEmpty() ? QColor() : colors.last(), QStringLiteral("Similar Listings"),
        second.secondDetailQuery, second.secondValue != 0 } };
}

QList<DetailQuery>
MarketReportMultipleBarChartTableViewCell::marketReportResultDetailItemSelectorVCTableViewDataSource() const
{
    if (!premiumChartModel || premiumChartModel->values.isEmpty())
        return {};
    // A model of neither kind also reaches the listing builder, whose own cast then fails and
    // gives an empty list.
    if (std::dynamic_pointer_cast<PremiumChartModel>(premiumChartModel))
        return detailQueriesForPremium();
    // The similar listings are offered by the same rule a tap on their bar follows.
    return detailQueriesForListingSpecificPremium();
}

// Shared by all three charts; which chart was tapped is ignored, and the bar's x alone picks the
// group.
void MarketReportMultipleBarChartTableViewCell::chartValueSelected(
    platform::charts::ChartViewBase*, const platform::charts::ChartDataEntry& entry, const platform::charts::Highlight&)
{
    if (!premiumChartModel)
        return;
    if (std::dynamic_pointer_cast<PremiumForListingChartModel>(premiumChartModel)) {
        // The bar at 0 is the listing itself: nothing to list.
        if (entry.x != 1)
            return;
        const QList<DetailQuery> queries = detailQueriesForListingSpecificPremium();
        if (!queries.isEmpty())
            reportPiece(queries.first(), chartModel());
        return;
    }
    const QList<DetailQuery> queries = detailQueriesForPremium();
    // The bar at 0 maps to the first query and the bar at 1 to the second; the size check below
    // covers an empty list.
    const qsizetype index = entry.x < 1 ? 0 : 1;
    if (index < queries.size())
        reportPiece(queries.at(index), chartModel());
}

void MarketReportMultipleBarChartTableViewCell::dotLabelTapped(int index)
{
    if (!premiumChartModel)
        return;
    // A listing's model has a single query, so the item's index plays no part here.
    if (std::dynamic_pointer_cast<PremiumForListingChartModel>(premiumChartModel)) {
        const QList<DetailQuery> queries = detailQueriesForListingSpecificPremium();
        if (!queries.isEmpty())
            reportPiece(queries.first(), chartModel());
        return;
    }
    const QList<DetailQuery> queries = detailQueriesForPremium();
    // The index comes from the legend item and the list may be empty, so both bounds are checked.
    if (index >= 0 && index < queries.size())
        reportPiece(queries.at(index), chartModel());
}
