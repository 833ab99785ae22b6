#include "Veltmoor/Search/ShortSavedSearch.h"

#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"

#include <limits>

namespace {

std::optional<int> intValue(const QJsonObject& rawData, const QString& key)
{
    const std::optional<qint64> value = platform::json::integer(rawData, key);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// The list writes its dates in a shorter form than the search states do. A fixed server format, read
// the same whatever the device's locale or calendar (the formatter's calendar is always Gregorian). One
// reader serves every item: the text carries its own offset, so the instant read does not depend on
// the formatter's zone, and the formatter guards its own use from any thread.
const platform::DateFormatter& creationDateReader()
{
    static const platform::DateFormatter reader = [] {
        platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm Z"));
        formatter.setLocale(QStringLiteral("en_US_POSIX"));
        return formatter;
    }();
    return reader;
}

} // namespace

ShortSavedSearch::ShortSavedSearch(const QJsonObject& rawData)
{
    m_searchId = platform::json::integer(rawData, kIdKey).value_or(0);
    m_name = platform::json::string(rawData, kNameKey);
    if (const std::optional<QString> created = platform::json::string(rawData, kCreationDateKey)) {
        m_dateSaved = creationDateReader().date(*created);
    }
    m_link = platform::json::string(rawData, kLinkKey);
    m_tile = platform::json::string(rawData, kTileKey);
    m_searchDescription = platform::json::string(rawData, kDescriptionKey);
    // The report flag comes as a boolean or as the text "true".
    const QJsonValue hasReport = rawData.value(kHasReportKey);
    m_hasVisualReport = hasReport.isBool() ? hasReport.toBool() : hasReport.toString() == QLatin1String("true");
    m_chartsCount = intValue(rawData, kChartsCountKey);
    // Only a JSON boolean switches alerts on; the text "true" is not a promise the service keeps.
    const QJsonValue alert = rawData.value(kGeneratesAlertsKey);
    m_generatesAlerts = alert.isBool() && alert.toBool();
}
