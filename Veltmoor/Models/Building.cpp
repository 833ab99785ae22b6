#include "Veltmoor/Models/Building.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Search/Region.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/Localization.h"
#include "platform/core/Numbers.h"
#include "platform/net/ImageLoader.h"
#include "platform/services/PhotoGallery.h"

#include <QColor>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace json = platform::json;

#define KEY(name, text) const QString Building::name = QStringLiteral(text);
KEY(kDobUrl, "dob_url")
KEY(kDofTaxMapUrl, "dof_tax_map_url")
KEY(kDescriptionKey, "description")
KEY(kSlugKey, "slug")
KEY(kLandmarkKey, "landmark")
KEY(kHistoricDistrictKey, "historic_district")
KEY(kTaxClassKey, "tax_class")
KEY(kNumUnitsKey, "num_units")
KEY(kYearBuiltKey, "year_built")
KEY(kNumStoriesKey, "num_stories")
KEY(kLocationKey, "location")
KEY(kMainImgKey, "main_image")
KEY(kBuildingGarageKey, "building_garage")
KEY(kDisplayNameKey, "display_name")
KEY(kDisplayAddressKey, "address")
KEY(kNeighborhoodIdKey, "neighborhood_id")
KEY(kSectionOfNeighborhoodKey, "section_of_neighborhood")
KEY(kNHKey, "nh")
KEY(kNeighborhoodKey, "neighborhood")
KEY(kPropertyTypeCodeKey, "property_type_code")
KEY(kSchoolDistrictCodeKey, "school_district_code")
KEY(kCountyCodeKey, "county_code")
KEY(kPricePerSqFtKey, "dollars_per_sq_ft")
KEY(kActiveSalesCountKey, "active_sales_count")
KEY(kPendingListingsCountKey, "in_contract_sales_count")
KEY(kActiveRentalsCountKey, "active_rentals")
KEY(kPastListingsKey, "past_listings")
KEY(kActiveListingsKey, "active_and_in_contract_listings")
KEY(kAverageSalePriceKey, "average_active_sale_price")
KEY(kAverageRentKey, "average_rental_price_raw")
KEY(kAveragePendingSalePriceKey, "average_in_contract_sale_price")
KEY(kAverageAllSalesPriceKey, "average_sale_price_raw")
KEY(kImageListKey, "image_list")
KEY(kConversationsKey, "recommendations")
KEY(kTaxBenefitDescKey, "tax_benefit_desc")
KEY(kTotalMarketValueKey, "total_market_value")
KEY(kLandMarketValueKey, "land_market_value")
KEY(kBuildingMarketValueKey, "building_market_value")
KEY(kLimitationsAndExceptionsKey, "limitations_and_exemptions")
KEY(kAssessedValueKey, "assessed_value")
KEY(kAnnualTaxKey, "annual_tax")
KEY(kTaxRatesKey, "tax_rates")
KEY(kDimensionsKey, "dimensions")
KEY(kLotDimensionsKey, "lot_dimensions")
KEY(kBuildingStorageKey, "building_storage")
KEY(kBuildingRooftopKey, "building_rooftop")
KEY(kBuildingPrewarKey, "building_prewar")
KEY(kBuildingPoolKey, "building_pool")
KEY(kBuildingPetsKey, "building_pets")
KEY(kBuildingLaundryKey, "building_laundry")
KEY(kBuildingGymKey, "building_gym")
KEY(kBuildingElevatorKey, "building_elevator")
KEY(kBuildingDoormanKey, "building_doorman")
KEY(kBuildingBikeStorageKey, "building_bike_storage")
KEY(kHasOutdoorSpace, "has_outdoor_space")
KEY(kGardenKey, "garden")
KEY(kCornerLotKey, "corner_lot")
KEY(kTaxRateKey, "tax_rate")
KEY(kAreaKey, "area")
KEY(kLotAreaKey, "lot_area")
KEY(kZoningKey, "zoning")
KEY(kZoningSecondaryKey, "zoning_secondary")
KEY(kBlockAndLotKey, "block_and_lot")
KEY(kBuiltFARKey, "built_far")
KEY(kMaxAllowedFARKey, "max_allowed_far")
KEY(kBuildingClassKey, "building_class")
KEY(kYearLastAlteredKey, "year_last_altered")
KEY(kYearsAlteredKey, "years_altered")
KEY(kBuildingTypeKey, "building_type")
KEY(kNearbyStationsKey, "nearby_stations")
KEY(kTagsKey, "tags")
KEY(kHistoricalsKey, "historicals")
KEY(kManagementFirm, "management_firm")
KEY(kManagementFirmPhone, "management_firm_phone")
KEY(kManagementFirmAddress, "management_firm_address")
KEY(kAccountExecutive, "account_executive")
KEY(kAccountExecutivePhone, "account_executive_phone")
KEY(kFrontDeskPhone, "front_desk_phone")
KEY(kArchitect, "architect")
KEY(kDeveloper, "developer")
KEY(kConversionNotes, "conversion_notes")
KEY(kGarageTypeCodeKey, "garage_type_code")
KEY(kPlutoBblKey, "pluto_bbl")
KEY(kBuildingStyleCodeKey, "building_style_code")
KEY(kZIPKey, "zip")
KEY(kStateKey, "state")
KEY(kCityKey, "city")
KEY(kExternalCodeKey, "external_code")
KEY(kRivCodeKey, "riv_code")
#undef KEY

