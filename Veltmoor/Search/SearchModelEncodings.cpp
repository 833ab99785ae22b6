#include "Veltmoor/Search/SearchModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Enums/ColumnKey.h"
#include "VeltmoorUtils/Enums/ColumnOrder.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Both encodings of a search live here. They are written independently (the map's query string and the
// list's body differ in number forms and in a few keys) but share the choices that decide which
// listings come back, so the list and the map of one search show the same listings.

namespace {

const QString kDefaultSaleTypes = QStringLiteral("540,550,530,560,580");
const QString kDefaultRentalTypes = QStringLiteral("540,550,530,560,580,400");

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A whole-number list as digits joined with ","; such a list never needs escaping.
QString joined(const QList<qint64>& values)
{
    QStringList parts;
    parts.reserve(values.size());
    for (qint64 value : values)
        parts.append(QString::number(value));
    return parts.join(u',');
}

// The decimal form with at least one digit after the point: 3 is "3.0".
QString decimalText(double value)
{
    QString text = platform::json::shortestText(value);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

qint64 snappedWidth(qint64 end)
{
    // A width the saved search read may lie anywhere in 64 bits; one rounded past an end stops there.
    const double snap = SearchModel::SearchConstants::widthSnap;
    return *platform::numbers::truncatedInteger(std::round(double(end) / snap) * snap);
}

// The neighbourhoods a search goes out with: the whole market when it names no place at all, none when
// every neighbourhood is chosen alongside drawn areas and buildings, else its own list.
QList<qint64> neighborhoodIDsToSend(const SearchModel& search)
{
    const qsizetype count = search.neighborhoods() ? search.neighborhoods()->size() : 0;
    const auto region = Region::sharedInstance();
    if (count == 0 && search.customBoundaries().isEmpty() && search.buildings().isEmpty())
        return region ? region->neighborhoodIDs() : QList<qint64>();
    if (region && count == region->neighborhoodsCount() && !search.customBoundaries().isEmpty()
        && !search.buildings().isEmpty())
        return {};
    return search.neighborhoods().value_or(QList<qint64>());
}

QList<qint64> buildingIDs(const SearchModel& search)
{
    QList<qint64> ids;
    for (const Polygon& building : search.buildings()) {
        if (building.id)
            ids.append(*building.id);
    }
    return ids;
}

QString propertyTypeCodes(const SearchModel& search)
{
    if (search.propertyTypes().isEmpty())
        return search.saleOrRental() == QStringLiteral("S") ? kDefaultSaleTypes : kDefaultRentalTypes;
    QList<qint64> codes;
    for (const PropertyType& type : search.propertyTypes())
        codes.append(type.rawValue());
    std::sort(codes.begin(), codes.end());
    return joined(codes);
}

std::optional<QString> brokerageWords(const SearchModel& search)
{
    const QSet<SearchModel::BrokerageVisibility> set
        = search.brokerageVisibility().value_or(SearchModel::BrokerageVisibility::DefaultVisibilities());
    if (set.isEmpty())
        return std::nullopt;
    QList<SearchModel::BrokerageVisibility> members(set.begin(), set.end());
    std::sort(members.begin(), members.end(), [](auto a, auto b) { return a.rawValue() < b.rawValue(); });
    QStringList words;
    for (const auto& member : members)
        words.append(member.description());
    return words.join(u',');
}

QString activityWords(const SearchModel& search)
{
    QStringList words;
    for (const ListingActivityType& type : search.listingActivityTypes())
        words.append(type.rawValue());
    words.sort();
    return words.join(u',');
}

QString statusCodes(const SearchModel& search)
{
    if (search.acceptedListingStatuses().isEmpty())
        return QStringLiteral("%1,%2").arg(ListingStatusCode(ListingStatusCode::active).rawValue())
            .arg(ListingStatusCode(ListingStatusCode::acceptedOffer).rawValue());
    QList<qint64> codes;
    for (const ListingStatusCode& status : search.acceptedListingStatuses())
        codes.append(status.rawValue());
    std::sort(codes.begin(), codes.end());
    return joined(codes);
}

QString configurationWords(const SearchModel& search)
{
    QStringList words;
    for (const Configuration& configuration : search.configurations())
        words.append(configuration.rawValue());
    words.sort();
    return words.join(u',');
}

// A choice list holding only "any" asks for nothing, exactly as an empty one does: "any" is never sent.
template<class Value>
QList<Value> realChoices(const std::optional<QList<Value>>& values)
{
    QList<Value> chosen;
    for (const Value& value : values.value_or(QList<Value>())) {
        if (value != Value::any)
            chosen.append(value);
    }
    return chosen;
}

std::optional<QString> dayStartText(const std::optional<QDateTime>& date)
{
    if (!date)
        return std::nullopt;
    const auto start = Date::startOfDay(*date);
    if (!start)
        return std::nullopt;
    return Constants::API::Elasticsearch::DateFormatter().string(*start);
}

std::optional<QString> dayEndText(const std::optional<QDateTime>& date)
{
    if (!date)
        return std::nullopt;
    const auto end = Date::endOfDay(*date);
    if (!end)
        return std::nullopt;
    return Constants::API::Elasticsearch::DateFormatter().string(*end);
}

// The main sort column with its direction, then the listing id descending as the tie-break.
std::pair<QString, QString> sortColumn(PropertySortingKey key)
{
    return columnAndDirection(key);
}

QString currentUserID()
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    return user ? user->objectId() : QString();
}

} // namespace

