/*
 * Reads a premium answer into pairs of figures, one pair per price metric, and derives a two-bar
 * chart and a bottom label for each pair plus one top legend for all. The shared base does the
 * reading and building, while the two models decide which figure stands first, what the groups are
 * called and what counts as having data. In each model the order of bars() and of topLegendTexts()
 * must agree, because colour 0 goes with the first of both and colour 1 with the second.
 */
#include "Veltmoor/MarketReports/PremiumChartModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/MarketReports/ChartLegendLabels.h"
#include "Veltmoor/Views/Label/DotLabelView.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/core/Json.h"

using platform::charts::ChartData;
using platform::charts::ChartDataEntry;
using platform::charts::ChartDataSet;
using platform::charts::ValueFormatter;

PremiumTypeChartModel::PremiumTypeChartModel()
    : colors(UIConstants::Charts::MultipleBar::Colors::Sequence())
{
}

void PremiumTypeChartModel::read(const QJsonValue& rawData, bool withTitles)
{
    if (!rawData.isObject()) {
        DebugManager::debug(QStringLiteral("init(rawData:) error: expected parameter is not an array."));
        return;
    }
    const QJsonObject answer = rawData.toObject();
    // The named metrics first, in their order; the other keys after them in the answer's order.
    QStringList keys;
    // Listed metrics that the answer lacks are passed over. QJsonObject::keys() is sorted, so an
    // answer with "price_per_br", "area" and "price" yields price, price_per_br, area.
    for (const QString& key : sortOrder) {
        if (answer.contains(key))
            keys.append(key);
    }
    for (const QString& key : answer.keys()) {
        if (!sortOrder.contains(key))
            keys.append(key);
    }
    for (const QString& key : keys) {
        // This metric is left out whatever its letter case.
        if (key.toUpper() == u"PRICE_PER_WIDTH")
            continue;
        const QJsonValue bucketsValue = answer.value(key);
        const QJsonArray buckets = bucketsValue.toArray();
        // toArray() gives an empty array for other types, and the emptiness test must come before
        // first() and last(), which need an element. Only these two buckets are used; those
        // between them are ignored.
        if (!bucketsValue.isArray() || buckets.isEmpty() || !buckets.first().isObject() || !buckets.last().isObject())
            continue;
        const QJsonObject first = buckets.first().toObject();
        const QJsonObject last = buckets.last().toObject();
        const auto firstKey = platform::json::string(first, u"key");
        const auto firstValue = platform::json::integer(first, u"value");
        const auto secondKey = platform::json::string(last, u"key");
        const auto secondValue = platform::json::integer(last, u"value");
        const auto firstQuery = platform::json::object(first, u"detail_query");
        const auto secondQuery = platform::json::object(last, u"detail_query");
        // A metric needs both sides complete; one missing field drops the pair but not the other
        // metrics.
        if (!firstKey || !firstValue || !secondKey || !secondValue || !firstQuery || !secondQuery)
            continue;
        PremiumForListingChartModelValue value;
        // Titles come from inside the detail queries and are required only when asked for, so the
        // same metric can be kept by PremiumChartModel and dropped by PremiumForListingChartModel.
        if (withTitles) {
            const auto firstTitle = platform::json::string(*firstQuery, u"title");
            const auto secondTitle = platform::json::string(*secondQuery, u"title");
            if (!firstTitle || !secondTitle)
                continue;
            value.firstTitle = *firstTitle;
            value.secondTitle = *secondTitle;
        }
        // Formats are optional: without them the value keeps its default pair of "dollar". Only
        // the first bucket is asked.
        if (const auto formats = platform::json::arrayOfStrings(first, u"formats"))
            value.formats = *formats;
        value.key = key;
        value.firstKey = *firstKey;
        value.firstValue = double(*firstValue);
        value.firstDetailQuery = *firstQuery;
        value.secondKey = *secondKey;
        value.secondValue = double(*secondValue);
        value.secondDetailQuery = *secondQuery;
        values.append(value);
    }
}

QList<std::shared_ptr<ChartData>> PremiumTypeChartModel::generateDataModelsForPremiumChart() const
{
    QList<std::shared_ptr<ChartData>> result;
    for (const PremiumForListingChartModelValue& value : values) {
        // The virtual call lets each model choose the side of its figures: for a first value of 5
        // and a second of 8, PremiumChartModel draws 8 then 5, PremiumForListingChartModel 5 then
        // 8.
        const auto [atZero, atOne] = bars(value);
        ChartDataSet set;
        set.entries = { ChartDataEntry::bar(0, atZero), ChartDataEntry::bar(1, atOne) };
        set.colors = colors;
        auto data = std::make_shared<ChartData>();
        data->kind = ChartData::Kind::bar;
        data->dataSets = { set };
        data->valueFont = UIConstants::Charts::Bar::Font::Value();
        data->valueFormatter = ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
        result.append(data);
    }
    // The charts are only returned; dataModels stays as it was, and each call builds new ones.
    return result;
}

