#include "Veltmoor/Models/ServiceTimestamp.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "platform/core/Json.h"

namespace ServiceTimestamp {

std::optional<QDateTime> read(const QJsonObject& object, QStringView key)
{
    const auto text = platform::json::string(object, key);
    if (!text)
        return std::nullopt;
    auto date = Constants::API::Elasticsearch::DateFormatter().date(*text);
    if (!date || !date->isValid())
        return std::nullopt;
    return date;
}

QString text(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    // UTC, so that no zone offset of the device (some are not whole minutes) is rounded away.
    thread_local ElasticsearchDateFormatter formatter = [] {
        ElasticsearchDateFormatter utc;
        utc.setTimeZone(QStringLiteral("UTC"));
        return utc;
    }();
    return formatter.string(date);
}

} // namespace ServiceTimestamp
