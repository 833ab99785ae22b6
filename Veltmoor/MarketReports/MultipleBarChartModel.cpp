/*
 * Turns the buckets of a location answer into a ranked list and derives bar data and legend labels
 * from it. The constructor reads and sorts; both generators then walk the same leading part of the
 * list, so position i means the same place in the bars, the texts and the labels. Reordering the
 * list after one of them has run would break that match.
 */
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/MarketReports/ChartLegendLabels.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/core/Json.h"

#include <algorithm>

using platform::charts::ChartData;
using platform::charts::ChartDataEntry;
using platform::charts::ChartDataSet;
using platform::charts::ValueFormatter;

MultipleBarChartModel::MultipleBarChartModel(ChartKind kind)
    : ChartBaseModel(kind)
{
}

MultipleBarChartModel::MultipleBarChartModel(ChartKind kind, const QJsonValue& rawData)
    : MultipleBarChartModel(kind)
{
    readBuckets(rawData, [this](const QJsonObject& bucket) {
        const auto key = platform::json::string(bucket, u"key");
        const auto value = platform::json::number(bucket, u"value");
        const auto count = platform::json::number(bucket, u"count");
        const auto formats = platform::json::arrayOfStrings(bucket, u"formats");
        const auto detailQuery = platform::json::object(bucket, u"detail_query");
        // A bucket that lacks one of the five fields is dropped whole, so later code can rely on
        // each value being complete.
        if (key && value && count && formats && detailQuery)
            values.append(MultipleBarChartModelValue { *key, *count, *value, *detailQuery, *formats });
    });
    // Ordered once, here: a cell that shows the model again reuses its bars and legend, which must go on
    // naming the same places.
    orderElements();
}

void MultipleBarChartModel::orderElements()
{
    // The stable sort keeps equal figures in their order: figures 3, 9, 9 become 9, 9, 3 with the
    // two nines as they came. The comparison must stay strict, since >= would break the ordering
    // the sort requires.
    std::stable_sort(values.begin(), values.end(),
        [](const MultipleBarChartModelValue& a, const MultipleBarChartModelValue& b) { return a.value > b.value; });
}

std::shared_ptr<ChartData> MultipleBarChartModel::generateDataModelForMultipleBarChart()
{
    // Caps the bars without removing values; legendTexts() uses the same limit and has to change
    // with this one.
    const qsizetype n = std::min<qsizetype>(values.size(), UIConstants::Charts::Bar::MaximumBars);
    ChartDataSet set;
    for (qsizetype i = 0; i < n; ++i)
        set.entries.append(ChartDataEntry::bar(double(i), values.at(i).value));
    set.colors = UIConstants::Charts::Colors::Location();
    set.spacing = 0;
    auto data = std::make_shared<ChartData>();
    data->kind = ChartData::Kind::bar;
    data->dataSets = { set };
    data->valueFont = UIConstants::Charts::Bar::Font::Value();
    // One formatter serves the whole chart, chosen by the first format of the top-ranked place;
    // without one, figures are written as short currency.
    if (!values.isEmpty() && !values.first().formats.isEmpty())
        data->valueFormatter = MarketReportChartBaseTableViewCell::FormatterFromString(values.first().formats.first());
    else
        data->valueFormatter = ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
    dataModel = data;
    return data;
}

QStringList MultipleBarChartModel::legendTexts() const
{
    const qsizetype n = std::min<qsizetype>(values.size(), UIConstants::Charts::Bar::MaximumBars);
    QStringList texts;
    for (qsizetype i = 0; i < n; ++i)
        texts.append(values.at(i).key.toUpper());
    return texts;
}

QList<MultiLineLabelView*> MultipleBarChartModel::configureLegendViewsForMultipleBar()
{
    QList<MultiLineLabelView*> views;
    const QStringList texts = legendTexts();
    // The label's index is its place's position in the sorted values, the same number as its bar's
    // x.
    for (qsizetype i = 0; i < texts.size(); ++i)
        views.append(ChartLegendLabels::barLabel(texts.at(i), int(i)));
    setLegendViews(views);
    return views;
}
