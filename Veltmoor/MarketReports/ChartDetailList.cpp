/*
 * Turns a JSON answer into a page of records, keeping only the fields named in one table.
 * ChartDetailList checks the envelope first and then makes a ChartDetailListItem from each usable
 * hit, which picks its values by the same table. Along the way it notes which known fields the
 * records carry. The table also serves the conversions between keys and names, so a new field
 * needs both an enum value and a table row.
 */
#include "Veltmoor/MarketReports/ChartDetailList.h"

#include "Veltmoor/App/DebugManager.h"
#include "platform/core/Json.h"

namespace {

struct Field
{
    ChartDetailListItemKey key;
    const char16_t* name;
};

// The rows must stand in the order of the enum, because rawValue uses the enum value as an index:
// kAddressKey is 1 and reads the second row, "address". A row out of place would give wrong names
// without any error.
constexpr Field kFields[] = {
    { ChartDetailListItemKey::kAboveAreaSQFTKey, u"above_area_square_ft" },
    { ChartDetailListItemKey::kAddressKey, u"address" },
    { ChartDetailListItemKey::kBBLKey, u"bbl" },
    { ChartDetailListItemKey::kBuildingIdKey, u"building_id" },
    { ChartDetailListItemKey::kIdKey, u"id" },
    { ChartDetailListItemKey::kListingPriceKey, u"listing_price" },
    { ChartDetailListItemKey::kSalePriceKey, u"sale_price" },
    { ChartDetailListItemKey::kSalePricePerSqFtKey, u"sale_price_per_sqft" },
    { ChartDetailListItemKey::kNeighborhoodKey, u"neighborhood" },
    { ChartDetailListItemKey::kUnitNumberKey, u"unit_number" },
    { ChartDetailListItemKey::kApartmentNumberKey, u"apartment_number" },
    { ChartDetailListItemKey::kWidthKey, u"width" },
    { ChartDetailListItemKey::kSaleDateKey, u"sale_date" },
    { ChartDetailListItemKey::kListingPricePerBrKey, u"listing_price_per_br" },
    { ChartDetailListItemKey::kListingPricePerSqFtKey, u"listing_price_per_sqft" },
    { ChartDetailListItemKey::kSelvoPricePerBrKey, u"adjusted_price_per_br" },
    { ChartDetailListItemKey::kSelvoPricePerSqFtKey, u"adjusted_price_per_sqft" },
    { ChartDetailListItemKey::kBedsKey, u"num_bedrooms" },
    { ChartDetailListItemKey::kBathsKey, u"num_baths" },
    { ChartDetailListItemKey::kPropertyTypeKey, u"property_type" },
    { ChartDetailListItemKey::kPropertyTypeCodeKey, u"property_type_code" },
    { ChartDetailListItemKey::kYearBuiltKey, u"year_built" },
    { ChartDetailListItemKey::kYearAlteredKey, u"year_last_altered" },
    { ChartDetailListItemKey::kNumStoriesKey, u"num_stories" },
};

} // namespace

// A linear search through the table; an unknown name is an ordinary result, since answers may
// carry fields not listed here.
std::optional<ChartDetailListItemKey> ChartDetailListItemKey::fromRawValue(const QString& rawValue)
{
    for (const Field& field : kFields) {
        if (rawValue == QStringView(field.name))
            return field.key;
    }
    return std::nullopt;
}

QString ChartDetailListItemKey::rawValue() const
{
    return QString::fromUtf16(kFields[m_value].name);
}

const QList<ChartDetailListItemKey>& ChartDetailListItemKey::allCases()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QList<ChartDetailListItemKey> cases = [] {
        QList<ChartDetailListItemKey> all;
        for (const Field& field : kFields)
            all.append(field.key);
        return all;
    }();
    return cases;
}

ChartDetailListItem::ChartDetailListItem(const QJsonObject& rawData)
{
    // Each known key looked up in the hit, rather than each of the hit's keys copied out and matched
    // against the known ones: a page holds a thousand hits.
    for (const Field& field : kFields) {
        const auto found = rawData.constFind(QStringView(field.name));
        if (found == rawData.constEnd())
            continue;
        const QJsonValue value = *found;
        // A field that is not a list, or is an empty list, leaves no entry in the row, and value()
        // then returns a null JSON value. {"width": [20, 25]} is stored as 20.
        if (!value.isArray())
            continue;
        const QJsonArray list = value.toArray();
        if (!list.isEmpty())
            row.insert(field.key, list.first());
    }
}

ChartDetailList::ChartDetailList(const QJsonValue& rawData)
{
    // The lambda lets each failed check leave early and still reach the debug line below. Nothing
    // is stored before the envelope has passed, so a refused page keeps its default members.
    [&] {
        const std::optional<QJsonObject> answer = platform::json::object(rawData);
        if (!answer)
            return;
        const std::optional<QJsonObject> outer = platform::json::object(*answer, u"hits");
        if (!outer)
            return;
        const std::optional<QJsonArray> page = platform::json::array(*outer, u"hits");
        const std::optional<qint64> count = platform::json::integer(*outer, u"total");
        const std::optional<QString> heading = platform::json::string(*answer, u"title");
        if (!page || !count || !heading)
            return;
        // One damaged hit costs that hit only: the page keeps its title and total, so the list still
        // shows the others and asks for the pages after it.
        for (const QJsonValue& hit : *page) {
            // toObject gives an empty object for a hit of another type, so this lookup can run
            // before the type is tested.
            const std::optional<QJsonObject> fields = platform::json::object(hit.toObject(), u"fields");
            if (!hit.isObject() || !fields)
                continue;
            hits.append(ChartDetailListItem(*fields));
            // Once a hit has supplied a known field, later hits no longer add keys, even if they
            // carry others.
            if (!keys.isEmpty())
                continue;
            // The keys follow the order of the JSON object, not that of the enum. Only names are
            // looked at, so a key can be listed although its value list was empty.
            for (auto it = fields->begin(); it != fields->end(); ++it) {
                if (const auto key = ChartDetailListItemKey::fromRawValue(it.key()))
                    keys.append(*key);
            }
        }
        // The count the answer states, which may differ from the number of hits read from this
        // page.
        total = *count;
        title = *heading;
    }();
    DebugManager::debug(QStringLiteral("hits.count: %1").arg(hits.size()));
}