// --- Query string ---

QString SearchModel::httpParams(int page, int perPage, std::optional<PropertySortingKey> sorting)
{
    QString query;
    query.reserve(1024);
    auto pair = [&query](const QString& key, const QString& value) {
        query += u'&';
        query += key;
        query += u'=';
        query += value;
    };
    auto number = [&pair](const QString& key, qint64 value) { pair(key, QString::number(value)); };

    query += APIkNeighborhoodsKey + u'=' + joined(neighborhoodIDsToSend(*this));
    for (int i = 0; i < m_customBoundaries.size(); ++i) {
        if (const auto fragment = m_customBoundaries.at(i).http(i))
            query += u'&' + *fragment;
    }
    if (const QList<qint64> buildings = buildingIDs(*this); !buildings.isEmpty())
        pair(APIkBuildingIDKey, joined(buildings));
    query += QStringLiteral("&k=0.08&deduction=1&tax_rate=0.4");

    number(APIkAskingPriceMinKey, m_askingPriceRange.min.value_or(SearchConstants::priceMin));
    number(APIkAskingPriceMaxKey, m_askingPriceRange.max.value_or(SearchConstants::priceMax));
    if (m_sqFeetRange.min && *m_sqFeetRange.min >= qint64(SearchConstants::sqftMin))
        number(APIkSquareFeetMinKey, *m_sqFeetRange.min);
    if (m_sqFeetRange.max && *m_sqFeetRange.max <= qint64(SearchConstants::sqftMax))
        number(APIkSquareFeetMaxKey, *m_sqFeetRange.max);
    if (m_widthRange && (m_widthRange->min != qint64(SearchConstants::widthMin)
                            || m_widthRange->max != qint64(SearchConstants::widthMax))) {
        // An end left open does not limit, so it is left out rather than guessed.
        if (m_widthRange->min)
            number(APIkWidthMinKey, snappedWidth(*m_widthRange->min));
        if (m_widthRange->max)
            number(APIkWidthMaxKey, snappedWidth(*m_widthRange->max));
    }
    if (m_totalRoomsRange.min)
        pair(APIkNumberOfRoomsMinKey, decimalText(*m_totalRoomsRange.min));
    if (m_totalRoomsRange.max)
        pair(APIkNumberOfRoomsMaxKey, decimalText(*m_totalRoomsRange.max));
    pair(APIkPropertyTypeCodeKey, propertyTypeCodes(*this));
    pair(APIkSaleOrRentalKey, StringExtension::urlEncode(m_saleOrRental));
    if (const auto words = brokerageWords(*this))
        pair(APIkBrokerageScopeKey, *words);
    if (const QString user = currentUserID(); !user.isEmpty())
        pair(APIkUserIDKey, StringExtension::urlEncode(user));
    if (m_resaleFilter == ResaleFilterValue::sponsor)
        pair(APIkSponsoredKey, boolText(true));
    else if (m_resaleFilter == ResaleFilterValue::resale)
        pair(APIkSponsoredKey, boolText(false));
    if (!m_listingActivityTypes.isEmpty()) {
        pair(APIkListingActivityKey, activityWords(*this));
        // Dates carry a "+hhmm" offset east of UTC: encoded, or the "+" would arrive as a space.
        if (const auto start = dayStartText(m_listingActivityDateRange.min))
            pair(APIkListingActivityMinDateKey, StringExtension::urlEncode(*start));
        if (const auto end = dayEndText(m_listingActivityDateRange.max))
            pair(APIkListingActivityMaxDateKey, StringExtension::urlEncode(*end));
    }

    if (const auto beds = realChoices(m_bedrooms); !beds.isEmpty()) {
        const auto [lowest, highest] = getMinMaxBeds(beds);
        pair(APIkBedroomsMinKey, lowest.description());
        pair(APIkBedroomsMaxKey,
            m_useBedroomsRange ? QString::number(qint64(SearchConstants::bedsMax)) : highest.description());
    } else {
        number(APIkBedroomsMinKey, qint64(SearchConstants::bedsMin));
        number(APIkBedroomsMaxKey, qint64(SearchConstants::bedsMax));
    }
    if (const auto baths = realChoices(m_bathrooms); !baths.isEmpty()) {
        const auto [lowest, highest] = getMinMaxBathrooms(baths);
        pair(APIkBathroomsMinKey, lowest.description());
        pair(APIkBathroomsMaxKey,
            m_useBathroomsRange ? QString::number(qint64(SearchConstants::bathsMax)) : highest.description());
    } else {
        number(APIkBathroomsMinKey, qint64(SearchConstants::bathsMin));
        number(APIkBathroomsMaxKey, qint64(SearchConstants::bathsMax));
    }
    for (const auto& amenity : m_amenities) {
        if (const auto fragment = amenity ? amenity->http() : std::nullopt)
            query += u'&' + *fragment;
    }
    if (m_askingPriceBedroom) {
        if (m_askingPriceBedroom->min)
            number(APIkAskingPriceBedroomMinKey, *m_askingPriceBedroom->min);
        if (m_askingPriceBedroom->max)
            number(APIkAskingPriceBedroomMaxKey, *m_askingPriceBedroom->max);
    }
    number(APIkAskingPriceSqFtMinKey, m_askingPriceSqFt.min.value_or(SearchConstants::pricePerSFMin));
    number(APIkAskingPriceSqFtMaxKey, m_askingPriceSqFt.max.value_or(SearchConstants::pricePerSFMax));
    if (m_daysOnMarket) {
        if (m_daysOnMarket->min)
            number(APIkDaysOnMarketMinKey, *m_daysOnMarket->min);
        if (m_daysOnMarket->max)
            number(APIkDaysOnMarketMaxKey, *m_daysOnMarket->max);
    }
    if (m_monthlies.min || m_monthlies.max) {
        number(APIkMonthliesMinKey, m_monthlies.min.value_or(SearchConstants::monthliesMin));
        number(APIkMonthliesMaxKey, m_monthlies.max.value_or(SearchConstants::monthliesMax));
    }
    auto bounded = [&](const VLRange<qint64>& range, qint64 floor, qint64 ceiling, const QString& minKey,
                       const QString& maxKey, const QString& nilKey) {
        if (range.min && *range.min > floor)
            number(minKey, *range.min);
        if (range.max && *range.max < ceiling)
            number(maxKey, *range.max);
        pair(nilKey, boolText(range.includeNil));
    };
    bounded(m_financing, SearchConstants::financingMin, SearchConstants::financingMax, APIkFinancingMinKey,
        APIkFinancingMaxKey, APIkFinancingIncludeNilKey);
    bounded(m_yearBuilt, *SearchConstants::yearBuilt.min, *SearchConstants::yearBuilt.max, APIkYearBuiltMinKey,
        APIkYearBuiltMaxKey, APIkYearBuiltIncludeNilKey);
    bounded(m_floorNumber, *SearchConstants::floorNumber.min, *SearchConstants::floorNumber.max,
        APIkFloorNumberMinKey, APIkFloorNumberMaxKey, APIkFloorNumberIncludeNilKey);
    if (const auto start = dayStartText(m_openHouseRange.min))
        pair(APIkOpenHouseMinKey, StringExtension::urlEncode(*start));
    if (const auto end = dayEndText(m_openHouseRange.max))
        pair(APIkOpenHouseMaxKey, StringExtension::urlEncode(*end));
    if (!m_textSearchTerms.isEmpty()) {
        m_textSearchTerms.replace(QChar(0x201C), u'"');
        m_textSearchTerms.replace(QChar(0x201D), u'"');
        pair(APIkTextSearchTermsKey, StringExtension::urlEncode(m_textSearchTerms));
        if (m_textSearchAllWords)
            pair(APIkTextSearchTypeKey, boolText(*m_textSearchAllWords));
    }
    pair(APIkListingStatusKey, statusCodes(*this));
    if (!m_configurations.isEmpty())
        pair(APIKConfigurationKey, configurationWords(*this));

    const auto [field, direction] = sortColumn(sorting.value_or(SearchModelManager::sharedManager().currentSort()));
    pair(APIkColumn0Field, field);
    pair(APIkColumn0Dir, direction);
    pair(APIkColumn1Field, APIkColumnIDKey);
    pair(APIkColumn1Dir, APIkColumnDescending);

    m_httpParamsStringSkeleton = query;
    DebugManager::debug(QStringLiteral("--> http params: ") + query);
    return query + QStringLiteral("&page=") + QString::number(page) + QStringLiteral("&per_page=")
        + QString::number(perPage);
}