const QString Building::ContactType::ManagementFirm = QStringLiteral("MANAGEMENT FIRM");
const QString Building::ContactType::AccountExecutive = QStringLiteral("ACCOUNT EXECUTIVE");
const QString Building::ContactType::FrontDesk = QStringLiteral("FRONT DESK");

namespace {

// Sales at or below this price are not market sales and take part in no average.
constexpr double marketSaleFloor = 25000.0;
// Prices per square foot at or below this are not trusted for the per-square-foot averages.
constexpr double pricePerSqFtFloor = 100.0;

// Whole numbers and numbers as the service's records read them: true and false count as 1 and 0.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return json::integer(value);
}

std::optional<double> anyNumber(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return json::number(value);
}

std::optional<qint64> positiveWholeNumber(const QJsonValue& value)
{
    const auto number = wholeNumber(value);
    return number && *number > 0 ? number : std::nullopt;
}

std::optional<double> positiveNumber(const QJsonValue& value)
{
    const auto number = anyNumber(value);
    return number && *number > 0 ? number : std::nullopt;
}

std::optional<QString> nonEmptyText(const QJsonValue& value)
{
    const auto text = json::string(value);
    return text && !text->isEmpty() ? text : std::nullopt;
}

// A list only when every element is a number.
std::optional<QList<double>> numbers(const QJsonValue& value)
{
    const auto list = json::array(value);
    if (!list)
        return std::nullopt;
    QList<double> result;
    for (const QJsonValue& element : *list) {
        const auto number = anyNumber(element);
        if (!number)
            return std::nullopt;
        result.append(*number);
    }
    return result;
}

// A text that is only a decimal number ("1234.50", "-3", ".5").
std::optional<double> decimalText(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A web address, or nothing for a text that is not one (blank and empty texts included).
std::optional<QUrl> webAddress(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

// The quotient as a whole number, truncated toward zero. A server's huge or broken figures must
// not stop the program: what does not fit saturates, and what is not a number is 0.
qint64 truncatedAverage(double sum, qint64 count)
{
    if (count == 0)
        return 0;
    return platform::numbers::truncatedInteger(sum / static_cast<double>(count)).value_or(0);
}

std::optional<Building::ValuePair> valuePair(const QJsonValue& value)
{
    const auto list = numbers(value);
    if (!list || list->isEmpty())
        return std::nullopt;
    return Building::ValuePair { list->first(), list->last() };
}

std::optional<Building::Dimensions> dimensionsOf(const QJsonValue& value)
{
    const auto list = numbers(value);
    if (!list || list->isEmpty() || list->first() <= 0 || list->last() <= 0)
        return std::nullopt;
    return Building::Dimensions { list->first(), list->last() };
}

QString feetAndInches(double value)
{
    static const FootFormatter formatter;
    return formatter.string(value).value_or(QString());
}

} // namespace

int Building::ContactInformation::fieldCount() const
{
    return (name ? 1 : 0) + (phone ? 1 : 0) + (address ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// The record's keys

// How a key is kept in the archive, and so how the decoded dictionary takes it back for the reader.
enum class Building::Kept {
    none, // not archived
    text, // when stored as a text
    anyText, // whatever decodes as a text
    integer, // when stored as an integer
    integerOrZero, // 0 when missing; nothing when stored as another kind
    flag, // when stored as a flag
    number, // a double, read back from an integer too
    location, // the numbers of [latitude, longitude]
    urls,
};

// The readers the rows of fields() name: each reads its field from the answer's value under the row's key
// (a value of another kind leaves the field as it was).
struct Building::FieldReaders {
    using Reader = void (*)(Building&, const QString&, const QJsonObject&);

    template<auto member> static void text(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = json::string(d.value(key)))
            b.*member = value;
    }
    template<auto member> static void nonEmpty(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = nonEmptyText(d.value(key)))
            b.*member = value;
    }
    template<auto member> static void positiveInt(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = positiveWholeNumber(d.value(key)))
            b.*member = value;
    }
    template<auto member> static void count(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = positiveWholeNumber(d.value(key)))
            b.*member = *value;
    }
    template<auto member> static void price(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = positiveNumber(d.value(key)))
            b.*member = *value;
    }
    template<auto member> static void positive(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = positiveNumber(d.value(key)))
            b.*member = value;
    }
    template<auto member> static void flag(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = json::boolean(d.value(key)))
            b.*member = *value;
    }
    // Every answer says it: a missing or refused value is false.
    template<auto member> static void flagElseFalse(Building& b, const QString& key, const QJsonObject& d)
    {
        b.*member = json::boolean(d.value(key)).value_or(false);
    }
    template<auto contact, auto part> static void contactPart(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = nonEmptyText(d.value(key)))
            (b.*contact).*part = value;
    }
    template<auto member> static void listings(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto objects = json::arrayOfObjects(d.value(key))) {
            (b.*member).clear();
            for (const QJsonObject& object : *objects)
                (b.*member).append(std::make_shared<Property>(object));
        }
    }
    template<auto member> static void pair(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = valuePair(d.value(key)))
            b.*member = value;
    }
    template<auto member> static void dimensions(Building& b, const QString& key, const QJsonObject& d)
    {
        if (auto value = dimensionsOf(d.value(key)))
            b.*member = value;
    }
};

