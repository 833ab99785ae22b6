#include "Veltmoor/Results/MapPropertyItem.h"

#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <QJsonArray>

#include <charconv>

namespace {

// The first number of a list holding numbers only.
std::optional<double> firstNumber(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray list = value.toArray();
    if (list.isEmpty())
        return std::nullopt;
    for (const QJsonValueConstRef element : list) {
        if (!element.isDouble())
            return std::nullopt;
    }
    return list.at(0).toDouble();
}

} // namespace

MapPropertyItem::MapPropertyItem(const QJsonObject& rawData)
{
    // Thousands of items come in one answer: the lists are read in place, not copied out.
    const auto id = rawData.constFind(kIdKey);
    if (id != rawData.constEnd()) {
        const QJsonValue value = *id;
        if (value.isString())
            itemId = platform::text::parseWholeNumber(value.toString());
        else
            itemId = platform::json::integer(value);
    }

    const auto location = rawData.constFind(kLocationKey);
    if (location == rawData.constEnd() || !location->isArray())
        return;
    const QJsonArray pair = location->toArray();
    if (pair.size() < 2)
        return;
    const std::optional<double> latitude = firstNumber(pair.at(0));
    const std::optional<double> longitude = firstNumber(pair.at(1));
    // A position off the globe places no marker: the item is kept without one.
    if (latitude && longitude && platform::map::Coordinate { *latitude, *longitude }.isValid()) {
        itemLocation = platform::map::Coordinate { *latitude, *longitude };
        itemLocationCoordinate = itemLocation;
    }
}

QString MapPropertyItem::locationKeyFromCoordinate(const platform::map::Coordinate& coordinate)
{
    // "%.7f_%.7f", written straight into a buffer: every located result of a search (thousands) gets
    // one, and a formatted QString costs far more.
    char text[2 * 340];
    char* const end = text + sizeof text;
    std::to_chars_result written = std::to_chars(text, end, coordinate.latitude, std::chars_format::fixed, 7);
    if (written.ec != std::errc() || written.ptr == end)
        return QString::asprintf("%.7f_%.7f", coordinate.latitude, coordinate.longitude);
    *written.ptr++ = '_';
    written = std::to_chars(written.ptr, end, coordinate.longitude, std::chars_format::fixed, 7);
    if (written.ec != std::errc())
        return QString::asprintf("%.7f_%.7f", coordinate.latitude, coordinate.longitude);
    return QString::fromLatin1(text, written.ptr - text);
}

std::shared_ptr<MapPropertyItem> MapPropertyItem::duplicate() const
{
    auto copy = std::make_shared<MapPropertyItem>(QJsonObject());
    copyValuesTo(*copy);
    return copy;
}

void MapPropertyItem::copyValuesTo(MapPropertyItem& other) const
{
    other.itemId = itemId;
    other.itemLocation = itemLocation;
    other.itemLocationCoordinate = itemLocationCoordinate;
}
