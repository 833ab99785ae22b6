#include "Veltmoor/MarketReports/StackedBarChartModel.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/NADecimalFormatter.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/MarketReports/ChartLegendLabels.h"
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/core/FileLocations.h"
#include "platform/core/Json.h"

#include <QFile>

#include <cmath>

using platform::charts::ChartData;
using platform::charts::ChartDataEntry;
using platform::charts::ChartDataSet;
using platform::charts::ValueFormatter;

namespace {

// Each number's whole part toward zero; none unless every element is a number in the 64-bit range.
std::optional<QList<qint64>> mapToLongLong(const std::optional<QJsonArray>& numbers)
{
    if (!numbers)
        return std::nullopt;
    QList<qint64> result;
    for (const QJsonValue& element : *numbers) {
        if (!element.isDouble())
            return std::nullopt;
        const double value = std::trunc(element.toDouble());
        if (!std::isfinite(value) || value < -9.2e18 || value > 9.2e18)
            return std::nullopt;
        result.append(qint64(value));
    }
    return result;
}

std::optional<qint64> wholePart(const QJsonObject& object, QStringView key)
{
    const auto number = platform::json::number(object, key);
    if (!number)
        return std::nullopt;
    const double value = std::trunc(*number);
    if (!std::isfinite(value) || value < -9.2e18 || value > 9.2e18)
        return std::nullopt;
    return qint64(value);
}

} // namespace

StackedBarChartModel::StackedBarChartModel(const QJsonValue& rawData)
    : ChartBaseModel(ChartKind::trends)
{
    const auto buckets = platform::json::arrayOfObjects(rawData);
    if (!buckets)
        return;
    for (qsizetype position = 0; position < buckets->size(); ++position) {
        const QJsonObject& bucket = buckets->at(position);
        const auto key = platform::json::string(bucket, u"key");
        const auto date = platform::json::string(bucket, u"date");
        const auto total = wholePart(bucket, u"value");
        const auto split = platform::json::object(bucket, u"values");
        if (!key || !date || !total || !split)
            continue;
        const auto coop = mapToLongLong(platform::json::array(*split, u"Co-Op"));
        const auto condo = mapToLongLong(platform::json::array(*split, u"Condo"));
        const auto townhouse = mapToLongLong(platform::json::array(*split, u"Townhouse"));
        if (!coop || !condo || !townhouse || coop->isEmpty() || condo->isEmpty() || townhouse->isEmpty())
            continue;
        const auto detailQuery = platform::json::object(bucket, u"detail_query");
        const auto formats = platform::json::arrayOfStrings(bucket, u"formats");
        if (!detailQuery || !formats || formats->isEmpty())
            continue;
        if (position == 0)
            isQuarterly = isQuarterlyBasedOnKey(*key);
        if (formats->first() == u"dollar")
            isDollarValues = true;
        StackedBarChartValue value;
        value.key = *key;
        value.date = *date;
        value.totalValue = double(*total);
        value.coopValue = double(coop->last());
        // Figures the service sends are far from the 64-bit limits; the difference wraps rather than
        // trapping should one ever be sent that is not.
        value.condoValue = double(qint64(quint64(condo->last()) - quint64(condo->first())));
        value.townHouseValue = double(qint64(quint64(townhouse->last()) - quint64(townhouse->first())));
        value.detailQuery = *detailQuery;
        values.append(value);
    }
}

bool StackedBarChartModel::isQuarterlyBasedOnKey(const QString& key)
{
    for (const char* quarter : { "- Q1", "- Q2", "- Q3", "- Q4" }) {
        if (key.contains(QLatin1String(quarter)))
            return true;
    }
    return false;
}

qsizetype StackedBarChartModel::windowStart() const
{
    const qsizetype n = values.size();
    const qsizetype m = UIConstants::Charts::StackedBar::MaximumBars;
    return n > m ? n - m : 0;
}

QList<std::pair<qsizetype, QString>> StackedBarChartModel::periodLabels() const
{
    QList<std::pair<qsizetype, QString>> labels;
    const qsizetype n = values.size();
    for (qsizetype i = windowStart(); i < n; ++i) {
        QString key = values.at(i).key.toUpper();
        if (isQuarterly) {
            if (i % 4 != 0)
                continue;
            for (const char* quarter : { "- Q1", "- Q2", "- Q3", "- Q4" })
                key.remove(QLatin1String(quarter));
        } else {
            key = MarketReportStackedBarChartTableViewCell::YearlyAxisKey(key, int(std::min<qsizetype>(n, INT_MAX)));
        }
        labels.append({ i, key });
    }
    return labels;
}

QList<MultiLineLabelView*> StackedBarChartModel::configureLegendViewsForStackedBar()
{
    QList<MultiLineLabelView*> views;
    for (const auto& [position, text] : periodLabels())
        views.append(ChartLegendLabels::barLabel(text));
    setLegendViews(views);
    return views;
}

std::pair<std::shared_ptr<ChartData>, double> StackedBarChartModel::generateDataModelForStackedBar()
{
    const qsizetype n = values.size();
    const qsizetype start = windowStart();
    double maximum = 0;
    ChartDataSet set;
    for (qsizetype i = start; i < n; ++i) {
        const StackedBarChartValue& value = values.at(i);
        set.entries.append(ChartDataEntry::stacked(double(i - start),
            { value.coopValue, value.condoValue, value.townHouseValue }, QString::number(i)));
        maximum = std::max(maximum, value.totalValue);
    }
    set.label = QString();
    set.colors = UIConstants::Charts::StackedBar::Colors::Sequence();
    auto data = std::make_shared<ChartData>();
    data->kind = ChartData::Kind::bar;
    data->dataSets = { set };
    if (isDollarValues)
        data->valueFormatter = ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
    else
        data->valueFormatter = ValueFormatter::wrapping(std::make_shared<NADecimalFormatter>());
    // No values draw as one: the font's size is worked out per bar.
    data->valueFont = UIConstants::Charts::StackedBar::Font::Value(int(std::clamp<qsizetype>(n, 1, INT_MAX)));
    dataModel = data;
    leftAxisMaximum = 1.2 * maximum;
    return { data, *leftAxisMaximum };
}

std::shared_ptr<StackedBarChartModel> StackedBarChartModel::initFromAutoResponse()
{
    QFile file(platform::FileLocations::resource(QStringLiteral("stackedResponse"), QStringLiteral("json")));
    QJsonValue answer;
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto parsed = platform::json::parse(file.readAll(), true); parsed && parsed->isArray())
            answer = *parsed;
    }
    return std::make_shared<StackedBarChartModel>(answer);
}
