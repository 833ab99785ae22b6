/*
 * Reads a pie answer into slices and a running total, then derives the centre figure, the pie data
 * and the legends from them. Slices come either as true and false or by name, and the binary and
 * multiple variants of the generators share the same list. Legend and slice match by position, so
 * the order of the values must not change between generating the two. The total is summed only
 * while reading, so code that edits the values later must also update it.
 */
#include "Veltmoor/MarketReports/PieChartModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/Views/Label/DotLabelView.h"
#include "platform/core/Json.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

using platform::charts::ChartData;
using platform::charts::ChartDataEntry;
using platform::charts::ChartDataSet;
using platform::charts::ValueFormatter;

PiePercentFormatter::PiePercentFormatter()
{
    setup();
}

void PiePercentFormatter::setup()
{
    setStyle(Style::Percent);
    setMaximumFractionDigits(1);
    // The values are already percentages, so 42 must read "42%"; a multiplier of 100 would make it
    // "4200%".
    setMultiplier(1);
    setPercentSymbol(QStringLiteral("%"));
}

std::optional<QString> PiePercentFormatter::string(double value) const
{
    // The result is a present but empty string, not a missing one. Shares arrive rounded to whole
    // percents from generateDataModelForMultiplePie(), so a share of 1 stays blank and 2 is the
    // smallest one labelled.
    if (std::isnan(value) || value < tolerance)
        return QString();
    return platform::NumberFormatter::string(value);
}

PieChartModel::PieChartModel(ChartKind kind)
    : ChartBaseModel(kind)
    , colors(UIConstants::Charts::Pie::Multiple::Colors())
    , binaryColors(UIConstants::Charts::Pie::Binary::Colors())
{
}

PieChartModel::PieChartModel(ChartKind kind, const QJsonValue& rawData)
    : PieChartModel(kind)
{
    readBuckets(rawData, [this](const QJsonObject& bucket) {
        // Read before the check below, so a bucket without a count can still supply the average.
        // When several buckets carry one, the last wins.
        if (const auto average = platform::json::integer(bucket, u"average_time_on_market"))
            averageTimeOnMarket = *average;
        const auto count = platform::json::integer(bucket, u"value");
        const auto detailQuery = platform::json::object(bucket, u"detail_query");
        if (!count || !detailQuery) {
            DebugManager::debug(QStringLiteral("Problem reading chart"));
            return;
        }
        PieChartModelValue value;
        const QJsonValue key = bucket.value(QStringLiteral("key"));
        // The key may be a JSON boolean or the text "T" or "F". "F" needs no branch because key
        // starts as false; other text becomes the slice's name, which legendTexts() prefers over
        // the flag.
        if (key.isBool()) {
            value.key = key.toBool();
        } else if (key.isString()) {
            const QString text = key.toString();
            if (text == u"T")
                value.key = true;
            else if (text != u"F")
                value.keyName = text;
        }
        value.value = double(*count);
        value.detailQuery = *detailQuery;
        values.append(value);
        // Added only for accepted buckets, so the shares computed from this sum cover exactly the
        // slices in values.
        valueSum += value.value;
    });
}

PieChartModel::CenterValues PieChartModel::centerValues() const
{
    const auto element = chartSelectionElement();
    // The sum of whole counts; a sum past the 64-bit range (no real answer comes near) is held at its end.
    const qint64 n = valueSum >= 9.2e18 ? std::numeric_limits<qint64>::max()
        : valueSum <= -9.2e18            ? std::numeric_limits<qint64>::min()
                                         : qint64(valueSum);
    CenterValues center;
    // The volume pie is tested first and is the one case that hands out its formatter; the other
    // cases leave that pointer null.
    if (element && element->chart == u"VolumePie") {
        auto formatter = std::make_shared<ShortCurrencyFormatter>();
        center.count = n;
        center.countString = formatter->string(double(n));
        // The title takes an int, so the count is clamped rather than wrapped: for 3000000000 the
        // title is built from 2147483647 while center.count keeps the full number.
        center.title = chartListingTypeTotalDescription(int(std::clamp<qint64>(n, INT_MIN, INT_MAX)));
        center.formatter = formatter;
        return center;
    }
    // Shows the average instead of the total, but only if the answer supplied one and has slices;
    // otherwise the plain total below applies.
    if (element && element->field == u"days_on_market" && averageTimeOnMarket && !values.isEmpty()) {
        center.count = *averageTimeOnMarket;
        center.countString = QString::number(*averageTimeOnMarket);
        center.title = QStringLiteral("MEDIAN DOM");
        return center;
    }
    center.count = n;
    center.countString = SimpleDecimalFormatter().string(double(n));
    center.title = chartListingTypeTotalDescription(int(std::clamp<qint64>(n, INT_MIN, INT_MAX)));
    return center;
}

