#include "Veltmoor/Results/MapPropertyItem.h"

#include "platform/core/Json.h"

#include <QJsonArray>

namespace {

std::optional<qint64> idFromText(const QString& text)
{
    qsizetype start = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (text.size() <= start)
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = (text.startsWith(QLatin1Char('+')) ? text.mid(1) : text).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> firstNumber(const QJsonValue& value)
{
    const std::optional<QJsonArray> list = platform::json::array(value);
    if (!list || list->isEmpty())
        return std::nullopt;
    for (const QJsonValue& element : *list) {
        if (!element.isDouble())
            return std::nullopt;
    }
    return list->first().toDouble();
}

} // namespace

MapPropertyItem::MapPropertyItem(const QJsonObject& rawData)
{
    const QJsonValue id = rawData.value(kIdKey);
    if (id.isString())
        itemId = idFromText(id.toString());
    else
        itemId = platform::json::integer(id);

    const std::optional<QJsonArray> location = platform::json::array(rawData, kLocationKey);
    if (location && location->size() >= 2) {
        const std::optional<double> latitude = firstNumber(location->at(0));
        const std::optional<double> longitude = firstNumber(location->at(1));
        if (latitude && longitude) {
            itemLocation = platform::map::Coordinate { *latitude, *longitude };
            itemLocationCoordinate = itemLocation;
        }
    }
}