QList<DotLabelView*> PremiumTypeChartModel::configureTopLegendViewsForPremium()
{
    QList<DotLabelView*> views;
    const QStringList texts = topLegendTexts();
    // With fewer than two texts or colours no label is made, and an empty list is stored rather
    // than half a legend.
    if (texts.size() == 2 && colors.size() >= 2) {
        views.append(ChartLegendLabels::barDotLabel(colors.at(0), texts.at(0), 0));
        views.append(ChartLegendLabels::barDotLabel(colors.at(1), texts.at(1), 1));
    }
    setTopLegendViews(views);
    return views;
}

QStringList PremiumTypeChartModel::bottomLegendTexts() const
{
    // One text per value in the same order, so label i belongs to chart i. Keys without a special
    // spelling are shown in capitals, "price" as "PRICE".
    QStringList texts;
    for (const PremiumForListingChartModelValue& value : values) {
        if (value.key == u"price_per_sqft")
            texts.append(QStringLiteral("$ / FT²"));
        else if (value.key == u"price_per_br")
            texts.append(QStringLiteral("$ / BED"));
        else
            texts.append(value.key.toUpper());
    }
    return texts;
}

QList<MultiLineLabelView*> PremiumTypeChartModel::configureBottomLegendViewsForPremium()
{
    QList<MultiLineLabelView*> views;
    for (const QString& text : bottomLegendTexts())
        views.append(ChartLegendLabels::barLabel(text.toUpper()));
    setBottomLegendViews(views);
    return views;
}

PremiumChartModel::PremiumChartModel()
    : ChartBaseModel(ChartKind::premium)
{
}

PremiumChartModel::PremiumChartModel(const QJsonValue& rawData)
    : PremiumChartModel()
{
    // The delegated constructor has finished by now, so values and colors are ready to be filled
    // and used.
    read(rawData, false);
}

bool PremiumChartModel::hasNonzeroValues() const
{
    // One positive figure on either side is enough; a model without values answers false.
    return std::any_of(values.cbegin(), values.cend(),
        [](const PremiumForListingChartModelValue& value) { return value.secondValue > 0 || value.firstValue > 0; });
}

std::pair<double, double> PremiumChartModel::bars(const PremiumForListingChartModelValue& value) const
{
    // The last bucket goes to x 0, where topLegendTexts() puts the feature's own name, and the
    // first to x 1 under the negated name.
    return { value.secondValue, value.firstValue };
}

QStringList PremiumChartModel::topLegendTexts() const
{
    // A chart without a template has no feature to name, and so no legend.
    if (!chartSelectionElement())
        return {};
    // Only the part before the first hyphen names the feature: "Doorman-Building" gives "DOORMAN"
    // and "NO DOORMAN". An empty name, or one of hyphens alone, leaves no pieces and so no legend.
    const QStringList pieces = templateName().split(u'-', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    const QString feature = pieces.first().toUpper();
    if (feature == u"24 FT+ WIDTH")
        return { QStringLiteral("OVER 24 FT WIDE"), QStringLiteral("UNDER 24 FT WIDE") };
    return { feature, QStringLiteral("NO ") + feature };
}

PremiumForListingChartModel::PremiumForListingChartModel()
    : ChartBaseModel(ChartKind::premium)
{
}

PremiumForListingChartModel::PremiumForListingChartModel(const QJsonValue& rawData)
    : PremiumForListingChartModel()
{
    read(rawData, true);
}

bool PremiumForListingChartModel::hasNonzeroValues() const
{
    // Only the second figure counts here: a pair of 500 and 0 answers false, though
    // PremiumChartModel would answer true for it.
    return std::any_of(values.cbegin(), values.cend(),
        [](const PremiumForListingChartModelValue& value) { return value.secondValue > 0; });
}

std::pair<double, double> PremiumForListingChartModel::bars(const PremiumForListingChartModelValue& value) const
{
    return { value.firstValue, value.secondValue };
}

QStringList PremiumForListingChartModel::topLegendTexts() const
{
    if (values.isEmpty())
        return {};
    // The titles of the first metric stand for all charts, since there is one legend above them;
    // they follow the order of bars().
    return { values.first().firstTitle, values.first().secondTitle };
}