struct Building::Field
{
    // The answer's key, and the archive's.
    const QString* key;
    // How the field is read from an answer; none when the record never reads it from one.
    FieldReaders::Reader read = nullptr;
    // How the archive keeps it; a key kept without `write` is one only older archives hold, which the
    // dictionary still takes.
    Kept kept = Kept::none;
    void (*write)(const Building&, platform::KeyedArchiver&, const QString&) = nullptr;
};

// Every key of the record, each once. read() walks the rows in this order; encode() writes the archived
// ones in it, and decodeToDict() reads them, and those only older archives hold, back into the dictionary the
// reader takes. A new field is one row.
const std::vector<Building::Field>& Building::fields()
{
    using platform::KeyedArchiver;
    using R = FieldReaders;
#define VM_KNOWN(field, how)                                                                                     \
    [](const Building& b, KeyedArchiver& a, const QString& k) {                                                  \
        if (b.field)                                                                                             \
            a.how(*b.field, k);                                                                                  \
    }
#define VM_ALWAYS(field, how) [](const Building& b, KeyedArchiver& a, const QString& k) { a.how(b.field, k); }
#define VM_FLAG(key, field)                                                                                      \
    { &key, R::flag<&Building::field>, Kept::flag, VM_ALWAYS(field, encodeBool) }
    static const std::vector<Field> table = {
        { &kLandmarkKey, R::text<&Building::landmark>, Kept::text, VM_KNOWN(landmark, encodeString) },
        { &kHistoricDistrictKey, R::text<&Building::historicDistrict>, Kept::text,
            VM_KNOWN(historicDistrict, encodeString) },
        { &kTaxClassKey, R::text<&Building::taxClass>, Kept::text, VM_KNOWN(taxClass, encodeString) },
        { &kNumUnitsKey, R::positiveInt<&Building::numUnits>, Kept::integerOrZero, VM_KNOWN(numUnits, encodeInteger) },
        { &kNumStoriesKey, R::positiveInt<&Building::numStories>, Kept::integerOrZero,
            VM_KNOWN(numStories, encodeInteger) },
        { &kYearBuiltKey, R::positiveInt<&Building::yearBuilt>, Kept::integerOrZero, VM_KNOWN(yearBuilt, encodeInteger) },
        // A "location" array decides alone; one that does not hold two numbers gives no location. Without one,
        // "latitude" and "longitude" as decimal texts.
        { &kLocationKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto pair = numbers(d.value(key))) {
                    if (pair->size() >= 2)
                        b.location = Location { pair->at(0), pair->at(1) };
                } else if (auto lat = json::string(d, u"latitude"), lng = json::string(d, u"longitude"); lat && lng) {
                    const auto latitude = decimalText(lat->trimmed());
                    const auto longitude = decimalText(lng->trimmed());
                    if (latitude && longitude)
                        b.location = Location { *latitude, *longitude };
                }
            },
            Kept::location,
            [](const Building& b, KeyedArchiver& a, const QString& k) {
                if (b.location)
                    a.encodeList(QList<double> { b.location->lat, b.location->lng }, k);
            } },
        { &kDisplayNameKey, R::nonEmpty<&Building::displayName>, Kept::text, VM_KNOWN(displayName, encodeString) },
        { &kDisplayAddressKey, R::text<&Building::displayAddress>, Kept::anyText, VM_KNOWN(displayAddress, encodeString) },
        { &kNeighborhoodIdKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto value = wholeNumber(d.value(key)))
                    b.neighborhoodId = value;
            },
            Kept::integer, VM_KNOWN(neighborhoodId, encodeInteger) },
        // Before "nh" and "neighborhood", which say it too.
        { &kSectionOfNeighborhoodKey, R::text<&Building::sectionOfNeighborhood>, Kept::text,
            VM_KNOWN(sectionOfNeighborhood, encodeString) },
        { &kPropertyTypeCodeKey, R::text<&Building::propertyTypeCode>, Kept::text,
            VM_KNOWN(propertyTypeCode, encodeString) },
        { &kSchoolDistrictCodeKey, R::nonEmpty<&Building::schoolDistrictCode>, Kept::text,
            VM_KNOWN(schoolDistrictCode, encodeString) },
        { &kCountyCodeKey, R::nonEmpty<&Building::countyCode>, Kept::text, VM_KNOWN(countyCode, encodeString) },
        { &kTaxBenefitDescKey, R::text<&Building::taxBenefitExp>, Kept::text, VM_KNOWN(taxBenefitExp, encodeString) },
        VM_FLAG(kBuildingStorageKey, buildingStorage),
        VM_FLAG(kBuildingRooftopKey, buildingRooftop),
        VM_FLAG(kBuildingPrewarKey, buildingPrewar),
        VM_FLAG(kBuildingPoolKey, buildingPool),
        VM_FLAG(kBuildingPetsKey, buildingPets),
        VM_FLAG(kBuildingLaundryKey, buildingLaundry),
        VM_FLAG(kBuildingGymKey, buildingGym),
        VM_FLAG(kBuildingElevatorKey, buildingElevator),
        VM_FLAG(kBuildingDoormanKey, buildingDoorman),
        VM_FLAG(kBuildingBikeStorageKey, buildingBikeStorage),
        VM_FLAG(kHasOutdoorSpace, hasOutDoorSpace),
        VM_FLAG(kBuildingGarageKey, buildingGarage),
        // The reader asks for every amenity flag, the garden among them.
        { &kGardenKey, R::flagElseFalse<&Building::garden>, Kept::flag, VM_ALWAYS(garden, encodeBool) },
        { &kAverageSalePriceKey, R::price<&Building::averageSalePrice>, Kept::number,
            VM_ALWAYS(averageSalePrice, encodeDouble) },
        // A number, or a text of one with "$" and ",".
        { &kPricePerSqFtKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto value = anyNumber(d.value(key))) {
                    b.pricePerSqFt = *value;
                } else if (auto written = json::string(d.value(key))) {
                    QString cleaned = *written;
                    cleaned.remove(QLatin1Char('$')).remove(QLatin1Char(','));
                    if (auto value = decimalText(cleaned.trimmed()))
                        b.pricePerSqFt = *value;
                }
            },
            Kept::number, VM_ALWAYS(pricePerSqFt, encodeDouble) },
        // The texts that are web addresses.
        { &kImageListKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto texts = json::arrayOfStrings(d.value(key))) {
                    b.imageList.clear();
                    for (const QString& address : *texts) {
                        if (auto url = webAddress(address))
                            b.imageList.append(*url);
                    }
                }
            },
            Kept::urls, VM_ALWAYS(imageList, encodeList) },
        // Written by older archives only.
        { &kBuildingClassKey, R::nonEmpty<&Building::buildingClass>, Kept::anyText },
        { &kGarageTypeCodeKey, nullptr, Kept::text },
        { &kPlutoBblKey, nullptr, Kept::text },
        { &kBuildingStyleCodeKey, nullptr, Kept::text },
        { &kZIPKey, nullptr, Kept::integerOrZero },
        { &kStateKey, nullptr, Kept::anyText },
        { &kCityKey, nullptr, Kept::anyText },
        { &kExternalCodeKey, nullptr, Kept::text },
        { &kRivCodeKey, nullptr, Kept::text },
        { &kActiveSalesCountKey, R::count<&Building::activeSalesCount>, Kept::integer },

        // The keys the archive does not keep.
        { &kDobUrl, R::text<&Building::dobUrl> },
        { &kDofTaxMapUrl, R::text<&Building::dofTaxMapUrl> },
        { &kDescriptionKey, R::text<&Building::buildingDescription> },
        { &kSlugKey, R::text<&Building::slug> },
        { &kMainImgKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto value = json::string(d.value(key)))
                    b.m_mainImgURL = webAddress(*value);
            } },
        { &kNHKey, R::text<&Building::sectionOfNeighborhood> },
        // {"name", "id"}: the neighbourhood's name, and its identifier when it has one.
        { &kNeighborhoodKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto neighborhood = json::object(d.value(key))) {
                    b.sectionOfNeighborhood = json::string(*neighborhood, u"name");
                    if (auto id = wholeNumber(neighborhood->value(u"id")))
                        b.neighborhoodId = id;
                }
            } },
        { &kPendingListingsCountKey, R::count<&Building::pendingListingsCount> },
        { &kActiveRentalsCountKey, R::count<&Building::activeRentalsCount> },
        { &kPastListingsKey, R::listings<&Building::pastListings> },
        { &kActiveListingsKey, R::listings<&Building::activeListings> },
        { &kAverageRentKey, R::price<&Building::averageRent> },
        { &kAveragePendingSalePriceKey, R::price<&Building::averagePendingPrice> },
        { &kAverageAllSalesPriceKey, R::price<&Building::averageAllSalesPrice> },
        { &kConversationsKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto objects = json::arrayOfObjects(d.value(key))) {
                    QList<std::shared_ptr<Conversation>> list;
                    for (const QJsonObject& object : *objects)
                        list.append(std::make_shared<Conversation>(object));
                    b.m_conversations = list;
                }
            } },
        { &kTotalMarketValueKey, R::pair<&Building::totalMarketValue> },
        { &kLandMarketValueKey, R::pair<&Building::landMarketValue> },
        { &kBuildingMarketValueKey, R::pair<&Building::buildingMarketValue> },
        { &kLimitationsAndExceptionsKey, R::pair<&Building::limitationsAndExemptions> },
        { &kAssessedValueKey, R::pair<&Building::assessedValue> },
        { &kAnnualTaxKey, R::pair<&Building::annualTax> },
        { &kTaxRatesKey, R::pair<&Building::taxRates> },
        { &kDimensionsKey, R::dimensions<&Building::dimensions> },
        { &kLotDimensionsKey, R::dimensions<&Building::lotDimensions> },
        { &kCornerLotKey, R::flagElseFalse<&Building::cornerLot> },
        { &kTaxRateKey, [](Building& b, const QString& key, const QJsonObject& d) { b.taxRate = anyNumber(d.value(key)); } },
        { &kAreaKey, R::positiveInt<&Building::area> },
        { &kLotAreaKey, R::positiveInt<&Building::lotArea> },
        { &kZoningKey, R::nonEmpty<&Building::zoning> },
        { &kZoningSecondaryKey, R::nonEmpty<&Building::zoningSecondary> },
        { &kBlockAndLotKey, R::nonEmpty<&Building::blockAndLot> },
        { &kBuiltFARKey, R::positive<&Building::builtFAR> },
        { &kMaxAllowedFARKey, R::positive<&Building::maxAllowedFAR> },
        { &kYearLastAlteredKey, R::positiveInt<&Building::yearLastAltered> },
        { &kYearsAlteredKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto years = json::array(d.value(key))) {
                    b.yearsAltered.clear();
                    for (const QJsonValue& year : *years) {
                        if (auto value = positiveWholeNumber(year))
                            b.yearsAltered.append(*value);
                    }
                }
            } },
        { &kBuildingTypeKey, R::nonEmpty<&Building::buildingType> },
        { &kNearbyStationsKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto objects = json::arrayOfObjects(d.value(key))) {
                    b.nearbyStations.clear();
                    for (const QJsonObject& object : *objects)
                        b.nearbyStations.append(Station(object));
                }
            } },
        { &kTagsKey,
            [](Building& b, const QString&, const QJsonObject& d) {
                if (auto tags = tagsFromJson(d))
                    b.m_tags = *tags;
            } },
        { &kHistoricalsKey,
            [](Building& b, const QString& key, const QJsonObject& d) {
                if (auto sales = json::arrayOfObjects(d.value(key)))
                    b.readHistoricals(*sales);
            } },
        // The contacts and people are the building's own facts: an answer without recorded sales still
        // carries them.
        { &kManagementFirm, R::contactPart<&Building::managementFirmContactInformation, &ContactInformation::name> },
        { &kManagementFirmPhone, R::contactPart<&Building::managementFirmContactInformation, &ContactInformation::phone> },
        { &kManagementFirmAddress, R::contactPart<&Building::managementFirmContactInformation, &ContactInformation::address> },
        { &kAccountExecutive, R::contactPart<&Building::accountExecutiveContactInformation, &ContactInformation::name> },
        { &kAccountExecutivePhone, R::contactPart<&Building::accountExecutiveContactInformation, &ContactInformation::phone> },
        { &kFrontDeskPhone, R::contactPart<&Building::frontDeskContactInformation, &ContactInformation::phone> },
        { &kArchitect, R::nonEmpty<&Building::architect> },
        { &kDeveloper, R::nonEmpty<&Building::developer> },
        { &kConversionNotes, R::nonEmpty<&Building::conversionNotes> },
    };
