// Reading a search state of the service into a search: the top-level keys, the filters of
// "search_params", their ranges, and the column entries with the sort they carry.

#include "Veltmoor/Search/SearchModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

// Only an optional sign and decimal digits, within 64 bits: "12", "-3", "+7"; not "12.0" or " 12".
std::optional<qint64> wholeNumberText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Only a decimal number: "1.5", "2", ".5", "-3.25".
std::optional<double> decimalText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<qint64> wholeNumberText(const QJsonValue& value)
{
    return value.isString() ? wholeNumberText(value.toString()) : std::nullopt;
}

std::optional<double> decimalText(const QJsonValue& value)
{
    return value.isString() ? decimalText(value.toString()) : std::nullopt;
}

// A number cut toward zero; a number beyond 64 bits stops at the nearest end. true and false are 1 and 0.
std::optional<qint64> truncatedNumber(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return platform::numbers::truncatedInteger(value.toDouble());
}

std::optional<double> anyNumber(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return platform::json::number(value);
}

// The pieces of a comma list; empty pieces are dropped and spaces stay.
QStringList commaList(const QString& text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}

// The whole numbers of a comma list; pieces that are not whole numbers are skipped.
QList<qint64> wholeNumbers(const QString& text)
{
    QList<qint64> numbers;
    for (const QString& piece : commaList(text)) {
        if (const std::optional<qint64> number = wholeNumberText(piece))
            numbers.append(*number);
    }
    return numbers;
}

// Both values read the same way, or nothing.
template<class Read>
auto bothRead(const QJsonValue& first, const QJsonValue& second, Read read)
    -> std::optional<std::pair<qint64, qint64>>
{
    const std::optional<qint64> a = read(first);
    const std::optional<qint64> b = read(second);
    if (!a || !b)
        return std::nullopt;
    return std::pair { *a, *b };
}

enum class PairReading { numbersFirst, textsFirst };

// The pair of a plain range: both as numbers or both as whole-number texts, in the order asked for.
std::optional<std::pair<qint64, qint64>> readPair(
    const QJsonObject& params, const QString& minKey, const QString& maxKey, PairReading order)
{
    if (!params.contains(minKey) || !params.contains(maxKey))
        return std::nullopt;
    const QJsonValue min = params.value(minKey);
    const QJsonValue max = params.value(maxKey);
    auto numbers = [](const QJsonValue& v) { return truncatedNumber(v); };
    auto texts = [](const QJsonValue& v) { return wholeNumberText(v); };
    if (order == PairReading::numbersFirst) {
        if (auto pair = bothRead(min, max, numbers))
            return pair;
        return bothRead(min, max, texts);
    }
    if (auto pair = bothRead(min, max, texts))
        return pair;
    return bothRead(min, max, numbers);
}

std::optional<QDateTime> serviceDate(const QJsonValue& value)
{
    const std::optional<QString> text = platform::json::string(value);
    if (!text)
        return std::nullopt;
    return Constants::API::Elasticsearch::DateFormatter().date(*text);
}

// Percent-encodes everything but the unreserved characters, so a key or value never adds a parameter.
QString queryEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString writtenOut(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return platform::json::shortestText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isNull() || value.isUndefined())
        return QString();
    return QString::fromUtf8(platform::json::serialize(value));
}

} // namespace

std::optional<qint64> SearchModel::parseInt(const QJsonValue& value)
{
    if (value.isUndefined())
        return std::nullopt;
    if (const std::optional<qint64> number = truncatedNumber(value))
        return number;
    return wholeNumberText(value);
}

bool SearchModel::parseBool(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (value.isString())
        return StringExtension::boolValue(value.toString());
    return false;
}