// --- JSON body ---

QJsonObject SearchModel::searchObject(std::optional<PropertySortingKey> sorting, bool isSaveAsEndpoint)
{
    QJsonObject search;
    search.insert(APIkNeighborhoodsKey, joined(neighborhoodIDsToSend(*this)));
    if (!m_customBoundaries.isEmpty()) {
        QJsonObject boundaries;
        for (int i = 0; i < m_customBoundaries.size(); ++i)
            boundaries.insert(QString::number(i), m_customBoundaries.at(i).json(i, !isSaveAsEndpoint));
        search.insert(APIkCustomBoundariesKey, boundaries);
    }
    if (const QList<qint64> buildings = buildingIDs(*this); !buildings.isEmpty())
        search.insert(APIkBuildingIDKey, joined(buildings));
    search.insert(APIkAskingPriceMinKey, m_askingPriceRange.min.value_or(SearchConstants::priceMin));
    search.insert(APIkAskingPriceMaxKey, m_askingPriceRange.max.value_or(SearchConstants::priceMax));
    if (m_sqFeetRange.min && *m_sqFeetRange.min >= qint64(SearchConstants::sqftMin))
        search.insert(APIkSquareFeetMinKey, *m_sqFeetRange.min);
    if (m_sqFeetRange.max && *m_sqFeetRange.max <= qint64(SearchConstants::sqftMax))
        search.insert(APIkSquareFeetMaxKey, *m_sqFeetRange.max);
    if (m_totalRoomsRange.min)
        search.insert(APIkNumberOfRoomsMinKey, *m_totalRoomsRange.min);
    if (m_totalRoomsRange.max)
        search.insert(APIkNumberOfRoomsMaxKey, *m_totalRoomsRange.max);
    if (m_widthRange && (m_widthRange->min != qint64(SearchConstants::widthMin)
                            || m_widthRange->max != qint64(SearchConstants::widthMax))) {
        if (m_widthRange->min) {
            if (*m_widthRange->min == qint64(SearchConstants::widthMin))
                search.insert(APIkWidthMinKey, SearchConstants::widthMin);
            else
                search.insert(APIkWidthMinKey, snappedWidth(*m_widthRange->min));
        }
        if (m_widthRange->max) {
            if (*m_widthRange->max == qint64(SearchConstants::widthMax))
                search.insert(APIkWidthMaxKey, SearchConstants::widthMax);
            else
                search.insert(APIkWidthMaxKey, snappedWidth(*m_widthRange->max));
        }
    }
    search.insert(APIkPropertyTypeCodeKey, propertyTypeCodes(*this));
    search.insert(APIkSaleOrRentalKey, m_saleOrRental);
    if (const auto words = brokerageWords(*this))
        search.insert(APIkBrokerageScopeKey, *words);
    if (const QString user = currentUserID(); !user.isEmpty())
        search.insert(APIkUserIDKey, user);
    if (m_resaleFilter == ResaleFilterValue::sponsor)
        search.insert(APIkSponsoredKey, boolText(true));
    else if (m_resaleFilter == ResaleFilterValue::resale)
        search.insert(APIkSponsoredKey, boolText(false));

    if (const auto beds = realChoices(m_bedrooms); !beds.isEmpty()) {
        const auto [lowest, highest] = getMinMaxBeds(beds);
        search.insert(APIkBedroomsMinKey, lowest.description());
        if (m_useBedroomsRange)
            search.insert(APIkBedroomsMaxKey, qint64(SearchConstants::bedsMax));
        else
            search.insert(APIkBedroomsMaxKey, highest.description());
    } else {
        search.insert(APIkBedroomsMinKey, SearchConstants::bedsMin);
        search.insert(APIkBedroomsMaxKey, SearchConstants::bedsMax);
    }
    if (const auto baths = realChoices(m_bathrooms); !baths.isEmpty()) {
        const auto [lowest, highest] = getMinMaxBathrooms(baths);
        search.insert(APIkBathroomsMinKey, lowest.description());
        if (m_useBathroomsRange)
            search.insert(APIkBathroomsMaxKey, qint64(SearchConstants::bathsMax));
        else
            search.insert(APIkBathroomsMaxKey, highest.description());
    } else {
        search.insert(APIkBathroomsMinKey, SearchConstants::bathsMin);
        search.insert(APIkBathroomsMaxKey, SearchConstants::bathsMax);
    }
    for (const auto& amenity : m_amenities) {
        const auto entry = amenity ? amenity->json() : std::nullopt;
        if (!entry)
            continue;
        for (auto it = entry->begin(); it != entry->end(); ++it)
            search.insert(it.key(), it.value());
    }
    if (m_askingPriceBedroom) {
        if (m_askingPriceBedroom->min)
            search.insert(APIkAskingPriceBedroomMinKey, *m_askingPriceBedroom->min);
        if (m_askingPriceBedroom->max)
            search.insert(APIkAskingPriceBedroomMaxKey, *m_askingPriceBedroom->max);
    }
    search.insert(APIkAskingPriceSqFtMinKey, m_askingPriceSqFt.min.value_or(SearchConstants::pricePerSFMin));
    search.insert(APIkAskingPriceSqFtMaxKey, m_askingPriceSqFt.max.value_or(SearchConstants::pricePerSFMax));
    if (m_daysOnMarket) {
        if (m_daysOnMarket->min)
            search.insert(APIkDaysOnMarketMinKey, *m_daysOnMarket->min);
        if (m_daysOnMarket->max)
            search.insert(APIkDaysOnMarketMaxKey, *m_daysOnMarket->max);
    }
    search.insert(APIkMonthliesMinKey, m_monthlies.min.value_or(SearchConstants::monthliesMin));
    search.insert(APIkMonthliesMaxKey, m_monthlies.max.value_or(SearchConstants::monthliesMax));
    auto copyIn = [&search](const QJsonObject& entries) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            search.insert(it.key(), it.value());
    };
    copyIn(m_financing.json(APIkFinancingMinKey, APIkFinancingMaxKey, APIkFinancingIncludeNilKey,
        SearchConstants::financingMin, SearchConstants::financingMax));
    copyIn(m_yearBuilt.json(APIkYearBuiltMinKey, APIkYearBuiltMaxKey, APIkYearBuiltIncludeNilKey,
        *SearchConstants::yearBuilt.min, *SearchConstants::yearBuilt.max));
    copyIn(m_floorNumber.json(APIkFloorNumberMinKey, APIkFloorNumberMaxKey, APIkFloorNumberIncludeNilKey,
        *SearchConstants::floorNumber.min, *SearchConstants::floorNumber.max));
    if (const auto start = dayStartText(m_openHouseRange.min))
        search.insert(APIkOpenHouseMinKey, *start);
    if (const auto end = dayEndText(m_openHouseRange.max))
        search.insert(APIkOpenHouseMaxKey, *end);
    // Activity dates only narrow activity types; without types the map's query sends none either.
    if (!m_listingActivityTypes.isEmpty()) {
        if (const auto start = dayStartText(m_listingActivityDateRange.min))
            search.insert(APIkListingActivityMinDateKey, *start);
        if (const auto end = dayEndText(m_listingActivityDateRange.max))
            search.insert(APIkListingActivityMaxDateKey, *end);
        search.insert(APIkListingActivityKey, activityWords(*this));
    }
    if (!m_textSearchTerms.isEmpty()) {
        search.insert(APIkTextSearchTermsKey, m_textSearchTerms);
        if (m_textSearchAllWords)
            search.insert(APIkTextSearchTypeKey, boolText(*m_textSearchAllWords));
    }
    search.insert(APIkListingStatusKey, statusCodes(*this));
    if (!m_configurations.isEmpty())
        search.insert(APIKConfigurationKey, configurationWords(*this));

    updateSortColumn(sorting.value_or(SearchModelManager::sharedManager().currentSort()));
    QJsonObject columns;
    for (int i = 0; i < m_webColumns.size(); ++i) {
        QJsonObject entry;
        const ColumnEntry& column = m_webColumns.at(i);
        for (auto it = column.begin(); it != column.end(); ++it)
            entry.insert(it.key(), it.value());
        columns.insert(QString::number(i), entry);
    }
    columns.insert(QString::number(m_webColumns.size()),
        QJsonObject { { ColumnKey::Field, Column(Column::ID).rawValue() }, { ColumnKey::Direction, ColumnOrder::Descending } });
    search.insert(APIkColumnsKey, columns);
    return search;
}