#undef VM_KNOWN
#undef VM_ALWAYS
#undef VM_FLAG
    return table;
}

Building::Building(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    read(rawData);
}

void Building::read(const QJsonObject& d)
{
    for (const Field& field : fields())
        if (field.read)
            field.read(*this, *field.key, d);

    // The contacts that say something, in their order.
    contactInformation.clear();
    for (const ContactInformation* contact :
        { &managementFirmContactInformation, &accountExecutiveContactInformation, &frontDeskContactInformation }) {
        if (contact->fieldCount() > 0)
            contactInformation.append(*contact);
    }
    m_link = QStringLiteral("/building/") + objectId();
    // The main photo is fetched when first asked for (mainImg(), thumbImage()), not for every building read.
    buildingAndLotItems = generateBuildingAndLotItems();
}

void Building::readHistoricals(const QList<QJsonObject>& sales)
{
    QList<std::shared_ptr<HistoricalTransaction>> list;
    qint64 countAll = 0;
    qint64 countSf = 0;
    double sumAll = 0;
    double sumSfPrice = 0;
    double sumSfRate = 0;
    for (const QJsonObject& object : sales) {
        auto sale = std::make_shared<HistoricalTransaction>(object);
        list.append(sale);
        if (sale->salePrice > marketSaleFloor) {
            ++countAll;
            sumAll += sale->salePrice;
            if (sale->salePriceSQFT > pricePerSqFtFloor) {
                ++countSf;
                sumSfPrice += sale->salePrice;
                sumSfRate += sale->salePriceSQFT;
            }
        }
    }
    averageHistoricalsPriceIfSQFTPresent = truncatedAverage(sumSfPrice, countSf);
    historicalsPricePerSF = truncatedAverage(sumSfRate, countSf);
    std::reverse(list.begin(), list.end());
    historicals = list;
    averageHistoricalsPriceAllNonzeroSales = truncatedAverage(sumAll, countAll);
}