SearchModel::SearchModel(const QJsonObject& rawData)
    : SearchModel(qint64(0))
{
    // An identifier that is no whole number (text, null) is no identifier.
    if (const std::optional<qint64> id = platform::json::integer(rawData, APIkIdkey)) {
        m_searchId = *id;
        DebugManager::debug(QStringLiteral("SearchId: ") + QString::number(*id));
    }

    if (const std::optional<QString> created = platform::json::string(rawData, APIkDateSavedKey)) {
        platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
        formatter.setLocale(QStringLiteral("en_US_POSIX"));
        m_dateSaved = formatter.date(*created);
    }
    if (const std::optional<QString> name = platform::json::string(rawData, APIkNameKey))
        m_name = *name;

    if (const std::optional<QJsonArray> buildings = platform::json::array(rawData, u"buildings")) {
        for (const QJsonValue& building : *buildings) {
            if (!building.isObject())
                continue;
            Polygon outline(building.toObject());
            outline.color = UIColor::tradewindLight();
            m_buildings.append(outline);
        }
    }

    if (const std::optional<QJsonObject> params = platform::json::object(rawData, APIkSearchParamsKey)) {
        m_searchParams = *params;
        readSearchParams(*params);
    }

    if (const std::optional<QJsonObject> report = platform::json::object(rawData, APIkVisualReportKey)) {
        const QJsonValue id = report->value(APIkVisualReportIDKey);
        if (const std::optional<QString> text = platform::json::string(id)) {
            m_hasVisualReport = true;
            m_visualReportID = *text;
        } else if (const std::optional<qint64> number = platform::json::integer(id)) {
            m_hasVisualReport = true;
            m_visualReportID = QString::number(*number);
        }
    } else {
        m_hasVisualReport = false;
    }
}

