/*
 * Draws a stacked bar chart from a shared model and turns the same model into detail queries.
 * fromNib makes the views and then calls awakeFromNib, which applies the settings that stay the
 * same from one model to the next. updateCellContent keeps the model, hands it to the chart and
 * legend steps and asks for a new layout, which layoutChart carries out. The piece list reads the
 * kept model, so it follows the last model handed in and is empty when that was null.
 */
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/MarketReports/BarChartCellParts.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/Views/Label/DotLabelView.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>

using platform::charts::BarChartView;

namespace {

// The property types of the pieces, in the legend's order, with the service's codes of each.
struct PropertyType
{
    QString text;
    // A pointer to a member lets one loop read a different figure of the same bar for each type.
    double StackedBarChartValue::*value;
    // Kept as a function and called only when a piece is made for a figure above zero.
    QColor (*color)();
    // A type may cover several codes; they go into one terms clause, so a co-op piece asks for 530
    // and 550 together.
    QList<int> codes;
};

QList<PropertyType> propertyTypes()
{
    return { { QStringLiteral("Co-op"), &StackedBarChartValue::coopValue, &UIConstants::BaseColors::Coop,
                 { 530, 550 } },
        { QStringLiteral("Condo"), &StackedBarChartValue::condoValue, &UIConstants::BaseColors::Condo, { 540 } },
        { QStringLiteral("Townhouse"), &StackedBarChartValue::townHouseValue, &UIConstants::BaseColors::FirstTownhouse,
            { 560, 580 } } };
}

} // namespace

MarketReportStackedBarChartTableViewCell::MarketReportStackedBarChartTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
    , maxCountOfBars(UIConstants::Charts::StackedBar::MaximumBars)
    , legendElementFont(UIConstants::Charts::Bar::Font::Legend())
    , legendElementWidth(UIConstants::Charts::Bar::Legend::Element::Width)
    , legendElementHeight(UIConstants::Charts::Bar::Legend::Element::Height())
    , colors(UIConstants::Charts::StackedBar::Colors::Sequence())
{
}

MarketReportStackedBarChartTableViewCell* MarketReportStackedBarChartTableViewCell::fromNib()
{
    // The cell has no parent yet, so the caller must give it one or delete it. The stack views,
    // chart and message label have to exist before awakeFromNib, which uses them straight away.
    auto* cell = new MarketReportStackedBarChartTableViewCell;
    platform::View* panel = cell->makeBackground();
    cell->houseTypeLegendStackView = new platform::StackView(panel);
    cell->houseTypeLegendStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    BarChartCellParts::make(panel, cell->chartView, cell->legendStackView, cell->cellMessageLabel);
    cell->awakeFromNib();
    return cell;
}

void MarketReportStackedBarChartTableViewCell::awakeFromNib()
{
    MarketReportChartBaseTableViewCell::awakeFromNib();
    BarChartCellParts::configurePlain(chartView);
    if (const auto font = UIConstants::Charts::Bar::Font::Message())
        cellMessageLabel->setFont(*font);
    // layoutChart reads the height of the type legend from this field, which is 0 until it is set
    // here.
    houseTypeLegendStackViewHeightConstraint = legendElementHeight;
    chartView->xAxis.drawGridLines = chartView->leftAxis.drawGridLines = chartView->rightAxis.drawGridLines = false;
    chartView->legendEnabled = false;
    chartView->leftAxis.enabled = chartView->rightAxis.enabled = false;
    // Bars are measured from zero; the top of the axis is set later, with each model.
    chartView->leftAxis.axisMinimum = 0;
    chartView->xAxis.enabled = false;
    const QStringList legend = UIConstants::Charts::StackedBar::Legend::Sequence.value();
    // Filled once, because updates never clear this legend: running the loop again would add the
    // entries a second time. A title without a matching colour gets an invalid QColor from
    // value(i) instead of an out-of-range read.
    for (qsizetype i = 0; i < legend.size(); ++i) {
        auto* item = new DotLabelView(
            QRectF(0, 0, 20, legendElementHeight), colors.value(i), legend.at(i).toUpper(), legendElementHeight);
        addArrangedView(houseTypeLegendStackView, item);
    }
}

void MarketReportStackedBarChartTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 8;
    const double message = 14;
    const double labels = 2 * legendElementHeight;
    houseTypeLegendStackView->setFrame(QRectF(area.left() + margin, area.top() + margin, area.width() - 2 * margin,
        houseTypeLegendStackViewHeightConstraint));
    cellMessageLabel->setFrame(
        QRectF(area.left() + margin, area.bottom() - margin - message, area.width() - 2 * margin, message));
    legendStackView->setFrame(
        QRectF(area.left() + margin, area.bottom() - margin - message - labels, area.width() - 2 * margin, labels));
    // The chart takes what is left between the type legend and the period labels. With an element
    // height of 20 and an area from 0 to 300, the legend ends at 28, the chart runs from 36 to
    // 230, the labels from 238 to 278 and the message from 278 to 292. In a very low area the
    // height stops at 0.
    const double top = area.top() + 2 * margin + houseTypeLegendStackViewHeightConstraint;
    chartView->setFrame(QRectF(area.left() + margin, top, area.width() - 2 * margin,
        std::max(0.0, area.bottom() - 2 * margin - message - labels - top)));
}

void MarketReportStackedBarChartTableViewCell::updateCellContent(
    const std::shared_ptr<StackedBarChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    // Stored before the null check, so a null model also drops the pieces of the chart shown
    // earlier.
    stackedBarChartModel = model;
    if (!model)
        return;
    updateCellContentWithModel(model, animated);
    updateCellLegendWithModel(model);
    setNeedsLayout();
}