void Building::requestMainImage() const
{
    // Asked once per address: a photo of an earlier address stays until the new one arrives.
    if (!m_mainImgURL || m_images->requested == m_mainImgURL)
        return;
    m_images->requested = m_mainImgURL;
    const QUrl url = *m_mainImgURL;
    std::shared_ptr<Images> images = m_images;
    // A photo the cache holds in memory fills both before load() returns.
    platform::ImageLoader::shared()
        .load(url, platform::ImagePriority::High,
            [images, url](const platform::ImageLoadResult& result) {
                if (!result.succeeded() || images->requested != url)
                    return;
                images->mainImg = result.image;
                images->thumbImage = result.image;
                platform::ImageLoader::shared().store(result.image, result.data, platform::ImageLoader::cacheKey(url));
            })
        .detach();
}

std::optional<QImage> Building::mainImg() const
{
    requestMainImage();
    return m_images->mainImg;
}

void Building::setMainImg(const std::optional<QImage>& image)
{
    m_images->mainImg = image;
    m_images->requested = m_mainImgURL;
}

std::optional<QImage> Building::thumbImage() const
{
    requestMainImage();
    return m_images->thumbImage;
}

void Building::setThumbImage(const std::optional<QImage>& image)
{
    m_images->thumbImage = image;
    m_images->requested = m_mainImgURL;
}

