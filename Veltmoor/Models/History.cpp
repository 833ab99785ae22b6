/*
 * Turns the JSON of a unit's past listings into History values, with what the service lists last
 * coming first. parseUnitHistories() builds one History for each object through records(), and the
 * constructor uses the same helper for the nested listings and events. A key that gives no value
 * leaves its field at the default, so a sparse entry still makes a History.
 */
#include "Veltmoor/Models/History.h"

#include "Veltmoor/Extension/Date.h"
#include "platform/core/Json.h"

#include <algorithm>

const QString History::kUnit = QStringLiteral("unit");
const QString History::kUnitHistory = QStringLiteral("history");
const QString History::kUnitSales = QStringLiteral("sales");
const QString History::kUnitRentals = QStringLiteral("rentals");
const QString History::kUnitSortDate = QStringLiteral("sort_date");
const QString History::kUnitListings = QStringLiteral("listings");
const QString History::kUnitActivity = QStringLiteral("activity");

namespace {

// One record per object element, in order; other elements are skipped.
template<typename Record> QList<Record> records(const QJsonArray& elements)
{
    QList<Record> result;
    for (const QJsonValue& element : elements) {
        if (element.isObject())
            result.append(Record(element.toObject()));
    }
    return result;
}

} // namespace

History::History(const QJsonObject& rawData)
{
    // The raw text is kept even when it does not read as a date, so sortDate can be filled while
    // date is absent.
    if (auto text = platform::json::string(rawData, kUnitSortDate)) {
        sortDate = *text;
        date = Date::dateFromISO8601(sortDate);
    }
    if (auto listings = platform::json::array(rawData, kUnitListings))
        listingInfos = records<ListingInfo>(*listings);
    if (auto events = platform::json::array(rawData, kUnitActivity)) {
        activities = records<Activity>(*events);
        // Events a, b, c are held as c, b, a. The listings above stay in order because listingID()
        // and listingName() answer for the first of them.
        std::reverse(activities.begin(), activities.end());
    }
}

QList<History> History::parseUnitHistories(const QJsonArray& histories)
{
    QList<History> result = records<History>(histories);
    std::reverse(result.begin(), result.end());
    return result;
}

std::optional<qint64> History::listingID() const
{
    if (listingInfos.isEmpty())
        return std::nullopt;
    // A listing that came without an identifier answers 0 here, not nothing, since ListingInfo
    // holds 0 for it.
    return listingInfos.first().id;
}

std::optional<QString> History::listingName() const
{
    if (listingInfos.isEmpty())
        return std::nullopt;
    return listingInfos.first().name;
}