std::shared_ptr<ChartData> PieChartModel::generateDataModelForMultiplePie()
{
    ChartDataSet set;
    // An empty pie has no shares to draw: its set stays without entries rather than holding NaNs.
    if (valueSum != 0) {
        for (qsizetype i = 0; i < values.size(); ++i)
            set.entries.append(ChartDataEntry::bar(double(i), std::round(values.at(i).value / valueSum * 100)));
    }
    set.label = QStringLiteral("blablabla?");
    set.drawValuesEnabled = true;
    set.colors = colors;
    set.spacing = 0;
    auto data = std::make_shared<ChartData>();
    data->kind = ChartData::Kind::pie;
    data->dataSets = { set };
    data->valueFormatter = ValueFormatter::wrapping(std::make_shared<PiePercentFormatter>());
    data->valueFont = UIConstants::Charts::Pie::Font::Percent();
    data->valueTextColor = Qt::white;
    dataModels = QList<std::shared_ptr<ChartData>> { data };
    return data;
}

QList<std::shared_ptr<ChartData>> PieChartModel::generateDataModelsForBinaryPie()
{
    if (values.isEmpty()) {
        // An empty list is stored, which differs from the unset optional of a model whose pies
        // were never generated.
        dataModels = QList<std::shared_ptr<ChartData>>();
        return *dataModels;
    }
    const QList<ChartDataEntry> entries { ChartDataEntry::bar(0, values.first().value),
        ChartDataEntry::bar(1, values.last().value) };
    // The two pies hold the same entries and each hides one slice behind a transparent colour:
    // setA shows only the last value, setB only the first. Laid over each other they make up the
    // full pie.
    const QColor clear(Qt::transparent);
    ChartDataSet setA { entries, QStringLiteral("texttextt"), { clear, binaryColors.value(1 % binaryColors.size()) },
        false, Qt::black, 0 };
    ChartDataSet setB { entries, QStringLiteral("texttextt"), { binaryColors.value(0), clear }, true, Qt::black, 0 };
    auto percent = std::make_shared<platform::NumberFormatter>(platform::NumberFormatter::Style::Percent);
    percent->setMaximumFractionDigits(0);
    percent->setMultiplier(1);
    percent->setPercentSymbol(QStringLiteral("%"));
    const auto formatter = ValueFormatter::wrapping(percent);
    QList<std::shared_ptr<ChartData>> result;
    for (const ChartDataSet& set : { setA, setB }) {
        auto data = std::make_shared<ChartData>();
        data->kind = ChartData::Kind::pie;
        data->dataSets = { set };
        data->valueFont = UIConstants::Charts::Pie::Font::Percent();
        data->valueTextColor = Qt::white;
        data->valueFormatter = formatter;
        result.append(data);
    }
    dataModels = result;
    return result;
}

QStringList PieChartModel::legendTexts(bool multiple) const
{
    static const QRegularExpression feet(QStringLiteral("([0-9])ft"));
    // A model without a template has no name to put in its binary legend: the legend then reads the
    // bare "NO" for the false slice rather than failing.
    const QString name = templateName();
    QStringList texts;
    for (const PieChartModelValue& value : values) {
        QString text = value.keyName ? *value.keyName : (value.key ? name : QStringLiteral("NO ") + name);
        text.remove(QStringLiteral(" - Unit"));
        text.remove(QStringLiteral(" - Building"));
        if (multiple) {
            // The mixed-case patterns must be applied before toUpper(), after which "ft" and
            // "Townhouse" would no longer match. "10ft" becomes "10'".
            text.replace(feet, QStringLiteral("\\1'"));
            text.replace(QStringLiteral("Townhouse"), QStringLiteral("TWNHS"));
        }
        text = text.toUpper();
        // Mends the negation built above, and matches capitals, so it has to follow toUpper(). A
        // template "Has Pool" gives "NO HAS POOL" for the false slice and ends as "DOES NOT HAVE
        // POOL".
        text.replace(QStringLiteral("NO HAS"), QStringLiteral("DOES NOT HAVE"));
        text.replace(QStringLiteral("NO IN"), QStringLiteral("NOT IN"));
        texts.append(text);
    }
    return texts;
}

QList<DotLabelView*> PieChartModel::configureLegendViewsForMultiplePie()
{
    const QStringList texts = legendTexts(true);
    const double width = UIConstants::Charts::Pie::Multiple::Legend::Width;
    const double height = UIConstants::Charts::Pie::Multiple::Legend::Element::Height();
    QList<DotLabelView*> views;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Colours repeat when there are more slices than colours: with 5 colours, slice 6 takes
        // colour 1. The palette must not be empty, as the remainder by zero is undefined.
        views.append(new DotLabelView(
            QRectF(0, 0, width, height), colors.at(i % colors.size()), texts.at(i), height, int(i)));
    }
    setLegendViews(views);
    return views;
}

QList<DotLabelView*> PieChartModel::configureLegendViewsForBinaryPie()
{
    const QStringList texts = legendTexts(false);
    const double height = UIConstants::Charts::Pie::Binary::Legend::Element::Height();
    QList<DotLabelView*> views;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        views.append(new DotLabelView(
            QRectF(0, 0, 20, height), binaryColors.at(i % binaryColors.size()), texts.at(i), height, int(i)));
    }
    // The stored and the returned list hold the same pointers; a further call builds new labels
    // and stores those instead.
    setLegendViews(views);
    return views;
}