QString Building::addressDisplay() const
{
    return displayAddress.value_or(QString());
}

std::optional<QString> Building::info() const
{
    return getInfoString();
}

std::shared_ptr<Building> Building::copy() const
{
    auto twin = std::make_shared<Building>(QJsonObject());
    twin->setObjectId(objectId());
    twin->displayName = displayName;
    twin->displayAddress = displayAddress;
    twin->sectionOfNeighborhood = sectionOfNeighborhood;
    twin->averageSalePrice = averageSalePrice;
    twin->activeSalesCount = activeSalesCount;
    twin->setMainImgURL(m_mainImgURL);
    twin->numStories = numStories;
    twin->numUnits = numUnits;
    twin->yearBuilt = yearBuilt;
    twin->propertyTypeCode = propertyTypeCode;
    return twin;
}

// ---------------------------------------------------------------------------------------------
// Rows of the building screen

void Building::recalculateAmenities()
{
    using Asset = UIImage::AssetIdentifier;
    QList<AmenityItem> rows;
    const auto add = [&](const QString& name, Asset icon) {
        rows.append(AmenityItem { name, QString(), UIImage::fromAssetIdentifier(icon) });
    };
    const auto named = [](const char* key) {
        return platform::localized(QString::fromUtf8(key), QString::fromUtf8(key));
    };
    if (buildingDoorman)
        add(named("Doorman"), Asset::Doorman);
    if (buildingElevator)
        add(named("Elevator"), Asset::Elevator);
    if (garden)
        add(named("Garden"), Asset::Garden);
    if (buildingGym)
        add(named("Gym"), Asset::Gym);
    if (buildingLaundry)
        add(named("Laundry - Building"), Asset::Laundry);
    if (hasOutDoorSpace)
        add(named("Outdoor Space"), Asset::OutdoorSpace);
    if (buildingGarage)
        add(named("Parking"), Asset::Parking);
    if (buildingPets)
        add(named("Pets"), Asset::Pets);
    if (buildingPool)
        add(named("Pool"), Asset::Pool);
    if (buildingPrewar)
        add(named("Prewar"), Asset::Prewar);
    if (buildingRooftop)
        add(named("Rooftop"), Asset::Rooftop);
    if (buildingStorage)
        add(named("Storage Available"), Asset::Storage);
    if (buildingBikeStorage)
        add(platform::localized(QStringLiteral("Storage for Bikes"), QStringLiteral("Bike Storage")), Asset::Bicycle);
    if (taxBenefitExp)
        add(named("Tax benefits").toUpper(), Asset::TaxBenefit);

    // The building's own flag first, else its first active listing's, else its first past listing's.
    std::optional<bool> isNewDevelopment = newDevelopment;
    if (!isNewDevelopment && !activeListings.isEmpty() && activeListings.first())
        isNewDevelopment = activeListings.first()->newDevelopment;
    else if (!isNewDevelopment && activeListings.isEmpty() && !pastListings.isEmpty() && pastListings.first())
        isNewDevelopment = pastListings.first()->newDevelopment;
    if (isNewDevelopment.value_or(false))
        add(QStringLiteral("New Development"), Asset::Building);

    if (historicDistrict)
        add(platform::localized(*historicDistrict, *historicDistrict).toUpper(), Asset::HistoricDistrict);
    amenitiesItems = rows;
}