void SearchModel::readSearchParams(const QJsonObject& params)
{
    using namespace platform::json;

    // Neighbourhoods: a list of whole numbers as it stands, or a comma list whose other pieces are skipped.
    const QJsonValue nh = params.value(APIkNeighborhoodsKey);
    if (nh.isArray()) {
        QList<qint64> ids;
        bool allWhole = true;
        for (const QJsonValue& element : nh.toArray()) {
            const std::optional<qint64> id = integer(element);
            if (!id) {
                allWhole = false;
                break;
            }
            ids.append(*id);
        }
        if (allWhole)
            m_neighborhoods = ids;
    } else if (nh.isString()) {
        m_neighborhoods = wholeNumbers(nh.toString());
    }

    if (params.contains(APIkBedroomsMinKey) && params.contains(APIkBedroomsMaxKey)) {
        auto bound = [](const QJsonValue& value, qint64 fallback) {
            if (const std::optional<qint64> text = wholeNumberText(value))
                return *text;
            return truncatedNumber(value).value_or(fallback);
        };
        setBedroomParameters(bound(params.value(APIkBedroomsMinKey), qint64(SearchConstants::bedsMin)),
            bound(params.value(APIkBedroomsMaxKey), qint64(SearchConstants::bedsMax)));
    }

    if (params.contains(APIkBathroomsMinKey) && params.contains(APIkBathroomsMaxKey)) {
        auto bound = [](const QJsonValue& value, double fallback) {
            if (const std::optional<double> text = decimalText(value))
                return *text;
            return number(value).value_or(fallback);
        };
        setBathroomParameters(bound(params.value(APIkBathroomsMinKey), SearchConstants::bathsMin),
            bound(params.value(APIkBathroomsMaxKey), SearchConstants::bathsMax));
    }

    QSet<PropertyType> types;
    if (const std::optional<QString> codes = string(params, APIkPropertyTypeCodeKey)) {
        for (qint64 code : wholeNumbers(*codes)) {
            if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
                continue;
            if (const std::optional<PropertyType> type = PropertyType::fromRawValue(int(code)))
                types.insert(*type);
        }
    }
    m_propertyTypes = types.isEmpty() ? PropertyType::SalesTypes() : types;

    if (const std::optional<QString> kind = string(params, APIkSaleOrRentalKey))
        m_saleOrRental = *kind;

    QSet<BrokerageVisibility> scope;
    if (const std::optional<QString> words = string(params, APIkBrokerageScopeKey)) {
        for (const QString& word : commaList(*words)) {
            if (const std::optional<BrokerageVisibility> visibility = BrokerageVisibility::fromValue(word))
                scope.insert(*visibility);
        }
    }
    m_brokerageVisibility = scope.isEmpty() ? BrokerageVisibility::DefaultVisibilities() : scope;

    const QJsonValue sponsored = params.value(APIkSponsoredKey);
    if (const std::optional<bool> flag = boolean(sponsored))
        m_resaleFilter = *flag ? ResaleFilterValue::sponsor : ResaleFilterValue::resale;
    else if (sponsored.isString() && !sponsored.toString().isEmpty())
        m_resaleFilter = sponsored.toString() == QLatin1String("true") ? ResaleFilterValue::sponsor
                                                                         : ResaleFilterValue::resale;
    else
        m_resaleFilter = ResaleFilterValue::either;

    if (params.contains(APIkDaysOnMarketMinKey) && params.contains(APIkDaysOnMarketMaxKey)) {
        const QJsonValue min = params.value(APIkDaysOnMarketMinKey);
        const QJsonValue max = params.value(APIkDaysOnMarketMaxKey);
        std::optional<std::pair<qint64, qint64>> pair;
        if (min.isDouble() && max.isDouble())
            pair = bothRead(min, max, [](const QJsonValue& v) { return truncatedNumber(v); });
        else
            pair = bothRead(min, max, [](const QJsonValue& v) { return wholeNumberText(v); });
        if (pair)
            m_daysOnMarket = VLRange<qint64>(pair->first, pair->second);
    }

    parseMinMaxFilter(params);

    m_configurations.clear();
    if (const std::optional<QString> words = string(params, APIKConfigurationKey)) {
        for (const QString& word : commaList(*words)) {
            if (const std::optional<Configuration> configuration = Configuration::fromRawValue(word))
                m_configurations.insert(*configuration);
        }
    }

    auto readDays = [&](DateRange& range, const QString& minKey, const QString& maxKey) {
        if (const std::optional<QDateTime> date = serviceDate(params.value(minKey))) {
            if (const std::optional<QDateTime> start = Date::startOfDay(*date))
                range.min = *start;
        }
        if (const std::optional<QDateTime> date = serviceDate(params.value(maxKey))) {
            if (const std::optional<QDateTime> end = Date::endOfDay(*date))
                range.max = *end;
        }
    };
    readDays(m_openHouseRange, APIkOpenHouseMinKey, APIkOpenHouseMaxKey);
    readDays(m_listingActivityDateRange, APIkListingActivityMinDateKey, APIkListingActivityMaxDateKey);

    if (const std::optional<QString> words = string(params, APIkListingActivityKey)) {
        QSet<ListingActivityType> activities;
        for (const QString& word : commaList(*words)) {
            if (const std::optional<ListingActivityType> activity = ListingActivityType::fromRawValue(word))
                activities.insert(*activity);
        }
        m_listingActivityTypes = activities;
    }

    // The save writes the mode as the text "true" or "false", as every flag of the search object goes;
    // read back only as a boolean it was lost, and an all-words search came back as any word.
    if (const std::optional<bool> allWords = boolean(params, APIkTextSearchTypeKey))
        m_textSearchAllWords = *allWords;
    else if (const std::optional<QString> text = string(params, APIkTextSearchTypeKey);
             text && (*text == u"true" || *text == u"false"))
        m_textSearchAllWords = *text == u"true";
    if (const std::optional<QString> terms = string(params, APIkTextSearchTermsKey))
        m_textSearchTerms = *terms;

    if (const std::optional<QString> codes = string(params, APIkListingStatusKey)) {
        m_acceptedListingStatuses.clear();
        for (qint64 code : wholeNumbers(*codes)) {
            if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
                continue;
            if (const std::optional<ListingStatusCode> status = ListingStatusCode::fromRawValue(int(code)))
                m_acceptedListingStatuses.insert(*status);
        }
    }
    if (m_acceptedListingStatuses.isEmpty())
        m_acceptedListingStatuses = { ListingStatusCode::active, ListingStatusCode::acceptedOffer };

    m_amenities = Amenity::parse(params, Amenity::searchKeys(), false);

    const QJsonValue boundaries = params.value(APIkCustomBoundariesKey);
    if (boundaries.isObject()) {
        const QJsonObject byPosition = boundaries.toObject();
        for (qsizetype i = 0; i < byPosition.size(); ++i) {
            const QJsonValue boundary = byPosition.value(QString::number(i));
            if (boundary.isObject())
                m_customBoundaries.append(Polygon(boundary.toObject()));
        }
    } else if (boundaries.isArray()) {
        for (const QJsonValue& boundary : boundaries.toArray()) {
            if (boundary.isObject())
                m_customBoundaries.append(Polygon(boundary.toObject()));
        }
    }

    parseColumns(params);
}

