#include "Veltmoor/MarketReports/TrendsChartModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"

namespace {

// The service writes its dates in fixed digits and the Gregorian calendar, whatever the device's
// locale; they are read in the device's time zone.
platform::DateFormatter serviceDates(const QString& pattern)
{
    platform::DateFormatter formatter(pattern);
    formatter.setLocale(QStringLiteral("en_US_POSIX"));
    return formatter;
}

// The lowest and highest figure of one property type: the first and last of its non-negative whole
// numbers.
std::optional<std::pair<double, double>> range(const QJsonObject& values, const QString& key)
{
    const QJsonValue list = values.value(key);
    if (!list.isArray() || list.toArray().isEmpty())
        return std::nullopt;
    for (const QJsonValue& element : list.toArray()) {
        const auto number = platform::json::integer(element);
        if (!number || *number < 0)
            return std::nullopt;
    }
    const QJsonArray array = list.toArray();
    return std::pair(double(*platform::json::integer(array.first())), double(*platform::json::integer(array.last())));
}

} // namespace

TrendsChartModel::TrendsChartModel()
    : ChartBaseModel(ChartKind::trends)
{
}

TrendsChartModel::TrendsChartModel(const QJsonValue& rawData)
    : TrendsChartModel()
{
    if (!rawData.isArray()) {
        DebugManager::debug(QStringLiteral("init(rawData:) error: expected parameter is not an array."));
        return;
    }
    const platform::DateFormatter plainDates = serviceDates(QStringLiteral("yyyy-MM-dd"));
    const platform::DateFormatter rangedDates = serviceDates(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    for (const QJsonValue& element : rawData.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject bucket = element.toObject();
        const auto key = platform::json::string(bucket, u"key");
        const auto number = platform::json::number(bucket, u"value");
        const auto dateText = platform::json::string(bucket, u"date");
        const auto detailQuery = platform::json::object(bucket, u"detail_query");
        const auto formats = platform::json::arrayOfStrings(bucket, u"formats");
        if (!key || !number || !dateText || !detailQuery || !formats)
            continue;
        TrendsChartModelValue value;
        value.key = *key;
        value.value = *number;
        value.detailQuery = *detailQuery;
        const bool ranged = bucket.contains(QStringLiteral("values"));
        // A period whose date does not read has no place on the time axis: it is left out rather than
        // drawn at the moment of reading.
        const auto date = (ranged ? rangedDates : plainDates).date(*dateText);
        if (!date) {
            DebugManager::debug(QStringLiteral("Skipping a trends period with an unreadable date: ") + *dateText);
            continue;
        }
        value.date = *date;
        if (!ranged) {
            value.formats = *formats;
            hasIndividualMinMaxValues = false;
            values.append(value);
            continue;
        }
        const auto split = platform::json::object(bucket, u"values");
        if (!split)
            continue;
        const auto condo = range(*split, QStringLiteral("Condo"));
        const auto coop = range(*split, QStringLiteral("Co-Op"));
        const auto townhouse = range(*split, QStringLiteral("Townhouse"));
        if (!condo || !coop || !townhouse)
            continue;
        std::tie(value.firstValueMinValue, value.firstValueMaxValue) = *condo;
        std::tie(value.secondValueMinValue, value.secondValueMaxValue) = *coop;
        std::tie(value.thirdValueMinValue, value.thirdValueMaxValue) = *townhouse;
        if (const auto rangedFormats = platform::json::arrayOfStrings(*split, u"formats"))
            value.formats = *rangedFormats;
        hasIndividualMinMaxValues = true;
        values.append(value);
    }
}
