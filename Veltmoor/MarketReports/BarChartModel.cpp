/*
 * Reads the buckets of an answer into bars and derives from them the chart data, the colours and
 * the legend. All three work from the same list of values, one item per bar in the same order.
 * Building the chart data can shorten that list for good, so a legend made afterwards matches the
 * bars drawn, while one made before may hold more items.
 */
#include "Veltmoor/MarketReports/BarChartModel.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/MarketReports/ChartLegendLabels.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/core/Json.h"
#include "platform/ui/Label.h"

using platform::charts::ChartData;
using platform::charts::ChartDataEntry;
using platform::charts::ChartDataSet;
using platform::charts::ValueFormatter;

BarChartModel::BarChartModel(ChartKind kind)
    : ChartBaseModel(kind)
{
}

BarChartModel::BarChartModel(ChartKind kind, const QJsonValue& rawData)
    : BarChartModel(kind)
{
    readBuckets(
        rawData,
        [this](const QJsonObject& bucket) {
            const auto key = platform::json::string(bucket, u"key");
            const auto value = platform::json::integer(bucket, u"value");
            const auto detailQuery = platform::json::object(bucket, u"detail_query");
            // A bucket lacking any of the three is dropped but still uses up one of the twelve
            // places: of 14 buckets with the second incomplete, the first 12 are looked at and 11
            // bars result.
            if (!key || !value || !detailQuery)
                return;
            // Stays in force when the bucket's formats are neither a list of strings nor a list
            // whose first element is one.
            QStringList formats { QStringLiteral("dollar"), QStringLiteral("dollar") };
            if (const auto names = platform::json::arrayOfStrings(bucket, u"formats")) {
                formats = *names;
            } else if (const auto outer = platform::json::array(bucket, u"formats")) {
                // The formats may also come one level deeper, as a list of lists; only the first
                // inner list counts.
                if (!outer->isEmpty()) {
                    if (const auto inner = platform::json::arrayOfStrings(outer->first()))
                        formats = *inner;
                }
            }
            values.append(BarChartModelValue { *key, double(*value), *detailQuery, formats });
        },
        maximumBuckets);
}

bool BarChartModel::hasPositiveValues() const
{
    // Reads the values directly, so it does not depend on generateDataModelForBarChart having run.
    // Zero and negative values do not count, and an empty list gives false.
    return std::any_of(values.cbegin(), values.cend(), [](const BarChartModelValue& value) { return value.value > 0; });
}

std::shared_ptr<ChartData> BarChartModel::generateDataModelForBarChart()
{
    // Cuts the model's own list, not a copy: with 9 management bars the last 3 are gone for later
    // callers too. It comes first so that the entries, colours and value font below all go by the
    // shortened list.
    if (chartListingType == ChartListingType::management && values.size() > maximumManagementBars)
        values.resize(maximumManagementBars);
    ChartDataSet set;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Only ever switched on here; building the data again does not reset it.
        if (values.at(i).value > 0)
            hasNonzeroValues = true;
        set.entries.append(ChartDataEntry::bar(double(i), values.at(i).value));
    }
    set.colors = colors();
    set.spacing = 0;
    auto data = std::make_shared<ChartData>();
    data->kind = ChartData::Kind::bar;
    data->dataSets = { set };
    data->valueFont = UIConstants::Charts::Bar::Font::Value(int(values.size()));
    // One formatter serves the whole chart, chosen by the first format of the first bar. Without
    // bars, or with an empty format list on the first, amounts are written as short currency.
    if (!values.isEmpty() && !values.first().formats.isEmpty())
        data->valueFormatter = MarketReportChartBaseTableViewCell::FormatterFromString(values.first().formats.first());
    else
        data->valueFormatter = ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
    dataModel = data;
    return data;
}

QStringList BarChartModel::legendTexts() const
{
    QStringList texts;
    for (const BarChartModelValue& value : values)
        texts.append(MarketReportBarChartTableViewCell::FormattedText(value).toUpper());
    return texts;
}

QList<MultiLineLabelView*> BarChartModel::configureLegendViewsForBar()
{
    const double height = UIConstants::Charts::Bar::Legend::Element::Height();
    QList<MultiLineLabelView*> views;
    const QStringList texts = legendTexts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Each view gets the position of its bar as its last argument, which ties the legend item
        // to the value of the same index.
        auto* view = new MultiLineLabelView(
            QRectF(0, 0, UIConstants::Charts::Bar::Legend::Element::Width, height), texts.at(i), height, int(i));
        if (const auto font = UIConstants::Charts::Bar::Font::Legend())
            view->label()->setFont(*font);
        views.append(view);
    }
    // Each call builds new views, and these take the place of the ones the model kept before.
    setLegendViews(views);
    return views;
}

// Picks colours by what the keys look like, compared in lower case. The first rule that fits wins:
// a "50.0" key means percentiles, a key ending in "ft" gives one colour for widths, and a
// "townhouse" key gives one colour per bar. Other keys, or none, get the default sequence.
QList<QColor> BarChartModel::colors() const
{
    QStringList keys;
    for (const BarChartModelValue& value : values)
        keys.append(value.key.toLower());
    if (keys.contains(QStringLiteral("50.0")))
        return UIConstants::Charts::Bar::Colors::Median();
    if (std::any_of(keys.cbegin(), keys.cend(), [](const QString& key) { return key.endsWith(QStringLiteral("ft")); }))
        return { UIConstants::BaseColors::Median() };
    if (keys.contains(QStringLiteral("townhouse"))) {
        const QHash<QString, QColor> byType = UIConstants::Charts::Bar::Colors::ForPropertyType();
        const QList<QColor> sequence = UIConstants::Charts::Colors::DefaultSequence();
        QList<QColor> colors;
        for (const QString& key : keys) {
            if (byType.contains(key)) {
                colors.append(byType.value(key));
                continue;
            }
            // A type the table does not know takes the default colour of where it first stands, the
            // sequence starting again past its end.
            const qsizetype first = keys.indexOf(key);
            // With a sequence of 4 colours, an unknown type first seen at index 5 takes colour 5 %
            // 4 = 1, and a repeat of that type takes the same one. The check for an empty sequence
            // keeps the remainder from dividing by zero.
            colors.append(sequence.isEmpty() ? QColor() : sequence.at(first % sequence.size()));
        }
        return colors;
    }
    return UIConstants::Charts::Colors::DefaultSequence();
}