void SearchModel::parseMinMaxFilter(const QJsonObject& params)
{
    // 1. Price: texts first.
    if (auto pair = readPair(params, APIkAskingPriceMinKey, APIkAskingPriceMaxKey, PairReading::textsFirst))
        m_askingPriceRange = VLRange<qint64>(pair->first, pair->second);
    m_askingPriceRange.setDefaultMin(SearchConstants::priceMin, SearchConstants::priceMax);

    // 2. Square feet.
    if (auto pair = readPair(params, APIkSquareFeetMinKey, APIkSquareFeetMaxKey, PairReading::numbersFirst))
        m_sqFeetRange = VLRange<qint64>(pair->first, pair->second);
    m_sqFeetRange.setDefaultMin(qint64(SearchConstants::sqftMin), qint64(SearchConstants::sqftMax));

    // 3. Total rooms: texts are held inside the scale, numbers are not.
    if (params.contains(APIkNumberOfRoomsMinKey) && params.contains(APIkNumberOfRoomsMaxKey)) {
        double min = SearchConstants::roomsMin;
        double max = SearchConstants::roomsMax;
        const QJsonValue minValue = params.value(APIkNumberOfRoomsMinKey);
        const QJsonValue maxValue = params.value(APIkNumberOfRoomsMaxKey);
        if (const std::optional<double> text = decimalText(minValue))
            min = std::max(*text, SearchConstants::roomsMin);
        else if (const std::optional<double> number = anyNumber(minValue))
            min = *number;
        if (const std::optional<double> text = decimalText(maxValue))
            max = std::min(*text, SearchConstants::roomsMax);
        else if (const std::optional<double> number = anyNumber(maxValue))
            max = *number;
        m_totalRoomsRange = VLRange<double>(min, max);
    }
    m_totalRoomsRange.setDefaultMin(SearchConstants::roomsMin, SearchConstants::roomsMax);

    // 4. Width: the minimum is held at the narrowest width, the maximum is not.
    const qint64 widthMin = qint64(SearchConstants::widthMin);
    const qint64 widthMax = qint64(SearchConstants::widthMax);
    if (params.contains(APIkWidthMinKey) && params.contains(APIkWidthMaxKey)) {
        qint64 min = widthMin;
        qint64 max = widthMax;
        const QJsonValue minValue = params.value(APIkWidthMinKey);
        const QJsonValue maxValue = params.value(APIkWidthMaxKey);
        if (const std::optional<qint64> text = wholeNumberText(minValue))
            min = std::max(*text, widthMin);
        else if (const std::optional<qint64> number = truncatedNumber(minValue))
            min = std::max(*number, widthMin);
        if (const std::optional<qint64> text = wholeNumberText(maxValue))
            max = *text;
        else if (const std::optional<qint64> number = truncatedNumber(maxValue))
            max = *number;
        m_widthRange = VLRange<qint64>(min, max);
    }
    if (m_widthRange)
        m_widthRange->setDefaultMin(widthMin, widthMax);

    // 5. Price per bedroom: a price, so it takes the price scale.
    if (auto pair = readPair(
            params, APIkAskingPriceBedroomMinKey, APIkAskingPriceBedroomMaxKey, PairReading::numbersFirst))
        m_askingPriceBedroom = VLRange<qint64>(pair->first, pair->second);
    if (m_askingPriceBedroom)
        m_askingPriceBedroom->setDefaultMin(SearchConstants::priceMin, SearchConstants::priceMax);

    // 6. Price per square foot.
    if (auto pair = readPair(params, APIkAskingPriceSqFtMinKey, APIkAskingPriceSqFtMaxKey, PairReading::numbersFirst))
        m_askingPriceSqFt = VLRange<qint64>(pair->first, pair->second);
    m_askingPriceSqFt.setDefaultMin(SearchConstants::pricePerSFMin, SearchConstants::pricePerSFMax);

    // 7. Monthlies.
    if (auto pair = readPair(params, APIkMonthliesMinKey, APIkMonthliesMaxKey, PairReading::numbersFirst))
        m_monthlies = VLRange<qint64>(pair->first, pair->second);
    m_monthlies.setDefaultMin(SearchConstants::monthliesMin, SearchConstants::monthliesMax);

    // 8 to 10. A missing include-nil key counts as true only when no bound of the criterion is named.
    auto value = [&](const QString& key) { return params.contains(key) ? params.value(key) : QJsonValue(QJsonValue::Undefined); };
    auto includeNil = [&](const QString& key, bool anyBound) {
        if (!params.contains(key))
            return !anyBound;
        return parseBool(params.value(key));
    };

    if (params.contains(APIkFinancingMinKey) || params.contains(APIkFinancingMaxKey)) {
        m_financing = VLRange<qint64>(parseInt(value(APIkFinancingMinKey)), parseInt(value(APIkFinancingMaxKey)),
            includeNil(APIkFinancingIncludeNilKey, true));
    } else {
        m_financing = VLRange<qint64>::withDefaults(
            includeNil(APIkFinancingIncludeNilKey, false), SearchConstants::financingMin, SearchConstants::financingMax);
    }

    const bool yearBound = params.contains(APIkYearBuiltMinKey) || params.contains(APIkYearBuiltMaxKey);
    setYearBuilt(parseInt(value(APIkYearBuiltMinKey)), parseInt(value(APIkYearBuiltMaxKey)),
        includeNil(APIkYearBuiltIncludeNilKey, yearBound));

    const bool floorBound = params.contains(APIkFloorNumberMinKey) || params.contains(APIkFloorNumberMaxKey);
    setFloorNumber(parseInt(value(APIkFloorNumberMinKey)), parseInt(value(APIkFloorNumberMaxKey)),
        includeNil(APIkFloorNumberIncludeNilKey, floorBound));
}

QString SearchModel::parseSavedSearch(const QJsonObject& params)
{
    QStringList pairs;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (it.key() == APIkColumnsKey) {
            const std::optional<QList<QJsonObject>> columns = platform::json::arrayOfObjects(it.value());
            if (!columns)
                continue;
            for (qsizetype i = 0; i < columns->size(); ++i) {
                const QJsonObject& column = columns->at(i);
                for (auto entry = column.begin(); entry != column.end(); ++entry) {
                    pairs.append(queryEncoded(QStringLiteral("columns[%1][%2]").arg(i).arg(entry.key())) + u'='
                        + queryEncoded(writtenOut(entry.value())));
                }
            }
            continue;
        }
        pairs.append(queryEncoded(it.key()) + u'=' + queryEncoded(writtenOut(it.value())));
    }
    return pairs.join(u'&');
}