QList<Building::AmenityItem> Building::amenities()
{
    if (!amenitiesItems)
        recalculateAmenities();
    return amenitiesItems.value_or(QList<AmenityItem>());
}

QList<Building::BuildingAndLotItem> Building::generateBuildingAndLotItems() const
{
    QList<BuildingAndLotItem> rows;
    const auto add = [&](const char* title, const QString& value) {
        rows.append(BuildingAndLotItem { QString::fromUtf8(title), value });
    };
    const auto grouped = [](qint64 value) {
        SimpleDecimalFormatter formatter;
        formatter.setUsesGroupingSeparator(true);
        return formatter.string(static_cast<double>(value));
    };
    const auto measured = [](const Dimensions& size) -> std::optional<QString> {
        const QString width = feetAndInches(size.width);
        const QString depth = feetAndInches(size.depth);
        if (width.isEmpty() || depth.isEmpty())
            return std::nullopt;
        return width + QStringLiteral(" x ") + depth;
    };
    const auto ratio = [](double value) {
        QString written = json::shortestText(value);
        if (!written.contains(QLatin1Char('.')) && !written.contains(QLatin1Char('e')))
            written += QStringLiteral(".0");
        return written;
    };

    if (architect)
        add("ARCHITECT", *architect);
    if (developer)
        add("DEVELOPER", *developer);
    if (area) {
        if (auto written = grouped(*area))
            add("DOB RESIDENTIAL FT2", *written);
    }
    if (dimensions && dimensions->width > 0 && dimensions->depth > 0) {
        if (auto written = measured(*dimensions))
            add("BUILDING DIMENSIONS", *written);
    }
    if (lotArea) {
        if (auto written = grouped(*lotArea))
            add("LOT FT2", *written);
    }
    if (lotDimensions && lotDimensions->width > 0 && lotDimensions->depth > 0) {
        if (auto written = measured(*lotDimensions))
            add("LOT DIMENSIONS", *written);
    }
    if (yearsAltered.size() >= 2)
        add("YEARS LAST ALTERED",
            QString::number(yearsAltered.at(0)) + QStringLiteral(", ") + QString::number(yearsAltered.at(1)));
    else if (yearLastAltered)
        add("YEAR LAST ALTERED", QString::number(*yearLastAltered));
    if (conversionNotes)
        add("CONVERSION NOTES", *conversionNotes);
    if (builtFAR)
        add("BUILT FAR", ratio(*builtFAR));
    if (maxAllowedFAR)
        add("ALLOWED FAR", ratio(*maxAllowedFAR));
    if (buildingClass)
        add("BUILDING CLASS", *buildingClass);
    if (zoning)
        add("ZONING", *zoning);
    if (zoningSecondary)
        add("ZONING (SECONDARY)", *zoningSecondary);
    if (blockAndLot)
        add("BLOCK AND LOT", *blockAndLot);

    QList<LinkPair> links;
    if (dobUrl) {
        if (auto url = webAddress(*dobUrl))
            links.append(LinkPair { QStringLiteral("DOB PAGE"), *url });
    }
    if (dofTaxMapUrl) {
        if (auto url = webAddress(*dofTaxMapUrl))
            links.append(LinkPair { QStringLiteral("DOF TAX MAP"), *url });
    }
    if (!links.isEmpty())
        rows.append(BuildingAndLotItem { QStringLiteral("dob_dof"), links });
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Photos

void Building::preloadImages()
{
    buildingGalleryPhotos.clear();
    // A download under way keeps the building alive when it is shared; a building that is not
    // (a test's local record) still gets its photo's image through the photo itself.
    const std::shared_ptr<Building> self = weak_from_this().lock();
    for (qsizetype i = 0; i < imageList.size(); ++i) {
        platform::TextAttributes white;
        white.foregroundColor = QColor(Qt::white);
        auto photo = std::make_shared<ExamplePhoto>(
            std::nullopt, std::nullopt, platform::AttributedString(QString::number(i + 1), white));
        buildingGalleryPhotos.append(photo);
        const QUrl url = imageList.at(i);
        platform::ImageLoader::shared()
            .load(url, platform::ImagePriority::High,
                [self, photo, i, url](const platform::ImageLoadResult& result) {
                    if (!result.succeeded())
                        return;
                    if (self && i < self->buildingGalleryPhotos.size() && self->buildingGalleryPhotos.at(i))
                        self->buildingGalleryPhotos.at(i)->image = result.image;
                    else if (!self)
                        photo->image = result.image;
                    if (self) {
                        if (auto viewer = self->photosViewController.lock()) {
                            viewer->reloadItem(static_cast<int>(i));
                            DebugManager::debug(
                                QStringLiteral("updated image #%1 from loading to actual image").arg(i));
                        }
                    }
                    platform::ImageLoader::shared().store(
                        result.image, result.data, platform::ImageLoader::cacheKey(url));
                })
            .detach();
    }
}

void Building::preloadMainImage()
{
    if (!m_mainImgURL)
        return;
    const QUrl url = *m_mainImgURL;
    platform::ImageLoader::shared()
        .load(url, platform::ImagePriority::High,
            [url](const platform::ImageLoadResult& result) {
                if (result.succeeded())
                    platform::ImageLoader::shared().store(
                        result.image, result.data, platform::ImageLoader::cacheKey(url));
            })
        .detach();
}

void Building::preloadActiveSalesAndPastListingsMainImages()
{
    for (const auto* list : { &activeListings, &pastListings }) {
        for (const std::shared_ptr<Property>& listing : *list) {
            if (listing)
                listing->preloadMainImage(platform::ImagePriority::Low);
        }
    }
}

QList<Property::InfoItem> Building::buildingRules()
{
    if (buildingRulesList)
        return *buildingRulesList;
    QList<Property::InfoItem> rows;
    if (!activeListings.isEmpty() && activeListings.first())
        rows = activeListings.first()->buildingRules();
    else if (activeListings.isEmpty() && !pastListings.isEmpty() && pastListings.first())
        rows = pastListings.first()->buildingRules();
    buildingRulesList = rows;
    return rows;
}

std::optional<QString> Building::getInfoString() const
{
    QString text = displayName.value_or(QString());
    if (neighborhoodId) {
        const std::shared_ptr<Region> region = Region::sharedInstance();
        const QStringList names = region ? region->neighborhoodNamesForIDs({ *neighborhoodId }) : QStringList();
        if (!names.isEmpty()) {
            if (!text.isEmpty())
                text += QStringLiteral(" | ");
            text += names.first();
        }
    }
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// ---------------------------------------------------------------------------------------------
// Archive

QString Building::codingClassName()
{
    return QStringLiteral("Veltmoor.Building");
}

QStringList Building::answerKeys()
{
    QStringList keys;
    for (const Field& field : fields())
        if (field.read)
            keys.append(*field.key);
    return keys;
}

QStringList Building::archivedKeys()
{
    QStringList keys;
    for (const Field& field : fields())
        if (field.write)
            keys.append(*field.key);
    return keys;
}

QStringList Building::olderArchivedKeys()
{
    QStringList keys;
    for (const Field& field : fields())
        if (field.kept != Kept::none && !field.write)
            keys.append(*field.key);
    return keys;
}

void Building::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    for (const Field& field : fields())
        if (field.write)
            field.write(*this, archiver, *field.key);
}

QJsonObject Building::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const Field& field : fields()) {
        const QString& key = *field.key;
        // Integer, flag and double entries of another stored kind add nothing.
        switch (field.kept) {
        case Kept::none:
            break;
        case Kept::text:
            if (coder.containsValueForKey(key)) {
                if (auto value = coder.decodeString(key))
                    dict.insert(key, *value);
            }
            break;
        case Kept::anyText:
            if (auto value = coder.decodeString(key))
                dict.insert(key, *value);
            break;
        case Kept::integer:
            if (const QVariant value = coder.decodeValue(key); value.typeId() == QMetaType::LongLong)
                dict.insert(key, value.toLongLong());
            break;
        case Kept::integerOrZero:
            if (const QVariant value = coder.decodeValue(key); !value.isValid())
                dict.insert(key, 0);
            else if (value.typeId() == QMetaType::LongLong)
                dict.insert(key, value.toLongLong());
            break;
        case Kept::flag:
            if (const QVariant value = coder.decodeValue(key); value.typeId() == QMetaType::Bool)
                dict.insert(key, value.toBool());
            break;
        case Kept::number:
            if (const QVariant value = coder.decodeValue(key);
                value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
                dict.insert(key, value.toDouble());
            break;
        case Kept::location:
            if (auto pair = coder.decodeNumberList(key)) {
                QJsonArray array;
                for (double value : *pair)
                    array.append(value);
                dict.insert(key, array);
            }
            break;
        case Kept::urls:
            if (auto urls = coder.decodeUrlList(key)) {
                QJsonArray array;
                for (const QUrl& url : *urls)
                    array.append(url.toString(QUrl::FullyEncoded));
                dict.insert(key, array);
            }
            break;
        }
    }
    return dict;
}

std::shared_ptr<Building> Building::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<Building>(decodeToDict(coder));
}