QJsonObject SearchModel::jsonParams(std::optional<PropertySortingKey> sorting, bool isSaved, bool isSaveAsEndpoint)
{
    const QJsonObject search = searchObject(sorting, isSaveAsEndpoint);
    QJsonObject state;
    if (m_name)
        state.insert(APIkNameKey, *m_name);
    state.insert(APIkIsSavedKey, boolText(isSaved));
    state.insert(APIkUIStateKey, QStringLiteral("Grid"));
    state.insert(APIkDescriptionKey, QStringLiteral("Saved from Mobile App"));
    state.insert(APIkSearchParamsKey, search);
    // The chosen buildings' outlines go beside the criteria: the search object names them by id only,
    // and a loaded state finds its buildings (and so their ids) in these outlines.
    if (!m_buildings.isEmpty()) {
        QJsonArray outlines;
        for (int i = 0; i < m_buildings.size(); ++i)
            outlines.append(m_buildings.at(i).json(i));
        state.insert(QStringLiteral("buildings"), outlines);
    }
    if (const QString user = currentUserID(); !user.isEmpty())
        state.insert(APIkUserIDKey, user);
    DebugManager::debug(
        QStringLiteral("--> json params: ") + QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
    return state;
}

QJsonObject SearchModel::searchJsonParams(int page, std::optional<PropertySortingKey> sorting)
{
    const QJsonObject state = jsonParams(sorting, false, false);
    QJsonObject body = state.value(APIkSearchParamsKey).toObject();
    body.insert(QStringLiteral("k"), 0.08);
    body.insert(APIkDeductionKey, 1);
    body.insert(APIkTaxRateKey, 0.4);
    body.insert(APIkPageKey, page);
    body.insert(APIkPerPagekey, 20);
    DebugManager::debug(QStringLiteral("--> search json params: ")
        + QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    return body;
}