void MarketReportStackedBarChartTableViewCell::updateCellContentWithModel(
    const std::shared_ptr<StackedBarChartModel>& model, bool animated)
{
    // An empty model stops here, before any axis or data is set. One with bars has to hide the
    // panel again, as an earlier model may have left it showing.
    if (noResultsView) {
        if (model->values.isEmpty()) {
            setNoResultsShown(true, false);
            return;
        }
        setNoResultsShown(false, false);
    }
    // A maximum or data set already held by the model wins; otherwise the generated pair supplies
    // them, the data first and the maximum second.
    chartView->leftAxis.axisMaximum
        = model->leftAxisMaximum ? *model->leftAxisMaximum : model->generateDataModelForStackedBar().second;
    chartView->setData(model->dataModel ? model->dataModel : model->generateDataModelForStackedBar().first);
    if (animated)
        chartView->animate(UIConstants::Animations::ChartSpeed);
}

void MarketReportStackedBarChartTableViewCell::updateCellLegendWithModel(
    const std::shared_ptr<StackedBarChartModel>& model)
{
    // Labels of the previous model go first, or a reused cell would show both sets.
    removeAllSubviews(legendStackView);
    cellMessageLabel->setText((QStringLiteral("Most recent ") + QString::number(maxCountOfBars) + u' '
        + (model->isQuarterly ? QStringLiteral("quarters") : QStringLiteral("years")) + QStringLiteral(" shown"))
                                  .toUpper());
    // The note appears only when bars were left out: with a maximum of 12, 12 values hide it and
    // 13 show it.
    cellMessageLabel->setHidden(model->values.size() <= UIConstants::Charts::StackedBar::MaximumBars);
    const QList<MultiLineLabelView*> labels
        = keptOr(model->legendViews(), [&] { return model->configureLegendViewsForStackedBar(); });
    for (MultiLineLabelView* label : labels)
        addArrangedView(legendStackView, label);
}

QList<DetailQuery>
MarketReportStackedBarChartTableViewCell::marketReportResultDetailItemSelectorVCTableViewDataSource() const
{
    QList<DetailQuery> pieces;
    if (!stackedBarChartModel)
        return pieces;
    const QList<StackedBarChartValue>& values = stackedBarChartModel->values;
    const bool topTen = stackedBarChartModel->isTopTen();
    // Starts at the oldest bar still shown: 15 values with a maximum of 12 start at index 3, and
    // 12 or fewer start at 0.
    const qsizetype first = values.size() > maxCountOfBars ? values.size() - maxCountOfBars : 0;
    for (qsizetype i = first; i < values.size(); ++i) {
        const StackedBarChartValue& bar = values.at(i);
        for (const PropertyType& type : propertyTypes()) {
            // A copy, so narrowing it to one type leaves the model's query as it was for the next
            // type.
            QJsonObject query = bar.detailQuery;
            const QJsonValue filtersValue = query.value(QStringLiteral("additional_filters"));
            // Without an object here, or an "and" array inside it, the query cannot be narrowed
            // and gives no piece.
            if (!filtersValue.isObject())
                continue;
            QJsonObject filters = filtersValue.toObject();
            const QJsonValue andValue = filters.value(QStringLiteral("and"));
            if (!andValue.isArray())
                continue;
            QJsonArray codes;
            for (int code : type.codes)
                codes.append(code);
            const QJsonObject clause { { QStringLiteral("terms"),
                QJsonObject { { QStringLiteral("property_type_code"), codes } } } };
            // A top-ten query carries the type clause as a post filter beside the percentile, not
            // among the "and" filters.
            if (topTen) {
                query.insert(QStringLiteral("percentile"), 90);
                query.insert(QStringLiteral("post_filter"), clause);
            }
            QJsonArray kept;
            bool removed = false;
            // Each filter is kept in its order except those on the property type code, which would
            // otherwise still admit the other types.
            for (const QJsonValue& element : andValue.toArray()) {
                const QJsonValue terms = element.toObject().value(QStringLiteral("terms"));
                if (element.isObject() && terms.isObject()
                    && terms.toObject().contains(QStringLiteral("property_type_code"))) {
                    removed = true;
                    continue;
                }
                kept.append(element);
            }
            // The narrower clause only replaces one that was there; a query without a type filter
            // gets none added.
            if (removed && !topTen)
                kept.append(clause);
            filters.insert(QStringLiteral("and"), kept);
            query.insert(QStringLiteral("additional_filters"), filters);
            // Types with nothing in this bar give no piece. A "2019" bar with a co-op figure above
            // zero is titled "2019 - CO-OP".
            if (bar.*type.value > 0) {
                pieces.append(
                    DetailQuery { type.color(), (bar.key + QStringLiteral(" - ") + type.text).toUpper(), query, true });
            }
        }
    }
    return pieces;
}

double MarketReportStackedBarChartTableViewCell::fontSize(int forCount, double adjustment) const
{
    // This start value stands for any screen class the switch does not name. The limits count
    // bars, so on a small phone 6 bars give 10 and 7 bars give 7, before the adjustment is added.
    double size = 10;
    switch (DeviceManager::sharedInstance().screenType()) {
    case platform::ScreenClass::smallPhone:
    case platform::ScreenClass::smallTablet:
        size = forCount > 6 ? 7 : 10;
        break;
    case platform::ScreenClass::phone:
        size = forCount > 8 ? 9 : 10;
        break;
    case platform::ScreenClass::largePhone:
        size = forCount > 9 ? 9 : 10;
        break;
    case platform::ScreenClass::tablet:
        size = 10;
        break;
    }
    return size + adjustment;
}
