/*
 * Holds what the app knows about one listing: it reads service answers, search hits and partial
 * edits, derives display texts, sorts, searches, and keeps the record in an archive. The table in
 * fields() drives most of this, with one row per key saying how it is read, answered and archived.
 * read() clears the cached texts, walks the rows in order, then works out the calculator figures;
 * some rows depend on what an earlier row set. Search hits take their own path through
 * readSearchHit(). Several long lists are held as JSON and turned into records when first asked
 * for.
 */
#include "Veltmoor/Models/Property.h"

#include "platform/core/Clock.h"

#include "Veltmoor/Calculator/CalculatorFunctions.h"

#include "Veltmoor/Constants/ConstantsPath.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/NumberFormatterExtension.h"
#include "Veltmoor/Extension/PercentFormatter.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Extension/StringHelpers.h"
#include "Veltmoor/Extension/Styling.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/App/DebugManager.h"
#include "platform/core/FileLocations.h"
#include "Veltmoor/Models/ServiceTimestamp.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "VeltmoorUtils/Pluralize.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QThreadPool>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using platform::Decimal;
namespace json = platform::json;
namespace numbers = platform::numbers;

// Each use defines one static key of Property. For most archived fields the same constant is also
// the archive's key, so changing a text here changes what is read from answers and what is found
// in archives already written.
#define KEY(name, text) const QString Property::name = QStringLiteral(text);
KEY(kBuildingRooftopKey, "must_have_rooftop")
KEY(kBuildingPoolKey, "must_have_pool")
KEY(kGarageCodeKey, "must_have_garage")
KEY(kBuildingLaundryKey, "must_have_building_laundry")
KEY(kBuildingGymKey, "must_have_gym")
KEY(kBuildingGarageKey, "building_garage")
KEY(kBuildingPetsKey, "must_allow_pets")
KEY(kBuildingPrewarKey, "must_be_prewar")
KEY(kBuildingElevatorKey, "must_have_elevator")
KEY(kBuildingDoormanKey, "must_have_doorman")
KEY(kGardenKey, "garden")
KEY(kStorageKey, "building_storage")
KEY(kBicycleStorageKey, "building_bike_storage")
KEY(kListDateKey, "list_date")
KEY(kSaleDateKey, "sale_date")
KEY(kUnitLaundryKey, "must_have_unit_laundry")
KEY(kFireplaceKey, "must_have_fireplace")
KEY(kOutdoorSpaceKey, "must_have_outdoor_space")
KEY(kSqFtKey, "sqft")
KEY(kTaxBenefitKey, "must_have_tax_benefit")
KEY(kListingPriceKey, "listing_price")
KEY(kPriceKey, "price")
KEY(kListingPricePerSqFtKey, "listing_price_per_sqft")
KEY(kNumBathsKey, "num_baths")
KEY(kNumBathroomsKey, "num_bathrooms")
KEY(kBathsKey, "baths")
KEY(kNumBedsKey, "num_bedrooms")
KEY(kBedsKey, "beds")
KEY(kNumRoomsKey, "num_rooms")
KEY(kPropertyTypeCodeKey, "property_type_code")
KEY(kPropertyTypeKey, "property_type")
KEY(kNeighborhoodCodeKey, "nh")
KEY(kImageListWithoutFloorplansKey, "image_list_without_floorplans")
KEY(kMainImgKey, "main_img")
KEY(kImageListKey, "image_list_original")
KEY(kLinkKey, "link")
KEY(kAddressWithUnitKey, "address_with_unit")
KEY(kAddressWithUnitHashedKey, "address_with_unit_hashed")
KEY(kLocationKey, "location")
KEY(kMarketingDescription, "marketing_description")
KEY(kYearBuiltKey, "year_built")
KEY(kHOAKey, "hoa_fee")
KEY(kBuildingIDKey, "building_id")
KEY(kConversationsKey, "recommendations")
KEY(kTaxDeductibleKey, "pct_tax_deductable")
KEY(kRealEstateTaxKey, "real_estate_tax")
KEY(kTaxBenefitDescKey, "tax_benefit_desc")
KEY(kAgentFirstNameKey, "agent_first_name")
KEY(kAgentLastNameKey, "agent_last_name")
KEY(kAgentEmailKey, "agent_email")
KEY(kAgentPhoneKey, "agent_phone")
KEY(kBrokerageName, "brokerage_name")
KEY(kBrokerageUrl, "brokerage_url")
KEY(kStatusCodeKey, "status_code")
KEY(kDateAddedToCompareList, "date_added_to_compare_list")
KEY(kToCompareKey, "to_compare")
KEY(kAgentPictureKey, "agent_image")
KEY(kMonthlyPayment, "monthly_payment")
KEY(kAgentsKey, "agents")
KEY(kNewDevelopmentKey, "new_development")
KEY(kSimilarListingsKey, "similar_listings")
KEY(kOtherListingsInBuildingKey, "other_listings_in_building")
KEY(kSaleOrRentalKey, "sale_or_rental")
KEY(kSlugKey, "slug")
KEY(kCoexclusiveKey, "coexclusive")
KEY(kRecordedClosingURLKey, "recorded_closing_url")
KEY(kFloorNumberKey, "floor_number")
KEY(kLoftKey, "loft")
KEY(kPenthouseKey, "penthouse")
KEY(kCentralACKey, "central_ac")
KEY(kDishwasherKey, "dishwasher")
KEY(kFullFloorKey, "full_floor")
KEY(kMultiLevelKey, "multilevel")
KEY(kPlayroomKey, "playroom")
KEY(kMediaRoomKey, "media_room")
KEY(kPackageRoomKey, "package_room")
KEY(kColdStorageKey, "cold_storage")
KEY(kNearbyStationsKey, "nearby_stations")
KEY(kTagsKey, "tags")
KEY(kOpenHouseDates, "open_house_dates")
KEY(kNextOpenHouseKey, "next_open_house")
KEY(kHistoryKey, "history")
KEY(kPricePercentChangeKey, "price_percent_change")
KEY(kMaxFinancingPercentKey, "max_financing_pct")
KEY(kFlipTaxPercentKey, "flip_tax_pct")
KEY(kFlipTaxAmountKey, "flip_tax_amount")
KEY(kFlipTaxDescriptionKey, "flip_tax_description")
KEY(kNumberOfSharesKey, "number_of_shares")
KEY(kParentsForKidsKey, "parents_for_kids")
KEY(kSublettingAllowedKey, "subletting_allowed")
KEY(kRentingAllowedKey, "renting_allowed")
KEY(kBoardApprovalKey, "board_approval")
KEY(kLiveInSuperKey, "live_in_super")
KEY(kSponsoredKey, "sponsored")
KEY(kConciergeKey, "concierge")
KEY(kBuyerCommissionPercentKey, "commission_amount")
KEY(kCommissionRemarksKey, "commission_remarks")
KEY(kCommissionTotalKey, "commission_total")
KEY(kCommissionTypeKey, "commission_type")
KEY(kNorthernExposureKey, "north_exposure")
KEY(kSouthernExposureKey, "south_exposure")
KEY(kEasternExposureKey, "east_exposure")
KEY(kWesternExposureKey, "west_exposure")
KEY(kCentralParkViewKey, "central_park_view")
KEY(kParkViewKey, "park_view")
KEY(kSkylineViewKey, "skyline_view")
KEY(kWaterViewKey, "water_view")
KEY(kGalleyKitchenKey, "galley_kitchen")
KEY(kEatInKitchenKey, "eat_in_kitchen")
KEY(kPartiesKey, "parties")
KEY(kESImageListLargeKey, "image_list_large")
KEY(kESNeighborhoodNameKey, "canonical_neighborhood_name")
KEY(kESBrokerageIDKey, "brokerage_id")
KEY(kESLongitudeKey, "longitude")
KEY(kESLatitudeKey, "latitude")
KEY(kESOpenHousesKey, "open_houses")
#undef KEY

namespace {

// These two keys serve only as the fallback for the address, when an answer has no
// "address_with_unit_hashed".
const QString kAddressKey = QStringLiteral("address");
const QString kUnitNumberKey = QStringLiteral("unit_number");

// Whether a flag reads as true: true, or the number 1.
bool isTrue(const QJsonValue& value)
{
    // The comparison is between an optional and true, so an unreadable value and a plain false
    // both give false.
    return json::boolean(value) == true;
}

// A Boolean (true, false, 1 or 0), else whether the text is exactly "Yes".
std::optional<bool> flagOrYes(const QJsonValue& value)
{
    // The test is for presence, so a readable false is returned as false and does not fall through
    // to the text.
    if (auto flag = json::boolean(value))
        return flag;
    // The match is exact: "Yes" is true, while "No", "yes" and an empty text are all false. Only a
    // value that is neither a flag nor a text gives nothing.
    if (value.isString())
        return value.toString() == QLatin1String("Yes");
    return std::nullopt;
}

// A Boolean (true, false, 1 or 0), else the truth value of a text: after blanks, a sign and
// leading zeros it starts with Y, y, T, t or a digit 1 to 9.
std::optional<bool> flagOrTruth(const QJsonValue& value)
{
    if (auto flag = json::boolean(value))
        return flag;
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // The index walks past blanks, one sign and the zeros, and the character it stops at decides.
    // "007" stops at 7 and is true, "-1" stops at 1 and is true, "No" stops at N and is false.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    // Nothing is left after the skipping: an empty or blank text, "0" and "+00" all end here as
    // false.
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// A number, or a text without "$" and "," that reads as one.
std::optional<double> looseNumber(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        QString text = value.toString();
        // "$1,250" becomes "1250" and reads as 1250. Other wording such as "n/a" stays unreadable
        // and gives nothing.
        text.remove(u'$').remove(u',');
        bool ok = false;
        const double number = text.toDouble(&ok);
        // Qt also accepts texts such as "inf" and "nan" as numbers; without the finite check they
        // would become amounts.
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

// Reads texts alone: a JSON number gives nothing here, unlike in looseNumber(). Commas are not
// removed, so "1,200" gives nothing either.
std::optional<double> numericText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// A count below zero (a damaged answer or archive) counts nothing: the field is left unknown.
void dropNegativeCounts(std::initializer_list<std::optional<qint64>*> counts)
{
    // An unknown count stays unknown and 0 stays 0, since no bedrooms is a real count. A count of
    // -1 becomes unknown.
    for (std::optional<qint64>* count : counts)
        if (*count && **count < 0)
            count->reset();
}

// A fraction such as "2.5", a comma, or a number beyond 64 bits makes the conversion fail. The
// callers decide whether that means 0 or unknown.
std::optional<qint64> integerText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Texts that form an address, in order.
QList<QUrl> urlList(const QStringList& texts)
{
    QList<QUrl> urls;
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        // Strict parsing turns down a malformed text instead of repairing it. A relative text such
        // as "photos/1.jpg" is valid but has no scheme, so it is dropped as well. The result can
        // therefore be shorter than the input.
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            urls.append(url);
    }
    return urls;
}

// A list of texts read as addresses when first asked for.
void readUrls(const QJsonValue& texts, QList<QUrl>& urls)
{
    // Has the form readWhenAsked() takes for its reader. An element that is no text becomes an
    // empty string here, which urlList() skips.
    QStringList list;
    for (const QJsonValue& text : texts.toArray())
        list.append(text.toString());
    urls = urlList(list);
}

// A list whose every element is a text (an empty list too).
// A list whose every element is an object (an empty list too).
bool isListOfObjects(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray list = value.toArray();
    // One element of another kind turns the whole list down, and the callers then keep what they
    // held. An empty list passes, so it can replace a filled one.
    return std::all_of(list.begin(), list.end(), [](const QJsonValue& element) { return element.isObject(); });
}

// Checks the kind of the elements only. Whether a text forms an address is left to urlList(),
// which runs later.
bool isListOfStrings(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray list = value.toArray();
    return std::all_of(list.begin(), list.end(), [](const QJsonValue& element) { return element.isString(); });
}

// The first of the texts that forms an address: what urlList() would answer first.
std::optional<QUrl> firstUrl(const QJsonValue& texts)
{
    for (const QJsonValue& text : texts.toArray()) {
        // Texts go through urlList() one at a time, so the rules for an address stay in one place
        // and the texts after the first usable one are not parsed.
        const QList<QUrl> urls = urlList({ text.toString() });
        if (!urls.isEmpty())
            return urls.first();
    }
    return std::nullopt;
}

std::optional<QUrl> urlFrom(const QString& text)
{
    const QList<QUrl> urls = urlList({ text });
    return urls.isEmpty() ? std::nullopt : std::optional<QUrl>(urls.first());
}

Decimal decimalOf(double value)
{
    // Below 9.0e15 a double holds every whole number exactly, so such a value goes through the
    // integer constructor unchanged: 1250000.0 becomes 1250000. Fractions such as 1250.5 and
    // larger values take the conversion from double.
    if (const auto whole = numbers::exactInteger(value); whole && std::abs(value) < 9.0e15)
        return Decimal(*whole);
    return Decimal::fromDouble(value);
}

} // namespace

// These texts serve both ways: members() answers a set with them, and exposureFromRawValue()
// recognises a value by them.
QString Property::rawValue(ExposureType value)
{
    switch (value) {
    case ExposureType::Northern: return QStringLiteral("North");
    case ExposureType::Southern: return QStringLiteral("South");
    case ExposureType::Eastern: return QStringLiteral("East");
    case ExposureType::Western: return QStringLiteral("West");
    }
    // Reached only for a value outside the enumerators; the switch covers each of them.
    return {};
}

QString Property::rawValue(ViewType value)
{
    switch (value) {
    case ViewType::CentralPark: return QStringLiteral("Central Park");
    case ViewType::Park: return QStringLiteral("Park");
    case ViewType::Skyline: return QStringLiteral("Skyline");
    case ViewType::Water: return QStringLiteral("Water");
    }
    return {};
}

QString Property::rawValue(KitchenType value)
{
    // Everything that is not Galley reads as "Eat-In", so a third kind of kitchen needs a branch
    // of its own here.
    return value == KitchenType::Galley ? QStringLiteral("Galley") : QStringLiteral("Eat-In");
}

std::optional<Property::ExposureType> Property::exposureFromRawValue(const QString& text)
{
    // Finds the value by comparing the text with each value's own raw text, so the two directions
    // cannot drift apart. The match includes case. A new exposure must be added to this list too,
    // or its text gives nothing.
    for (auto value : { ExposureType::Northern, ExposureType::Southern, ExposureType::Eastern, ExposureType::Western })
        if (rawValue(value) == text)
            return value;
    return std::nullopt;
}

std::optional<Property::ViewType> Property::viewFromRawValue(const QString& text)
{
    // Whole texts are compared, so "Central Park" and "Park" do not get mixed up.
    for (auto value : { ViewType::CentralPark, ViewType::Park, ViewType::Skyline, ViewType::Water })
        if (rawValue(value) == text)
            return value;
    return std::nullopt;
}

std::optional<Property::KitchenType> Property::kitchenFromRawValue(const QString& text)
{
    for (auto value : { KitchenType::Galley, KitchenType::EatIn })
        if (rawValue(value) == text)
            return value;
    return std::nullopt;
}

const QStringList& Property::ESRequestFields()
{
    // The names are spelled out, not taken from the key constants, so a changed key text has to be
    // changed here as well. The list is built on the first call and shared by reference
    // afterwards.
    static const QStringList fields { QStringLiteral("num_bedrooms"), QStringLiteral("num_baths"),
        QStringLiteral("image_list_large"), QStringLiteral("canonical_neighborhood_name"),
        QStringLiteral("address_with_unit_hashed"), QStringLiteral("sqft"), QStringLiteral("property_type_code"),
        QStringLiteral("building_id"), QStringLiteral("id"), QStringLiteral("listing_price"),
        QStringLiteral("listing_price_per_sqft"), QStringLiteral("longitude"), QStringLiteral("latitude"),
        QStringLiteral("monthly_payment"), QStringLiteral("sale_or_rental"), QStringLiteral("status_code"),
        QStringLiteral("property_type"), QStringLiteral("address_with_unit"), QStringLiteral("list_date"),
        QStringLiteral("sale_date"), QStringLiteral("brokerage_id"), QStringLiteral("coexclusive"),
        QStringLiteral("real_estate_tax"), QStringLiteral("hoa_fee"), QStringLiteral("recorded_closing_url"),
        QStringLiteral("sponsored") };
    return fields;
}

// --- The record's keys ---

// How a field is kept in the archive, and so how the decoded dictionary takes it back for the reader.
enum class Property::Kept {
    none, // not archived
    flag, // always written; false when missing
    optionalFlag, // written when known
    // Read back only from a stored whole number; a value of another type leaves the key out of the
    // dictionary.
    integer,
    number, // a double, read back from an integer too
    amount, // exact decimal text (older archives: a number)
    text,
    // Written as a list of addresses and put into the dictionary as an array of their texts, which
    // the list readers expect.
    urls,
    url,
    location, // [latitude, longitude]
    // Goes into the dictionary as a service timestamp, the form the date reader parses.
    date,
    records, // the discussions: records of their own, restored by fromCoder()
};

// The readers and values the rows of fields() name: each reads its field from the answer's value under the
// row's key, per the record's conventions (a value of another kind leaves the field as it was).
struct Property::FieldReaders {
    using Reader = void (*)(Property&, const QString&, const QJsonObject&, Mode);

    // The member is a template argument, so each use is an ordinary function whose address fits
    // Reader. A key that gives no text leaves the member alone, which is what lets a partial
    // change touch just the fields it names.
    template<auto member> static void text(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        if (auto value = json::string(d, key))
            p.*member = value;
    }
    template<auto member> static void integer(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        if (auto value = json::integer(d, key))
            p.*member = value;
    }
    template<auto member> static void number(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        if (auto value = json::number(d, key))
            p.*member = value;
    }
    // For members with three states: the field stays unknown until an answer gives a flag, and a
    // false is stored as a known false.
    template<auto member> static void optionalFlag(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        if (auto value = json::boolean(d, key))
            p.*member = value;
    }
    // A Boolean, else the text "Yes" (or, `truth`, a text whose truth value is true: flagOrTruth()).
    template<auto member, bool truth = false>
    static void flag(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        // The member here is a plain bool without an unknown state, so an unreadable or missing
        // value keeps the earlier flag, even in a full answer.
        if (auto value = truth ? flagOrTruth(d.value(key)) : flagOrYes(d.value(key)))
            p.*member = *value;
    }
    // Set when the key reads as true; never cleared by an answer.
    template<auto member> static void trueOnly(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        if (isTrue(d.value(key)))
            p.*member = true;
    }
    // A flag that follows the answer: a missing key means false in a full answer.
    template<auto member> static void followed(Property& p, const QString& key, const QJsonObject& d, Mode mode)
    {
        // The outcomes without a readable flag differ by mode. A full answer sets false whether
        // the key is missing or odd. A partial change sets false only when it names the key, and
        // otherwise leaves the flag as it was.
        if (auto value = json::boolean(d, key))
            p.*member = *value;
        else if (mode != Mode::merge || d.contains(key))
            p.*member = false;
    }
    // An amount as a number, or a text without "$" and ",".
    template<auto member> static void looseAmount(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        // The text "$1,250.50" ends up as the amount 1250.5. A text that is no number keeps the
        // earlier amount.
        if (auto value = looseNumber(d.value(key)))
            p.*member = decimalOf(*value);
    }
    template<auto member> static void date(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        // The result is assigned without a further check, so a text under the key replaces the
        // earlier date with whatever fromText() makes of it. Only an answer without a text keeps
        // the old date.
        if (auto text = json::string(d, key))
            p.*member = ServiceTimestamp::fromText(*text);
    }
    // One member of a set, added when the key reads as true.
    template<auto member, auto value> static void setMember(Property& p, const QString& key, const QJsonObject& d, Mode)
    {
        // This only inserts. A key that is false or missing takes nothing out of the set.
        if (isTrue(d.value(key)))
            (p.*member).insert(value);
    }

    // A full answer's list replaces the one held (none: no list); a related listing reads none of its own.
    static void keepRelated(RelatedListings& list, const QString& key, const QJsonObject& d, Mode mode)
    {
        // The order of the two checks matters. A full answer first empties the list, so a missing
        // key leaves none. A related listing returns before looking at the key, which ends the
        // nesting after one level. A partial change without a list keeps what is held.
        if (mode == Mode::full)
            list = {};
        if (mode == Mode::related)
            return;
        if (const QJsonValue entries = d.value(key); isListOfObjects(entries)) {
            // related() appends to this list, so listings made from an earlier answer must go
            // before the new entries are stored, or old and new would be mixed.
            list.listings.clear();
            list.unread = entries.toArray();
        }
    }

    // Answers a field for value(): an unknown field gives an invalid QVariant, while a plain bool
    // has no unknown state and is answered directly. A Decimal is answered as a double, so code
    // that needs the exact amount must use the field itself.
    template<auto member> static QVariant known(const Property& p)
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(p.*member)>, std::optional<Decimal>>)
            return p.*member ? QVariant((p.*member)->toDouble()) : QVariant();
        else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(p.*member)>, bool>)
            return p.*member;
        else
            return p.*member ? QVariant::fromValue(*(p.*member)) : QVariant();
    }
    // The members of a set by their raw values, sorted: every key of the set answers the whole set.
    template<auto member> static QVariant members(const Property& p)
    {
        // With North and East held, "east_exposure" and "south_exposure" both answer East, North.
        // A key's answer therefore does not say whether that key's own member is present; the list
        // has to be searched.
        QStringList names;
        for (auto value : p.*member)
            names.append(rawValue(value));
        names.sort();
        return names;
    }
};

// One row of the record's table: how a key is read, answered, archived and restored. A null
// function means the step does not apply to the field. The rows marked buildingRules or
// brokerTerms must have a reader, because the two partial updates call it without asking first.
struct Property::Field
{
    // The answer's key: value() and valueKind() know the field by it, and the archive keeps it under it
    // (unless `archiveKey` says otherwise). A reader may look at other keys too (a fallback, a part of it).
    const QString* key;
    // What valueKind() reports to a caller; it plays no part in reading or archiving.
    ValueKind kind = ValueKind::other;
    // How the field is read from an answer; none when the record never reads it from one.
    FieldReaders::Reader read = nullptr;
    // What value(key) answers; none when the record answers nothing under the key.
    QVariant (*value)(const Property&) = nullptr;
    // A second key of the answers that value() and valueKind() answer the same for.
    const QString* alias = nullptr;
    // The steps that read only part of the record (updateBuildingRules, updateBrokerPrivateInformation).
    enum class Part { record, buildingRules, brokerTerms } part = Part::record;
    // The archive: how the field is kept, and written.
    Kept kept = Kept::none;
    // Needed on every row whose `kept` is not none: encode() calls it without checking for null.
    void (*write)(const Property&, platform::KeyedArchiver&, const QString&) = nullptr;
    // The archive's key when it is not the answer's (the price, which answers call "listing_price").
    const QString* archiveKey = nullptr;
    // Amounts: the exact value, put back after the dictionary (which holds a double) was read.
    void (*restore)(Property&, const Decimal&) = nullptr;

    // For the price row `key` is "listing_price" and this answers "price". Writing uses this key,
    // and decoding reads under it but inserts under `key`, so that the row's own reader finds the
    // value.
    const QString& archived() const { return archiveKey ? *archiveKey : *key; }
};

// Every key of the record, each once. read() walks the rows in this order; the archive writes the kept
// ones in it, decodeToDict() reads them back into the dictionary the reader takes, and fromCoder() puts the
// exact amounts back. A new field is one row.
const std::vector<Property::Field>& Property::fields()
{
    using platform::KeyedArchiver;
    using R = FieldReaders;
    using K = ValueKind;
    using P = Field::Part;
// The lambdas in these macros capture nothing, so they turn into the plain function pointers the
// row holds. A flag is written even when it is false.
#define VM_WRITE_FLAG(field) [](const Property& p, KeyedArchiver& a, const QString& k) { a.encodeBool(p.field, k); }
// `how` names the archiver method that suits the field's type. An unknown field writes nothing, so
// it is still unknown after a round trip.
#define VM_WRITE_KNOWN(field, how)                                                                               \
    [](const Property& p, KeyedArchiver& a, const QString& k) {                                                  \
        if (p.field)                                                                                             \
            a.how(*p.field, k);                                                                                  \
    }
// The decimal's own text is stored because a double could round it. VM_RESTORE is the other half:
// it puts that exact value back into the field.
#define VM_WRITE_AMOUNT(field)                                                                                   \
    [](const Property& p, KeyedArchiver& a, const QString& k) {                                                  \
        if (p.field)                                                                                             \
            a.encodeString(p.field->toString(), k);                                                              \
    }
#define VM_RESTORE(field) [](Property& p, const Decimal& exact) { p.field = exact; }
// The value answered for such a key is the length of the list, not its elements.
#define VM_LIST_SIZE(list) [](const Property& p) { return QVariant::fromValue(p.list.size()); }
    // Built once, on the first call, and constant from then on, so the addresses of its rows stay
    // valid; fieldOf() keeps pointers to them. The initialisers of a row must follow the order in
    // which Field declares its members.
    static const std::vector<Field> table = {
        { .key = &kBuildingRooftopKey, .kind = K::flag, .read = R::flag<&Property::buildingRooftop>,
            .value = R::known<&Property::buildingRooftop>, .kept = Kept::flag,
            .write = VM_WRITE_FLAG(buildingRooftop) },
        { .key = &kBuildingPoolKey, .kind = K::flag, .read = R::flag<&Property::buildingPool>,
            .value = R::known<&Property::buildingPool>, .kept = Kept::flag, .write = VM_WRITE_FLAG(buildingPool) },
        // "building_garage" as a Boolean, else "must_have_garage" by its truth value.
        { .key = &kBuildingGarageKey, .kind = K::flag,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode mode) {
                    // A flag under the first key settles the matter, also when it is false. The
                    // archive always gives one back, so a restored record does not reach the
                    // fallback key.
                    if (auto garage = json::boolean(d, key))
                        p.buildingGarage = *garage;
                    else
                        R::flag<&Property::buildingGarage, true>(p, kGarageCodeKey, d, mode);
                },
            .value = R::known<&Property::buildingGarage>, .alias = &kGarageCodeKey, .kept = Kept::flag,
            .write = VM_WRITE_FLAG(buildingGarage) },
        { .key = &kBuildingLaundryKey, .kind = K::flag, .read = R::flag<&Property::buildingLaundry>,
            .value = R::known<&Property::buildingLaundry>, .kept = Kept::flag,
            .write = VM_WRITE_FLAG(buildingLaundry) },
        { .key = &kBuildingGymKey, .kind = K::flag, .read = R::flag<&Property::buildingGym>,
            .value = R::known<&Property::buildingGym>, .kept = Kept::flag, .write = VM_WRITE_FLAG(buildingGym) },
        { .key = &kBuildingPetsKey, .kind = K::flag,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The field has three states. Without a usable value it stays as it was, and
                    // while it is unknown buildingRules() shows no line about pets.
                    if (auto pets = flagOrYes(d.value(key)))
                        p.buildingPets = pets;
                },
            .value = R::known<&Property::buildingPets>, .kept = Kept::optionalFlag,
            .write = VM_WRITE_KNOWN(buildingPets, encodeBool) },
        { .key = &kBuildingPrewarKey, .kind = K::flag, .read = R::flag<&Property::buildingPrewar>,
            .value = R::known<&Property::buildingPrewar>, .kept = Kept::flag,
            .write = VM_WRITE_FLAG(buildingPrewar) },
        { .key = &kBuildingElevatorKey, .kind = K::flag, .read = R::flag<&Property::buildingElevator, true>,
            .value = R::known<&Property::buildingElevator>, .kept = Kept::flag,
            .write = VM_WRITE_FLAG(buildingElevator) },
        { .key = &kBuildingDoormanKey, .kind = K::flag, .read = R::flag<&Property::buildingDoorman, true>,
            .value = R::known<&Property::buildingDoorman>, .kept = Kept::flag,
            .write = VM_WRITE_FLAG(buildingDoorman) },
        { .key = &kUnitLaundryKey, .kind = K::flag, .read = R::flag<&Property::unitLaundry>,
            .value = R::known<&Property::unitLaundry>, .kept = Kept::flag, .write = VM_WRITE_FLAG(unitLaundry) },
        { .key = &kFireplaceKey, .kind = K::flag, .read = R::flag<&Property::fireplace>,
            .value = R::known<&Property::fireplace>, .kept = Kept::flag, .write = VM_WRITE_FLAG(fireplace) },
        { .key = &kOutdoorSpaceKey, .kind = K::flag, .read = R::flag<&Property::outdoorSpace>,
            .value = R::known<&Property::outdoorSpace>, .kept = Kept::flag, .write = VM_WRITE_FLAG(outdoorSpace) },
        { .key = &kNewDevelopmentKey, .kind = K::flag, .read = R::flag<&Property::newDevelopment>,
            .value = R::known<&Property::newDevelopment>, .kept = Kept::flag,
            .write = VM_WRITE_FLAG(newDevelopment) },
        // A whole number, or a text of one with thousands' commas.
        { .key = &kSqFtKey, .kind = K::integer,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The text "1,250" gives 1250. A text that is no whole number, such as "n/a"
                    // or "1250.5", does not keep the earlier size but makes it unknown, because
                    // the failed conversion is assigned as it is.
                    if (auto value = json::integer(d, key))
                        p.sqft = value;
                    else if (auto text = json::string(d, key))
                        p.sqft = integerText(QString(*text).remove(u','));
                },
            .value = R::known<&Property::sqft>, .kept = Kept::integer, .write = VM_WRITE_KNOWN(sqft, encodeInteger) },
        // A Boolean, or a text: "Yes" is true, "None" says nothing, any other false.
        { .key = &kTaxBenefitKey, .kind = K::flag,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // "Yes" gives true and "No" gives false. "None" fails the second condition, so
                    // the earlier value stays, known or unknown.
                    if (auto flag = json::boolean(d, key))
                        p.taxBenefit = flag;
                    else if (auto text = json::string(d, key); text && *text != QLatin1String("None"))
                        p.taxBenefit = *text == QLatin1String("Yes");
                },
            .value = R::known<&Property::taxBenefit>, .kept = Kept::optionalFlag,
            .write = VM_WRITE_KNOWN(taxBenefit, encodeBool) },
        { .key = &kListingPricePerSqFtKey, .kind = K::amount, .read = R::looseAmount<&Property::listingPricePerSqFt>,
            .value = R::known<&Property::listingPricePerSqFt>, .kept = Kept::amount,
            .write = VM_WRITE_AMOUNT(listingPricePerSqFt), .restore = VM_RESTORE(listingPricePerSqFt) },
        // Kept by the compare list; fromCoder() puts it back.
        { .key = &kToCompareKey, .kept = Kept::flag, .write = VM_WRITE_FLAG(toCompare) },
        // "num_baths", else "num_bathrooms"; "baths" only when neither holds a number or text. A count text
        // that is no number counts no rooms there; under "baths" it says nothing.
        { .key = &kNumBathsKey, .kind = K::number,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // Trace: "num_baths" of "2.5" gives 2.5, and a text that is no number gives 0.
                    // "num_bathrooms" is tried only when "num_baths" is missing altogether. The
                    // last branch assigns its conversion directly, so an unreadable "baths" leaves
                    // the count unknown.
                    QJsonValue value = d.value(key);
                    if (value.isUndefined())
                        value = d.value(kNumBathroomsKey);
                    if (value.isDouble())
                        p.baths = value.toDouble();
                    else if (value.isString())
                        p.baths = numericText(value).value_or(0.0);
                    else if (d.value(kBathsKey).isString())
                        p.baths = numericText(d.value(kBathsKey));
                },
            .value = R::known<&Property::baths>, .alias = &kBathsKey, .kept = Kept::number,
            .write = VM_WRITE_KNOWN(baths, encodeDouble) },
        // A whole number or its text (a text that is none counts no rooms); "beds" only when neither.
        { .key = &kNumBedsKey, .kind = K::integer,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // Texts come first: "2" gives 2, and "Studio" gives 0, the count that stands
                    // for a studio in getBedsString(). Under "beds" an unreadable text gives
                    // unknown, not 0.
                    const QJsonValue value = d.value(key);
                    if (value.isString())
                        p.beds = integerText(value).value_or(0);
                    else if (auto count = json::integer(value))
                        p.beds = count;
                    else if (d.value(kBedsKey).isString())
                        p.beds = integerText(d.value(kBedsKey));
                },
            .value = R::known<&Property::beds>, .alias = &kBedsKey, .kept = Kept::integer,
            .write = VM_WRITE_KNOWN(beds, encodeInteger) },
        // The status itself, not its code, is the value: a form shows no text for it, and a reader asks for
        // the status. A full answer without one is of an active listing.
        { .key = &kStatusCodeKey, .kind = K::integer,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode mode) {
                    // A code without a known status becomes unknown and does not keep the earlier
                    // status. A partial change that lacks the key leaves the status alone.
                    if (auto code = json::integer(d, key))
                        p.statusCode = ListingStatusCode::fromRawValue(int(*code)).value_or(ListingStatusCode::unknown);
                    else if (mode != Mode::merge)
                        p.statusCode = ListingStatusCode::active;
                },
            .value = [](const Property& p) { return QVariant::fromValue(p.statusCode); }, .kept = Kept::integer,
            .write =
                [](const Property& p, KeyedArchiver& a, const QString& k) {
                    a.encodeInteger(int(ListingStatusCode::Value(p.statusCode)), k);
                } },
        { .key = &kTaxDeductibleKey, .kind = K::integer, .read = R::integer<&Property::taxDeductible>,
            .value = R::known<&Property::taxDeductible>, .kept = Kept::integer,
            .write = VM_WRITE_KNOWN(taxDeductible, encodeInteger) },
        // A full answer without one pays nothing a month.
        { .key = &kMonthlyPayment, .kind = K::amount,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode mode) {
                    if (auto value = json::number(d, key))
                        p.monthlyPayment = decimalOf(*value);
                    // The 0 fills only an empty place: a payment held from an earlier read
                    // survives an answer without the key. fromCoder() takes this 0 away again for
                    // a record that was archived without a payment.
                    if (mode != Mode::merge && !p.monthlyPayment)
                        p.monthlyPayment = Decimal(0);
                },
            .value = R::known<&Property::monthlyPayment>, .kept = Kept::amount,
            .write = VM_WRITE_AMOUNT(monthlyPayment), .restore = VM_RESTORE(monthlyPayment) },
        // The price: "listing_price" as a number, else "price" as a currency text; the whole-dollar listing
        // price from "listing_price", else "price". The archive keeps the exact decimal text under "price".
        { .key = &kListingPriceKey, .kind = K::amount,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    const QJsonValue value = d.value(key);
                    if (auto number = json::number(value))
                        p.price = decimalOf(*number);
                    // "price" is looked at whenever "listing_price" is not a whole number,
                    // including when it is a fraction already taken above. A currency text found
                    // there then replaces that amount; one that cannot be converted changes
                    // nothing.
                    if (!json::integer(value)) {
                        if (auto text = json::string(d, kPriceKey)) {
                            if (auto amount = NumberFormatterExtension::convertUSCurrency(*text))
                                p.price = *amount;
                        }
                    }
                    // price may have a fraction while listingPrice is whole, so the two can
                    // differ. When neither key holds a whole number, the earlier listingPrice
                    // stays.
                    if (auto whole = json::integer(value))
                        p.listingPrice = whole;
                    else if (auto whole = json::integer(d, kPriceKey))
                        p.listingPrice = whole;
                },
            .value = [](const Property& p) { return QVariant(p.price.toDouble()); }, .alias = &kPriceKey,
            .kept = Kept::amount,
            .write = [](const Property& p, KeyedArchiver& a, const QString& k) { a.encodeString(p.price.toString(), k); },
            .archiveKey = &kPriceKey, .restore = VM_RESTORE(price) },
        { .key = &kPropertyTypeCodeKey, .kind = K::integer,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    if (auto code = json::integer(d, key)) {
                        p.propertyTypeCode = code;
                        p.propertyTypeValue = PropertyType::fromRawValue(int(*code));
                    }
                },
            .value = R::known<&Property::propertyTypeCode>, .kept = Kept::integer,
            .write = VM_WRITE_KNOWN(propertyTypeCode, encodeInteger) },
        // After the code, which decides the type when both are given.
        { .key = &kPropertyTypeKey, .kind = K::text,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The word is stored either way, but it decides the type only while none is
                    // held. A type that came from the code, or from an earlier read, is not
                    // replaced by it.
                    if (auto word = json::string(d, key)) {
                        p.propertyType = word;
                        if (!p.propertyTypeValue)
                            p.propertyTypeValue = PropertyType::fromPropertyType(*word);
                    }
                },
            .value = R::known<&Property::propertyType>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(propertyType, encodeString) },
        { .key = &kNeighborhoodCodeKey, .kind = K::text, .read = R::text<&Property::neighborhood>,
            .value = R::known<&Property::neighborhood>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(neighborhood, encodeString) },
        // The photos, with the main photo, which rows show: readPhotos().
        { .key = &kImageListKey, .read = [](Property& p, const QString&, const QJsonObject& d, Mode) { p.readPhotos(d); },
            .kept = Kept::urls,
            .write = [](const Property& p, KeyedArchiver& a, const QString& k) { a.encodeList(p.imageList, k); } },
        { .key = &kImageListWithoutFloorplansKey,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The texts are checked at once but made into addresses later. A list with an
                    // element of another kind leaves the addresses held before.
                    if (const QJsonValue texts = d.value(key); isListOfStrings(texts))
                        p.imageListWithoutFloorplans.readWhenAsked(texts, readUrls);
                },
            .value = [](const Property& p) { return QVariant::fromValue(p.imageListWithoutFloorplans.get()); },
            .kept = Kept::urls,
            .write =
                [](const Property& p, KeyedArchiver& a, const QString& k) {
                    a.encodeList(p.imageListWithoutFloorplans, k);
                } },
        { .key = &kMainImgKey, .value = R::known<&Property::mainImgURL>, .kept = Kept::url,
            .write = VM_WRITE_KNOWN(mainImgURL, encodeUrl) },
        { .key = &kESImageListLargeKey, .value = [](const Property& p) { return QVariant::fromValue(p.imageList.get()); } },
        { .key = &kLinkKey, .kind = K::text, .read = R::text<&Property::link>, .value = R::known<&Property::link>,
            .kept = Kept::text, .write = VM_WRITE_KNOWN(link, encodeString) },
        // The address with the unit is the service's display text and never stands in for the address.
        { .key = &kAddressWithUnitKey, .kind = K::text, .read = R::text<&Property::addressWithUnit>,
            .value = R::known<&Property::addressWithUnit>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(addressWithUnit, encodeString) },
        // The address is only what the hashed key says, else the street with its unit.
        { .key = &kAddressWithUnitHashedKey, .kind = K::text,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // Without the hashed text, a street STREET and a unit 4B give "STREET 4B", and
                    // the street alone stands when there is no unit. A unit without a street
                    // changes nothing.
                    if (auto hashed = json::string(d, key)) {
                        p.address = hashed;
                    } else if (auto street = json::string(d, kAddressKey)) {
                        const auto unit = json::string(d, kUnitNumberKey);
                        p.address = unit ? *street + u' ' + *unit : *street;
                    }
                },
            .value = R::known<&Property::address>, .kept = Kept::text, .write = VM_WRITE_KNOWN(address, encodeString) },
        // [latitude, longitude], or {"lat", "lon"}; else "latitude" and "longitude" as texts.
        { .key = &kLocationKey,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The place is collected apart from the record, so that a half-readable answer
                    // cannot spoil a location already held.
                    std::optional<Location> place;
                    const QJsonValue value = d.value(key);
                    if (auto pair = json::array(value); pair && pair->size() == 2) {
                        // Both members must be numbers. A pair with one unreadable half gives no
                        // place here and falls through to the two text keys below.
                        auto la = json::number(pair->at(0)), lo = json::number(pair->at(1));
                        if (la && lo)
                            place = Location { *la, *lo };
                    } else if (auto object = json::object(value)) {
                        auto la = json::number(*object, u"lat"), lo = json::number(*object, u"lon");
                        if (la && lo)
                            place = Location { *la, *lo };
                    }
                    if (!place) {
                        // numericText() takes texts alone, so numbers under these two keys are not
                        // used. One coordinate without the other gives no place.
                        auto la = numericText(d.value(kESLatitudeKey)), lo = numericText(d.value(kESLongitudeKey));
                        if (la && lo)
                            place = Location { *la, *lo };
                    }
                    if (place)
                        p.location = place;
                },
            .value =
                [](const Property& p) {
                    return p.location ? QVariant(QVariantList { p.location->lat, p.location->lng }) : QVariant();
                },
            .kept = Kept::location,
            .write =
                [](const Property& p, KeyedArchiver& a, const QString& k) {
                    // Latitude first, then longitude: the reader above takes a pair in this order,
                    // so changing it on one side would swap the coordinates of restored listings.
                    if (p.location)
                        a.encodeList(QList<double> { p.location->lat, p.location->lng }, k);
                } },
        // Without its line breaks.
        { .key = &kMarketingDescription, .kind = K::text,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The breaks are removed, not replaced by blanks: "A", a line break and "B"
                    // become "AB".
                    if (auto text = json::string(d, key))
                        p.marketingDescription = QString(*text).remove(u'\n').remove(u'\r');
                },
            .value = R::known<&Property::marketingDescription>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(marketingDescription, encodeString) },
        { .key = &kYearBuiltKey, .kind = K::integer, .read = R::integer<&Property::yearBuilt>,
            .value = R::known<&Property::yearBuilt>, .kept = Kept::integer,
            .write = VM_WRITE_KNOWN(yearBuilt, encodeInteger) },
        { .key = &kHOAKey, .kind = K::amount, .read = R::looseAmount<&Property::hoaFee>,
            .value = R::known<&Property::hoaFee>, .kept = Kept::amount, .write = VM_WRITE_AMOUNT(hoaFee),
            .restore = VM_RESTORE(hoaFee) },
        { .key = &kBuildingIDKey, .kind = K::integer, .read = R::integer<&Property::buildingId>,
            .value = R::known<&Property::buildingId>, .kept = Kept::integer,
            .write = VM_WRITE_KNOWN(buildingId, encodeInteger) },
        { .key = &kRealEstateTaxKey, .kind = K::integer, .read = R::integer<&Property::realEstateTax>,
            .value = R::known<&Property::realEstateTax>, .kept = Kept::integer,
            .write = VM_WRITE_KNOWN(realEstateTax, encodeInteger) },
        { .key = &kTaxBenefitDescKey, .kind = K::text, .read = R::text<&Property::taxDeductibleExp>,
            .value = R::known<&Property::taxDeductibleExp>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(taxDeductibleExp, encodeString) },
        { .key = &kConversationsKey,
            .read =
                [](Property& p, const QString&, const QJsonObject& d, Mode) {
                    // An answer without discussions keeps the ones held. Archived discussions do
                    // not come through this reader; fromCoder() decodes them as records.
                    if (auto list = conversationsFrom(d))
                        p.conversations = list;
                },
            .kept = Kept::records, .write = VM_WRITE_KNOWN(conversations, encodeList) },
        // The first name before the last: the agent's name is made when both are usable.
        { .key = &kAgentFirstNameKey, .kind = K::text,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // Goes through the setter because that also rebuilds agentName. When a refresh
                    // changes both names, the name is briefly the new first name with the old last
                    // one, until the next row sets the last name and rebuilds it.
                    if (auto value = json::string(d, key))
                        p.setAgentFirstName(value);
                },
            .value = R::known<&Property::m_agentFirstName>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(m_agentFirstName, encodeString) },
        { .key = &kAgentLastNameKey, .kind = K::text,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    if (auto value = json::string(d, key))
                        p.setAgentLastName(value);
                },
            .value = R::known<&Property::m_agentLastName>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(m_agentLastName, encodeString) },
        { .key = &kAgentEmailKey, .kind = K::text, .read = R::text<&Property::agentEmail>,
            .value = R::known<&Property::agentEmail>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(agentEmail, encodeString) },
        { .key = &kAgentPhoneKey, .kind = K::text, .read = R::text<&Property::agentPhone>,
            .value = R::known<&Property::agentPhone>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(agentPhone, encodeString) },
        { .key = &kBrokerageName, .kind = K::text,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The setter copies the name to agentCompany too, which a direct assignment to
                    // the member would miss.
                    if (auto value = json::string(d, key))
                        p.setBrokerageName(value);
                },
            .value = R::known<&Property::m_brokerageName>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(m_brokerageName, encodeString) },
        { .key = &kBrokerageUrl, .kind = K::text, .read = R::text<&Property::brokerageUrl>,
            .value = R::known<&Property::brokerageUrl>, .kept = Kept::text,
            .write = VM_WRITE_KNOWN(brokerageUrl, encodeString) },
        // Kept by the compare list; fromCoder() puts it back.
        { .key = &kDateAddedToCompareList, .kept = Kept::date, .write = VM_WRITE_KNOWN(dateAddedToCompareList, encodeDate) },
        // "R" is a rental; only a partial change says "S" to make it a sale again. Without it in the archive a
        // rental restored from the compare list would read as a sale.
        { .key = &kSaleOrRentalKey, .kind = K::flag,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode mode) {
                    // A missing key compares unequal to both letters, so the kind of listing stays
                    // as it was.
                    if (json::string(d, key) == QStringLiteral("R"))
                        p.isRental = true;
                    else if (mode == Mode::merge && json::string(d, key) == QStringLiteral("S"))
                        p.isRental = false;
                },
            .value = R::known<&Property::isRental>, .kept = Kept::text,
            .write =
                [](const Property& p, KeyedArchiver& a, const QString& k) {
                    // One of the two letters is written for every listing, as the field has no
                    // unknown state.
                    a.encodeString(p.isRental ? QStringLiteral("R") : QStringLiteral("S"), k);
                } },
        { .key = &kListDateKey, .kind = K::date, .read = R::date<&Property::listDate>,
            .value = R::known<&Property::listDate>, .kept = Kept::date, .write = VM_WRITE_KNOWN(listDate, encodeDate) },

        // The keys the archive does not keep.
        { .key = &kSaleDateKey, .kind = K::date, .read = R::date<&Property::saleDate>,
            .value = R::known<&Property::saleDate> },
        { .key = &kStorageKey, .kind = K::flag, .read = R::flag<&Property::buildingStorage>,
            .value = R::known<&Property::buildingStorage> },
        { .key = &kBicycleStorageKey, .kind = K::flag, .read = R::flag<&Property::buildingBikeStorage>,
            .value = R::known<&Property::buildingBikeStorage> },
        { .key = &kGardenKey, .kind = K::flag, .read = R::flag<&Property::garden, true>,
            .value = R::known<&Property::garden> },
        { .key = &kLoftKey, .kind = K::flag, .read = R::trueOnly<&Property::loft>, .value = R::known<&Property::loft> },
        { .key = &kPenthouseKey, .kind = K::flag, .read = R::trueOnly<&Property::penthouse>,
            .value = R::known<&Property::penthouse> },
        { .key = &kCentralACKey, .kind = K::flag, .read = R::trueOnly<&Property::centralAC>,
            .value = R::known<&Property::centralAC> },
        { .key = &kDishwasherKey, .kind = K::flag, .read = R::trueOnly<&Property::dishwasher>,
            .value = R::known<&Property::dishwasher> },
        { .key = &kFullFloorKey, .kind = K::flag, .read = R::trueOnly<&Property::fullFloor>,
            .value = R::known<&Property::fullFloor> },
        { .key = &kMultiLevelKey, .kind = K::flag, .read = R::trueOnly<&Property::multiLevel>,
            .value = R::known<&Property::multiLevel> },
        { .key = &kPlayroomKey, .kind = K::flag, .read = R::trueOnly<&Property::playroom>,
            .value = R::known<&Property::playroom> },
        { .key = &kMediaRoomKey, .kind = K::flag, .read = R::followed<&Property::mediaRoom>,
            .value = R::known<&Property::mediaRoom> },
        { .key = &kPackageRoomKey, .kind = K::flag, .read = R::followed<&Property::packageRoom>,
            .value = R::known<&Property::packageRoom> },
        { .key = &kColdStorageKey, .kind = K::flag, .read = R::followed<&Property::coldStorage>,
            .value = R::known<&Property::coldStorage> },
        { .key = &kConciergeKey, .kind = K::flag, .read = R::followed<&Property::concierge>,
            .value = R::known<&Property::concierge> },
        { .key = &kGalleyKitchenKey, .read = R::setMember<&Property::kitchenTypes, KitchenType::Galley>,
            .value = R::members<&Property::kitchenTypes> },
        { .key = &kEatInKitchenKey, .read = R::setMember<&Property::kitchenTypes, KitchenType::EatIn>,
            .value = R::members<&Property::kitchenTypes> },
        { .key = &kNorthernExposureKey, .read = R::setMember<&Property::exposures, ExposureType::Northern>,
            .value = R::members<&Property::exposures> },
        { .key = &kSouthernExposureKey, .read = R::setMember<&Property::exposures, ExposureType::Southern>,
            .value = R::members<&Property::exposures> },
        { .key = &kEasternExposureKey, .read = R::setMember<&Property::exposures, ExposureType::Eastern>,
            .value = R::members<&Property::exposures> },
        { .key = &kWesternExposureKey, .read = R::setMember<&Property::exposures, ExposureType::Western>,
            .value = R::members<&Property::exposures> },
        { .key = &kCentralParkViewKey, .read = R::setMember<&Property::views, ViewType::CentralPark>,
            .value = R::members<&Property::views> },
        { .key = &kParkViewKey, .read = R::setMember<&Property::views, ViewType::Park>, .value = R::members<&Property::views> },
        { .key = &kSkylineViewKey, .read = R::setMember<&Property::views, ViewType::Skyline>,
            .value = R::members<&Property::views> },
        { .key = &kWaterViewKey, .read = R::setMember<&Property::views, ViewType::Water>,
            .value = R::members<&Property::views> },
        { .key = &kNumRoomsKey, .kind = K::integer, .read = R::integer<&Property::rooms>,
            .value = R::known<&Property::rooms> },
        { .key = &kFloorNumberKey, .kind = K::integer, .read = R::integer<&Property::floorNumber>,
            .value = R::known<&Property::floorNumber> },
        { .key = &kESBrokerageIDKey, .read = R::integer<&Property::brokerageID> },
        { .key = &kCoexclusiveKey, .kind = K::flag, .read = R::optionalFlag<&Property::coexclusive>,
            .value = R::known<&Property::coexclusive> },
        { .key = &kRecordedClosingURLKey, .kind = K::text, .read = R::text<&Property::closingURL>,
            .value = R::known<&Property::closingURL> },
        { .key = &kSlugKey, .kind = K::text, .read = R::text<&Property::slug>, .value = R::known<&Property::slug> },
        { .key = &kAgentPictureKey, .kind = K::text, .read = R::text<&Property::agentPictureUrl>,
            .value = R::known<&Property::agentPictureUrl> },
        { .key = &kPricePercentChangeKey, .kind = K::number,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The field is a plain number without an unknown state;
                    // pricePercentChangeString() takes 0 to mean that there is nothing to show.
                    if (auto value = json::number(d, key))
                        p.pricePercentChange = *value;
                },
            .value = [](const Property& p) { return QVariant(p.pricePercentChange); } },
        // The open houses: "open_house_dates" (each a start and its end), else "open_houses"; the next one's
        // text from the list unless the answer or the record has one.
        { .key = &kOpenHouseDates,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // Each text is used as both start and end, so an open house read from this key
                    // has no length.
                    if (auto dates = json::arrayOfStrings(d, key)) {
                        QList<std::shared_ptr<OpenHouse>> list;
                        for (const QString& time : *dates)
                            list.append(std::make_shared<OpenHouse>(
                                QJsonObject { { OpenHouse::kStartTimeKey, time }, { OpenHouse::kEndTimeKey, time } }));
                        // setOpenHouses() also writes the next one's text if none is held. The row
                        // for "next_open_house" must stay after this one, so that the service's
                        // own text, when given, replaces the one made here.
                        p.setOpenHouses(list);
                    } else if (auto entries = json::arrayOfObjects(d, kESOpenHousesKey)) {
                        QList<std::shared_ptr<OpenHouse>> list;
                        for (const QJsonObject& entry : *entries)
                            list.append(std::make_shared<OpenHouse>(entry));
                        // These entries carry their own end times, read by OpenHouse itself, and
                        // replace the whole list held before.
                        p.setOpenHouses(list);
                    }
                },
            .value = VM_LIST_SIZE(openHouses) },
        { .key = &kNextOpenHouseKey, .kind = K::text, .read = R::text<&Property::nextOpenHouse>,
            .value = R::known<&Property::nextOpenHouse> },
        { .key = &kTagsKey,
            .read =
                [](Property& p, const QString&, const QJsonObject& d, Mode) {
                    if (auto tags = tagsFromJson(d))
                        p.m_tags = *tags;
                },
            .value = VM_LIST_SIZE(m_tags) },
        { .key = &kHistoryKey, .read = [](Property& p, const QString&, const QJsonObject& d, Mode) { p.updateListingHistory(d); },
            .value = VM_LIST_SIZE(listingHistory) },
        { .key = &kPartiesKey, .read = [](Property& p, const QString&, const QJsonObject& d, Mode) { p.updateParties(d); } },
        // A unit's recorded sales and rentals, under "unit"'s "unit_history".
        { .key = &History::kUnit,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    if (auto unit = json::object(d, key)) {
                        if (auto unitHistory = json::object(*unit, History::kUnitHistory)) {
                            // Stores the raw entries of one list and forgets the histories made
                            // from earlier ones; histories() does the reading later. Sales and
                            // rentals are replaced independently, so an answer with one of them
                            // leaves the other as it was.
                            const auto keep = [](UnitHistories& list, std::optional<QJsonArray> entries) {
                                if (!entries)
                                    return;
                                list.histories.clear();
                                list.unread = std::move(*entries);
                            };
                            keep(p.m_unitSales, json::array(*unitHistory, History::kUnitSales));
                            keep(p.m_unitRentals, json::array(*unitHistory, History::kUnitRentals));
                        }
                    }
                } },
        // Related listings are read one level deep: their own related lists are ignored.
        { .key = &kSimilarListingsKey,
            .read = [](Property& p, const QString& key, const QJsonObject& d, Mode mode) { R::keepRelated(p.m_similar, key, d, mode); },
            .value = [](const Property& p) { return QVariant::fromValue(p.similar().size()); } },
        { .key = &kOtherListingsInBuildingKey,
            .read = [](Property& p, const QString& key, const QJsonObject& d, Mode mode) { R::keepRelated(p.m_inBuilding, key, d, mode); },
            .value = [](const Property& p) { return QVariant::fromValue(p.inBuilding().size()); } },
        { .key = &kNearbyStationsKey,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    if (const QJsonValue entries = d.value(key); isListOfObjects(entries)) {
                        // stations() appends what it reads, so the stations of an earlier answer
                        // have to be removed before the new entries are kept.
                        p.m_stations.stations.clear();
                        p.m_stations.unread = entries.toArray();
                    }
                },
            .value = [](const Property& p) { return QVariant::fromValue(p.nearbyStations().size()); } },
        { .key = &kAgentsKey,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    if (const QJsonValue entries = d.value(key); isListOfObjects(entries)) {
                        p.agents.readWhenAsked(entries, [](const QJsonValue& source, QList<Agent>& list) {
                            // Emptied first, so the list ends up with the agents of this answer
                            // alone.
                            list.clear();
                            for (const QJsonValue& entry : source.toArray())
                                list.append(Agent(entry.toObject()));
                        });
                    }
                },
            .value = VM_LIST_SIZE(agents) },

        // The building's rules (updateBuildingRules).
        { .key = &kFlipTaxPercentKey, .kind = K::number, .read = R::number<&Property::flipTaxPercent>,
            .value = R::known<&Property::flipTaxPercent>, .part = P::buildingRules },
        { .key = &kFlipTaxAmountKey, .kind = K::number, .read = R::number<&Property::flipTaxDollarAmount>,
            .value = R::known<&Property::flipTaxDollarAmount>, .part = P::buildingRules },
        { .key = &kFlipTaxDescriptionKey, .kind = K::text, .read = R::text<&Property::flipTaxDescription>,
            .value = R::known<&Property::flipTaxDescription>, .part = P::buildingRules },
        { .key = &kNumberOfSharesKey, .kind = K::integer, .read = R::integer<&Property::buildingShareCount>,
            .value = R::known<&Property::buildingShareCount>, .part = P::buildingRules },
        { .key = &kParentsForKidsKey, .kind = K::flag, .read = R::optionalFlag<&Property::parentsCanBuyForKids>,
            .value = R::known<&Property::parentsCanBuyForKids>, .part = P::buildingRules },
        { .key = &kSublettingAllowedKey, .kind = K::flag, .read = R::optionalFlag<&Property::sublettingAllowed>,
            .value = R::known<&Property::sublettingAllowed>, .part = P::buildingRules },
        { .key = &kRentingAllowedKey, .kind = K::flag, .read = R::optionalFlag<&Property::rentingAllowed>,
            .value = R::known<&Property::rentingAllowed>, .part = P::buildingRules },
        { .key = &kBoardApprovalKey, .kind = K::flag, .read = R::optionalFlag<&Property::boardApprovalNeeded>,
            .value = R::known<&Property::boardApprovalNeeded>, .part = P::buildingRules },
        { .key = &kLiveInSuperKey, .kind = K::flag, .read = R::optionalFlag<&Property::hasLiveInSuper>,
            .value = R::known<&Property::hasLiveInSuper>, .part = P::buildingRules },
        { .key = &kSponsoredKey, .kind = K::flag, .read = R::optionalFlag<&Property::isSponsorSale>,
            .value = R::known<&Property::isSponsorSale>, .part = P::buildingRules },
        { .key = &kMaxFinancingPercentKey, .kind = K::number, .read = R::number<&Property::maxFinancingPercent>,
            .value = R::known<&Property::maxFinancingPercent>, .part = P::buildingRules },

        // The commission terms agents see (updateBrokerPrivateInformation).
        { .key = &kBuyerCommissionPercentKey, .kind = K::number, .read = R::number<&Property::buyerCommissionPercent>,
            .value = R::known<&Property::buyerCommissionPercent>, .part = P::brokerTerms },
        { .key = &kCommissionRemarksKey, .kind = K::text, .read = R::text<&Property::commissionRemarks>,
            .value = R::known<&Property::commissionRemarks>, .part = P::brokerTerms },
        { .key = &kCommissionTotalKey, .kind = K::number, .read = R::number<&Property::totalCommissionPercent>,
            .value = R::known<&Property::totalCommissionPercent>, .part = P::brokerTerms },
        { .key = &kCommissionTypeKey, .kind = K::text,
            .read =
                [](Property& p, const QString& key, const QJsonObject& d, Mode) {
                    // The setter rewrites some of the service's wordings, so value() under this
                    // key answers the text the app shows, not always the text received.
                    if (auto text = json::string(d, key))
                        p.setCommissionType(text);
                },
            .value = R::known<&Property::m_commissionType>, .part = P::brokerTerms },
    };
#undef VM_WRITE_FLAG
#undef VM_WRITE_KNOWN
#undef VM_WRITE_AMOUNT
#undef VM_RESTORE
#undef VM_LIST_SIZE
    return table;
}

// The row of `key` (its own or its alias); none for a key the record does not know.
const Property::Field* Property::fieldOf(const QString& key)
{
    // Built once from the finished table. A row with an alias is entered twice, so "price" leads
    // to the row of "listing_price" and "beds" to that of "num_bedrooms".
    static const QHash<QString, const Field*> byKey = [] {
        QHash<QString, const Field*> rows;
        for (const Field& field : fields()) {
            rows.insert(*field.key, &field);
            if (field.alias)
                rows.insert(*field.alias, &field);
        }
        return rows;
    }();
    return byKey.value(key);
}

QStringList Property::answerKeys()
{
    QStringList keys;
    // Rows without a reader are left out, and so are the keys a reader looks at on the side:
    // "num_bathrooms", "price" and "main_img" are not in the result.
    for (const Field& field : fields())
        if (field.read)
            keys.append(*field.key);
    return keys;
}

Property::ValueKind Property::valueKind(const QString& key)
{
    const Field* field = fieldOf(key);
    // A key the record does not know gets the same answer as a known one that has no particular
    // kind.
    return field ? field->kind : ValueKind::other;
}

QVariant Property::value(const QString& key) const
{
    const Field* field = fieldOf(key);
    // An invalid QVariant has several meanings: the key is unknown, its row answers no value, or
    // the field itself is unknown.
    return field && field->value ? field->value(*this) : QVariant();
}

Property::Property(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    // The identifier was already read by BaseModel. A full read also sets what an answer implies
    // by leaving keys out, such as the active status and a monthly payment of 0.
    read(rawData, Mode::full);
}

namespace {
// The identifier of a hit: the first of a list of whole numbers, else "id" as the base record reads it.
QJsonObject hitIdentity(const QJsonObject& fields)
{
    // BaseModel wants a plain identifier, so a hit with "id" of [42] is replaced by an object
    // holding just 42 under the base key. An empty list, or a first element that is no whole
    // number, passes the fields on unchanged.
    const auto ids = json::array(fields, u"id");
    if (ids && !ids->isEmpty()) {
        if (auto id = json::integer(ids->first()))
            return QJsonObject { { BaseModel::kObjectIdKey, *id } };
    }
    return fields;
}
} // namespace

// The identifier has to be unwrapped in the initialiser, because BaseModel reads it before the
// body runs.
Property::Property(const QJsonObject& rawData, bool forElasticsearch)
    : BaseModel(forElasticsearch ? hitIdentity(rawData) : rawData)
{
    if (forElasticsearch)
        readSearchHit(rawData);
    else
        read(rawData, Mode::full);
}

QJsonValue Property::firstValue(const QJsonObject& fields, QStringView key)
{
    // Every field of a hit is a list of values; the record takes each one's first.
    const QJsonValue values = fields.value(key);
    // Undefined is what a missing key gives, so callers treat a plain value, an empty list and an
    // absent field alike. With "sqft" of [850] the answer is 850; with a bare 850 it is Undefined.
    if (!values.isArray())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonArray list = values.toArray();
    return list.isEmpty() ? QJsonValue(QJsonValue::Undefined) : list.first();
}

// Fills a newly made record from a search hit. Scalars are taken through firstValue(), while the
// fields that are real lists, such as images, open houses and history, are read from the hit
// directly. The table's readers are not used, as they expect plain values.
void Property::readSearchHit(const QJsonObject& fields)
{
    auto text = [&](const QString& key) { return json::string(firstValue(fields, key)); };
    auto whole = [&](const QString& key) { return json::integer(firstValue(fields, key)); };
    auto number = [&](const QString& key) { return json::number(firstValue(fields, key)); };

    // Assigned without a check, like several fields below: a hit without the key leaves them
    // absent.
    closingURL = text(kRecordedClosingURLKey);
    brokerageID = whole(kESBrokerageIDKey);
    // Only a real Boolean counts in a hit; the number 1, which read() would take for true, leaves
    // the field unknown.
    if (const QJsonValue value = firstValue(fields, kCoexclusiveKey); value.isBool())
        coexclusive = value.toBool();
    if (auto list = json::arrayOfObjects(fields, kESOpenHousesKey)) {
        QList<std::shared_ptr<OpenHouse>> read;
        for (const QJsonObject& entry : *list)
            read.append(std::make_shared<OpenHouse>(entry));
        setOpenHouses(read);
    }
    // A hit without the key is taken for a sale.
    isRental = text(kSaleOrRentalKey) == QStringLiteral("R");
    addressWithUnit = text(kAddressWithUnitKey);
    beds = whole(kNumBedsKey);
    baths = number(kNumBathsKey);
    // The addresses are made at once here, and the main photo is the first text that forms one. An
    // empty list leaves both as they are.
    if (auto images = json::arrayOfStrings(fields, kESImageListLargeKey); images && !images->isEmpty()) {
        imageList = urlList(*images);
        if (!imageList.isEmpty())
            mainImgURL = imageList.first();
    }
    neighborhood = text(kESNeighborhoodNameKey);
    address = text(kAddressWithUnitHashedKey);
    sqft = whole(kSqFtKey);
    propertyTypeCode = whole(kPropertyTypeCodeKey);
    buildingId = whole(kBuildingIDKey);
    // Checked first because price has no absent state; without a number it keeps its initial
    // value.
    if (auto value = number(kListingPriceKey))
        price = decimalOf(*value);
    // A price with a fraction or beyond the 64-bit range is no whole listing price.
    if (auto value = whole(kListingPriceKey))
        listingPrice = value;
    if (auto value = number(kListingPricePerSqFtKey))
        listingPricePerSqFt = decimalOf(*value);
    const auto lat = text(kESLatitudeKey);
    const auto lng = text(kESLongitudeKey);
    // In a hit the coordinates come as texts, and the location is set only when both of them read
    // as numbers.
    if (lat && lng) {
        bool latOk = false, lngOk = false;
        const double la = lat->toDouble(&latOk), lo = lng->toDouble(&lngOk);
        if (latOk && lngOk)
            location = Location { la, lo };
    }
    if (auto value = number(kMonthlyPayment))
        monthlyPayment = decimalOf(*value);
    if (auto code = whole(kStatusCodeKey))
        statusCode = ListingStatusCode::fromRawValue(int(*code)).value_or(ListingStatusCode::unknown);
    // The type is worked out from the word here; the numeric code read above is kept as it is and
    // does not decide it.
    if (auto word = text(kPropertyTypeKey)) {
        propertyType = word;
        propertyTypeValue = PropertyType::fromPropertyType(*word);
    }
    if (auto date = text(kListDateKey))
        listDate = ServiceTimestamp::fromText(*date);
    if (auto date = text(kSaleDateKey))
        saleDate = ServiceTimestamp::fromText(*date);
    if (const QJsonValue value = firstValue(fields, kSponsoredKey); value.isBool())
        isSponsorSale = value.toBool();
    // A list gives a fee only when its first value is a whole number above 0, so [0] leaves the
    // fee unknown. A bare text such as "$850.50" is read as an amount and may have a fraction.
    if (auto fee = whole(kHOAKey); fee && *fee > 0 && fields.value(kHOAKey).isArray())
        hoaFee = Decimal(*fee);
    else if (fields.value(kHOAKey).isString()) {
        if (auto value = looseNumber(fields.value(kHOAKey)))
            hoaFee = decimalOf(*value);
    }
    // A tax of 0 or less is left unknown, so it is not reported as a known tax of 0.
    if (auto taxValue = whole(kRealEstateTaxKey); taxValue && *taxValue > 0)
        realEstateTax = taxValue;
    updateListingHistory(fields);
    // Has to come before the next step, which copies the bedroom count: a count of -1 would
    // otherwise live on in numBedrooms.
    dropNegativeCounts({ &beds, &sqft });
    if (beds)
        numBedrooms = double(*beds);
    numBaths = baths;
}

void Property::updateProperty(const QJsonObject& rawData)
{
    // A key that is missing here does not clear every field. The status turns active, related
    // lists are emptied and the amenities are read anew, but most texts, counts and amounts keep
    // their earlier values.
    read(rawData, Mode::full);
}

void Property::mergeProperty(const QJsonObject& changes)
{
    // An edit form hands back every element; an emptied text means the user left the value alone.
    QJsonObject present;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // Without this filter a blank text would count as an answer: an empty "num_bedrooms" would
        // be read as 0 bedrooms. Values that are not texts, such as false or 0, are passed on and
        // do take effect.
        if (it.value().isString() && it.value().toString().trimmed().isEmpty())
            continue;
        present.insert(it.key(), it.value());
    }
    // Merge mode leaves alone what the changes do not name, including status, related lists and
    // amenities.
    read(present, Mode::merge);
}

void Property::resetCaches()
{
    // Each cached value is reset to "not worked out yet", which is different from "worked out,
    // with no result". A new cached text must be added here, or it would outlive the data it was
    // made from. A number given through setDaysOnMarket() is dropped as well.
    m_daysOnMarket.reset();
    m_priceString.reset();
    m_neighborhoodString.reset();
    m_neighborhoodSearchableString.reset();
    m_coexclusiveString.reset();
    m_statusCodeString.reset();
    m_bedsAttributed.reset();
    m_bathsAttributed.reset();
    m_squareFootageAttributed.reset();
    m_infoAttributed.reset();
}

void Property::read(const QJsonObject& d, Mode mode)
{
    // The cached texts are made from the fields about to change, so they are dropped for every
    // read, partial ones included.
    resetCaches();

    // Amenities whose key reads as true; a partial change only touches the amenities it names.
    // The amenity keys, listed once: every listing of a page reads all of them.
    static const QStringList amenityKeys = Amenity::listingKeys();
    if (mode != Mode::merge) {
        // Outside a partial change the old amenities are replaced as a whole. The answer is kept
        // until the list is asked for; the key list is static, so the reader can use it at that
        // later time.
        amenities.readWhenAsked(d, [](const QJsonValue& listing, QList<std::shared_ptr<Amenity>>& list) {
            list = Amenity::parse(listing.toObject(), amenityKeys, true);
        });
    } else {
        for (const QString& key : amenityKeys) {
            if (!d.contains(key))
                continue;
            auto changed = std::make_shared<Amenity>(key, d.value(key));
            // Amenities are matched by type, not by the key they came under.
            const auto sameType = [&](const std::shared_ptr<Amenity>& a) { return a->type() == changed->type(); };
            QList<std::shared_ptr<Amenity>>& held = amenities;
            const bool isHeld = std::any_of(held.cbegin(), held.cend(), sameType);
            // A yes adds the amenity unless one of its type is held, so repeating a change makes
            // no duplicate. Any other state removes it, and a yes for one already held changes
            // nothing.
            if (changed->state() == BoolState::yes && !isHeld)
                amenities.append(std::move(changed));
            else if (changed->state() != BoolState::yes)
                amenities.removeIf(sameType);
        }
    }

    // Every other field, by its row of the record's keys.
    for (const Field& field : fields())
        if (field.read)
            field.read(*this, *field.key, d, mode);

    // Runs before the copies below: beds of -1 becomes unknown here, and numBedrooms then becomes
    // unknown with it.
    dropNegativeCounts({ &beds, &rooms, &sqft });
    numBedrooms = beds ? std::optional<double>(double(*beds)) : std::nullopt;
    numBaths = baths;
    // Comes last, since it works from the price, the monthly fee and the tax that the rows have
    // just set.
    computeDefaultPropertyCalculatorValues();
    // No photo is fetched while reading: a page of fifty records would start fifty downloads that rows
    // never shown do not need. The thumbnail loads when it is first asked for (thumbImage()), and rows
    // load the main photo through the shared cache as they show.
}

// The photo lists are made into addresses when first asked for; the main photo, which rows show, is made
// now: "main_img" when it is an address, else the list's first address. `photosHeld` says whether the list
// holds an address, without making the others.
void Property::readPhotos(const QJsonObject& d)
{
    const QJsonValue mainText = d.value(kMainImgKey);
    const std::optional<QUrl> mainUrl = mainText.isString() ? urlFrom(mainText.toString()) : std::nullopt;
    // Has three states: unset when no list was looked at or when a usable "main_img" made the
    // question pointless, otherwise whether the list holds an address.
    std::optional<bool> photosHeld;
    const auto takePhotos = [&](const QJsonValue& texts) {
        imageList.readWhenAsked(texts, readUrls);
        // With a usable main address there is no need to search the list, so none of its texts is
        // parsed now.
        if (mainUrl)
            return;
        const std::optional<QUrl> first = firstUrl(texts);
        photosHeld = first.has_value();
        if (first)
            mainImgURL = first;
    };
    if (const QJsonValue texts = d.value(kImageListKey); isListOfStrings(texts))
        takePhotos(texts);
    if (mainText.isString()) {
        // A text that is no address leaves the first photo of the list as the main image, so a
        // listing reads back from its archive (which holds the image only) as it was.
        if (mainUrl || !photosHeld.value_or(!imageList.isEmpty()))
            mainImgURL = mainUrl;
    } else if (const QJsonValue texts = d.value(kESImageListLargeKey);
               isListOfStrings(texts) && !texts.toArray().isEmpty()) {
        // An empty list is no list of photos: the photos already held stay.
        takePhotos(texts);
    }
}

// The entries read() kept, read as histories the first time they are asked for.
QList<History>& Property::histories(UnitHistories& list) const
{
    // Writes to the record although the method is const. The entries are moved out and marked as
    // read before parsing, so later calls return the same list. parseUnitHistories() gives a whole
    // new list, so nothing has to be cleared.
    if (list.unread) {
        const QJsonArray entries = std::move(*list.unread);
        list.unread.reset();
        list.histories = History::parseUnitHistories(entries);
    }
    return list.histories;
}

// The entries read() kept, read as stations the first time they are asked for.
QList<Station>& Property::stations() const
{
    if (m_stations.unread) {
        const QJsonArray entries = std::move(*m_stations.unread);
        m_stations.unread.reset();
        // Appends to the list, and so relies on the reader of "nearby_stations" having emptied it
        // when it stored the entries.
        for (const QJsonValue& entry : entries)
            m_stations.stations.append(Station(entry.toObject()));
    }
    return m_stations.stations;
}

// The entries read() kept, made into listings the first time the list is asked for.
QList<std::shared_ptr<Property>>& Property::related(RelatedListings& list) const
{
    if (list.unread) {
        const QJsonArray entries = std::move(*list.unread);
        list.unread.reset();
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            // Made empty and then filled, because the public constructors read in full mode and
            // would take in the entry's own related lists.
            auto listing = std::make_shared<Property>();
            // read() does not set the identifier. A short-lived BaseModel reads it from the entry
            // by the usual rules.
            listing->setObjectId(BaseModel(entry).objectId());
            // This mode skips the related lists of the entry, so two listings that name each other
            // do not lead to endless nesting. In other respects it reads like a full answer.
            listing->read(entry, Mode::related);
            list.listings.append(std::move(listing));
        }
    }
    return list.listings;
}

void Property::updateListingHistory(const QJsonObject& rawData)
{
    const QJsonValue entries = rawData.value(kHistoryKey);
    if (!entries.isArray())
        return;
    const QJsonArray list = entries.toArray();
    // Stricter than isListOfObjects(): an empty list also leaves the history as it was. One
    // element that is no object turns the whole list down.
    if (list.isEmpty() || !std::all_of(list.begin(), list.end(), [](const QJsonValue& e) { return e.isObject(); }))
        return;
    listingHistory.readWhenAsked(entries, [](const QJsonValue& source, QList<std::shared_ptr<ListingHistory>>& history) {
        QList<QJsonObject> objects;
        for (const QJsonValue& entry : source.toArray())
            objects.append(entry.toObject());
        // historyList() drops repeats and puts the newest first, the order daysOnMarket() and
        // lastPriceChangePct() rely on.
        history = ListingHistory::historyList(objects);
    });
}

void Property::updateBuildingRules(const QJsonObject& d)
{
    // Uses the same rows as a full read, limited to this part, and in merge mode, so rules the
    // answer leaves out keep their values. The cached texts can stay, as none of them is made from
    // these fields.
    for (const Field& field : fields())
        if (field.part == Field::Part::buildingRules)
            field.read(*this, *field.key, d, Mode::merge);
}

void Property::updateBrokerPrivateInformation(const QJsonObject& d)
{
    // Works like updateBuildingRules(), for the commission rows. read() walks these rows too, so
    // an answer that already carries the terms does not need this step.
    for (const Field& field : fields())
        if (field.part == Field::Part::brokerTerms)
            field.read(*this, *field.key, d, Mode::merge);
}

void Property::updateParties(const QJsonObject& d)
{
    const QJsonValue entries = d.value(kPartiesKey);
    if (!entries.isArray())
        return;
    const QJsonArray list = entries.toArray();
    // One element that is no object turns the whole answer down at once, before anything is
    // stored.
    if (!std::all_of(list.begin(), list.end(), [](const QJsonValue& entry) { return entry.isObject(); }))
        return;
    // Read when first asked for; a list without one sale's parties leaves those held before.
    parties.readWhenAsked(
        entries,
        [](const QJsonValue& source, QList<TransactionParties>& held) {
            // Collected in a list of its own and handed over only when it has content, so that an
            // answer whose entries all fail does not empty the parties held.
            QList<TransactionParties> made;
            for (const QJsonValue& entry : source.toArray())
                if (auto one = TransactionParties::fromJson(entry.toObject()))
                    made.append(*one);
            if (!made.isEmpty())
                held = made;
        },
        true);
}

// --- Features, compare flag, position, amenities ---

namespace {
// The flag of a feature; none for features a listing does not keep.
bool* featureFlag(Property& p, EntityFeature feature)
{
    // Gives direct access to the flag, so reading and toggling share one mapping. Pets has no
    // plain flag, as buildingPets can be unknown, and both callers deal with it before coming
    // here.
    switch (feature) {
    case EntityFeature::BikeStorage: return &p.buildingBikeStorage;
    case EntityFeature::BuildingLaundry: return &p.buildingLaundry;
    case EntityFeature::Doorman: return &p.buildingDoorman;
    case EntityFeature::Elevator: return &p.buildingElevator;
    case EntityFeature::Fireplace: return &p.fireplace;
    case EntityFeature::Garage: return &p.buildingGarage;
    case EntityFeature::Garden: return &p.garden;
    case EntityFeature::Gym: return &p.buildingGym;
    case EntityFeature::NewDevelopment: return &p.newDevelopment;
    case EntityFeature::OutdoorSpace: return &p.outdoorSpace;
    case EntityFeature::Pool: return &p.buildingPool;
    case EntityFeature::Prewar: return &p.buildingPrewar;
    case EntityFeature::Rooftop: return &p.buildingRooftop;
    case EntityFeature::Storage: return &p.buildingStorage;
    case EntityFeature::UnitLaundry: return &p.unitLaundry;
    // For these, valueForFeature() answers false and toggleFeature() does nothing.
    case EntityFeature::Pets:
    case EntityFeature::Balcony:
    case EntityFeature::HistoricDistrict:
    case EntityFeature::Terrace: return nullptr;
    }
    return nullptr;
}
} // namespace

bool Property::valueForFeature(EntityFeature feature) const
{
    // Unknown counts as not allowed here; code that must tell the two apart has to look at
    // buildingPets.
    if (feature == EntityFeature::Pets)
        return buildingPets.value_or(false);
    // The cast only lets this const method share the lookup with toggleFeature(); the flag is read
    // and not changed.
    const bool* flag = featureFlag(const_cast<Property&>(*this), feature);
    return flag && *flag;
}

void Property::toggleFeature(EntityFeature feature)
{
    if (feature == EntityFeature::Pets) {
        // An unknown value counts as false, so the first toggle makes it true. After that the
        // field is known and later toggles switch between true and false.
        buildingPets = !valueForFeature(feature);
        return;
    }
    if (bool* flag = featureFlag(*this, feature))
        *flag = !*flag;
}

void Property::checkForComparisonStatus()
{
    // The file's existence alone decides; its content is not opened. An earlier toCompare is
    // overwritten in both directions.
    toCompare = QFileInfo::exists(comparisonFilePath(objectId()));
}

void Property::updateLocation(const std::optional<QList<std::shared_ptr<MapPropertyItem>>>& withLocationItems)
{
    // Only fills a gap: a location that came with the listing is not replaced by the map's.
    if (location || !withLocationItems)
        return;
    for (const auto& item : *withLocationItems) {
        // The map's identifier is a number and the record's a text, so they are compared as texts.
        // An identifier that is not written as a plain number matches no item.
        if (!item || !item->itemId || QString::number(*item->itemId) != objectId())
            continue;
        // The item's own coordinate first; an item without any leaves the listing unplaced.
        const auto coordinate = item->itemLocationCoordinate ? item->itemLocationCoordinate : item->itemLocation;
        if (coordinate)
            location = Location { coordinate->latitude, coordinate->longitude };
        return;
    }
}

// Together with amenitiesWithoutImages() this splits the amenities in two, each part in the
// original order. Null entries are in neither.
QList<std::shared_ptr<Amenity>> Property::amenitiesWithImages() const
{
    QList<std::shared_ptr<Amenity>> list;
    for (const auto& amenity : amenities)
        if (amenity && amenity->image())
            list.append(amenity);
    return list;
}

QList<std::shared_ptr<Amenity>> Property::amenitiesWithoutImages() const
{
    QList<std::shared_ptr<Amenity>> list;
    for (const auto& amenity : amenities)
        if (amenity && !amenity->image())
            list.append(amenity);
    return list;
}

void Property::updateListingHistoryArray(const QList<QJsonObject>& entries)
{
    // Replaces the history at once. Unlike updateListingHistory(), an empty list of entries clears
    // it.
    listingHistory = ListingHistory::historyList(entries);
}

std::optional<double> Property::lastPriceChangePct() const
{
    // Worked out from the current history only, so a refreshed listing shows no stale change.
    return ListingHistory::lastPriceChangePercent(listingHistory);
}

void Property::computeDefaultPropertyCalculatorValues()
{
    namespace Default = Constants::Calculator::Default;
    // An unknown fee counts as 0 a month, and so does one that is not finite, since a NaN would
    // spread into the total and all the shares.
    const double hoa = hoaFee ? hoaFee->toDouble() : 0.0;
    additionalMonthlies = std::isfinite(hoa) ? hoa : 0.0;
    const double asking = price.toDouble();
    askingPrice = std::isfinite(asking) ? asking : 0.0;
    tax = realEstateTax.value_or(0);
    // The steps build on each other: asking price, then the loan, then the loan's monthly payment,
    // then the total. Moving one up would use the figures of the previous read.
    mortgageAmount = CalculatorFunctions::MortgageAmountForDownPaymentPercentage(askingPrice, Default::DownPaymentPercentage);
    monthlyMortgagePayment
        = CalculatorFunctions::MonthlyMortgagePayment(Default::InterestRate, mortgageAmount, Default::MortgageTerm);
    totalMonthlyPayment = CalculatorFunctions::MonthlyPropertyPayment(monthlyMortgagePayment, additionalMonthlies, tax);
    // A total of 0 has no shares: they come out not numbers, and every place that shows them first asks
    // whether there is a total to share out (the summary row only shows from one dollar a month).
    additionalMonthliesPercentage = additionalMonthlies / totalMonthlyPayment;
    monthlyMortgagePaymentPercentage = monthlyMortgagePayment / totalMonthlyPayment;
    // The tax takes what the other two leave, so the three shares add up to 1: shares of 0.10 and
    // 0.80 leave 0.10.
    monthlyTaxesPercentage = 1.0 - additionalMonthliesPercentage - monthlyMortgagePaymentPercentage;
}

// --- Derived values ---

std::optional<qint64> Property::daysOnMarket()
{
    // The outer optional says whether the number was worked out, the inner one whether there is a
    // number. "No result" is therefore remembered too, and returned from here.
    if (m_daysOnMarket)
        return *m_daysOnMarket;
    std::optional<qint64> days;
    if (listDate) {
        if (statusCode == ListingStatusCode::active || statusCode == ListingStatusCode::acceptedOffer) {
            // The day of listing counts as the first, so a distance of 0 days gives 1. The app's
            // clock is used so that "now" can be controlled.
            days = Date::daysTo(*listDate, platform::Clock::now()) + 1;
        } else if (statusCode != ListingStatusCode::lead && statusCode != ListingStatusCode::future
            && !listingHistory.isEmpty()) {
            // Walks from the newest entry back to the last time the listing was on offer. With
            // sold, under contract, active, the candidate ends at under contract, the entry in
            // which it left the market. If the newest entry is itself active, the loop stops at
            // once and that entry stays the candidate.
            std::shared_ptr<ListingHistory> candidate = listingHistory.first();
            for (const auto& event : listingHistory) {
                if (!event || !event->statusCode || *event->statusCode == ListingStatusCode::active
                    || *event->statusCode == ListingStatusCode::acceptedOffer)
                    break;
                candidate = event;
            }
            // Without a date on the chosen entry there is no number; no other entry is tried in
            // its place.
            if (candidate && candidate->date)
                days = Date::daysTo(*listDate, *candidate->date) + 1;
        }
    }
    m_daysOnMarket = days;
    return days;
}

void Property::setDaysOnMarket(std::optional<qint64> days)
{
    // Stands in for the calculated number until the next read drops it. Passing nothing fixes the
    // answer at "none" and does not ask for a new calculation.
    m_daysOnMarket = days;
}

std::optional<QString> Property::sponsorSaleTitle(bool forHeader) const
{
    if (!isSponsorSale)
        return std::nullopt;
    // A known false still gives a title, "Resale"; only an unknown value gives none. The argument
    // changes the wording for a sponsor's unit alone.
    if (*isSponsorSale)
        return forHeader ? QStringLiteral("Sponsor Sale") : QStringLiteral("Sponsor Unit");
    return QStringLiteral("Resale");
}

std::optional<QString> Property::pricePercentChangeString() const
{
    // The change is a fraction and the formatter gets percent: -0.05 is passed as 5, with its sign
    // shown by the down arrow.
    const auto magnitude = Constants::Percent::Formatter().string(std::abs(pricePercentChange) * 100.0);
    if (!magnitude || pricePercentChange == 0)
        return std::nullopt;
    const QString arrow = (pricePercentChange > 0 ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + *magnitude;
    const bool closed = statusCode == ListingStatusCode::sold || statusCode == ListingStatusCode::rented;
    return arrow + (closed ? QStringLiteral(" VS. LAST ASK") : QStringLiteral(" VS. PREVIOUS"));
}

namespace {

// The open house still to come that comes first. Compared as instants, so the local time (a look-up of the
// zone at every call) is not needed; the app's clock, so that a badge names the next open house as of the
// day a test fixes.
std::shared_ptr<OpenHouse> nextToCome(const QList<std::shared_ptr<OpenHouse>>& openHouses)
{
    const QDateTime now = platform::Clock::now().toUTC();
    std::shared_ptr<OpenHouse> next;
    for (const auto& openHouse : openHouses) {
        // Only a start strictly after now counts, so an open house already under way is passed
        // over. Of two with the same start, the one earlier in the list stays.
        if (openHouse && openHouse->startTime && *openHouse->startTime > now
            && (!next || *openHouse->startTime < *next->startTime))
            next = openHouse;
    }
    return next;
}

} // namespace

void Property::setOpenHouses(const QList<std::shared_ptr<OpenHouse>>& list)
{
    openHouses = list;
    const std::shared_ptr<OpenHouse> next = nextToCome(openHouses);
    // A text already held is left alone, even when the new list has a different next open house.
    // That protects a text the service gave.
    if (next && !nextOpenHouse)
        nextOpenHouse = Constants::Date::Formatter().openHouseTimeFormat(*next);
}

std::optional<QString> Property::openHouseBadge() const
{
    // Once there is a list, it alone decides: when all its open houses have started there is no
    // badge, even if nextOpenHouse still has a text. That text is used only without a list.
    std::optional<QString> text;
    if (openHouses.isEmpty()) {
        text = nextOpenHouse;
    } else {
        // Its day and start time: the results list's answer carries the open houses' starts alone
        // ("open_house_dates"), a cluster's and the listing's own their ends too, and the badge reads alike
        // on each (the listing's OPEN HOUSES list gives the whole time).
        if (const std::shared_ptr<OpenHouse> next = nextToCome(openHouses); next && next->startTime) {
            // A copy, because the open house is shared with the list; setting the end on the
            // original would change the record.
            OpenHouse start(*next);
            start.endTime = start.startTime;
            text = Constants::Date::Formatter().openHouseTimeFormat(start);
        }
    }
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return (QStringLiteral("OH: ") + *text).toUpper();
}

void Property::setCommissionType(const std::optional<QString>& type)
{
    // An empty text clears the type. A wording not named below is kept as it came, so a text
    // already rewritten, such as "TENANT", passes through a second time unchanged.
    if (!type || type->isEmpty())
        m_commissionType.reset();
    else if (*type == QLatin1String("Co-broke"))
        m_commissionType = QStringLiteral("TENANT");
    else if (*type == QLatin1String("Collect Your Own Fee"))
        m_commissionType = QStringLiteral("COLLECT YOUR OWN FEE");
    else if (*type == QLatin1String("Owner Pays"))
        m_commissionType = QStringLiteral("LANDLORD");
    else
        m_commissionType = type;
}

void Property::setAgentFirstName(const std::optional<QString>& name)
{
    // The full name is rebuilt after each change. Passing nothing clears the first name but leaves
    // agentName at its last complete value.
    m_agentFirstName = name;
    setAgentName();
}

void Property::setAgentLastName(const std::optional<QString>& name)
{
    m_agentLastName = name;
    setAgentName();
}

void Property::setBrokerageName(const std::optional<QString>& name)
{
    m_brokerageName = name;
    // Clearing the brokerage name does not clear agentCompany, which keeps the last name it was
    // given.
    if (name)
        agentCompany = name;
}

// --- Building rules ---

namespace {

QString wholeText(qint64 value)
{
    return QString::number(value);
}

} // namespace

QList<Property::InfoItem> Property::buildingRules() const
{
    // A list set from outside replaces the calculated one entirely, even when it is empty.
    if (buildingRulesList)
        return *buildingRulesList;
    QList<InfoItem> items;
    auto add = [&](const QString& title, const QString& value) { items.append({ title, value }); };
    // Adds a line only for a known flag: false gives a line that says no, unknown gives none.
    auto yesNo = [&](const QString& title, const std::optional<bool>& flag) {
        if (flag)
            add(title, BoolExtension::toYesNoString(*flag));
    };
    yesNo(QStringLiteral("Pets Allowed"), buildingPets);
    // A maximum of 0 or less is not shown.
    if (maxFinancingPercent && *maxFinancingPercent > 0) {
        if (const auto text = Constants::Percent::Formatter().string(*maxFinancingPercent))
            add(QStringLiteral("Maximum Financing"), *text);
    }
    // Only presence is asked here, unlike for the financing above, so a flip tax of 0 does get its
    // line.
    if (flipTaxPercent) {
        if (const auto text = Constants::Percent::Formatter().string(*flipTaxPercent))
            add(QStringLiteral("Flip Tax"), *text);
    }
    if (flipTaxDollarAmount) {
        if (const auto text = Constants::sharedFullCurrencyFormatter().string(*flipTaxDollarAmount))
            add(QStringLiteral("Flip Tax Amount"), *text);
    }
    if (buildingShareCount)
        add(QStringLiteral("Number of Shares"), wholeText(*buildingShareCount));
    yesNo(QStringLiteral("Parents For Kids"), parentsCanBuyForKids);
    yesNo(QStringLiteral("Subletting Allowed"), sublettingAllowed);
    yesNo(QStringLiteral("Renting Allowed"), rentingAllowed);
    // The title carries the answer, being either the sponsor's title or "Resale", so the value
    // beside it is always YES.
    if (const auto sponsor = sponsorSaleTitle())
        add(*sponsor, QStringLiteral("YES"));
    yesNo(QStringLiteral("Live-In Super"), hasLiveInSuper);
    yesNo(QStringLiteral("Board Approval Required"), boardApprovalNeeded);
    return items;
}

// --- Display texts ---

QString Property::addressDisplay() const
{
    return addressWithUnit.value_or(QString());
}

std::optional<QString> Property::shownAddress() const
{
    // A text of blanks counts as missing and the plain address is tried next. The text is returned
    // as it is, not trimmed.
    if (addressWithUnit && !addressWithUnit->trimmed().isEmpty())
        return addressWithUnit;
    if (address && !address->trimmed().isEmpty())
        return address;
    return std::nullopt;
}

std::optional<QString> Property::info() const
{
    // With both parts present, a studio for sale reads as the short amount followed by " ASKING  |
    // STUDIO". A part that cannot be made is left out together with its separator.
    const std::optional<QString> bedsText = getBedsString();
    const std::optional<QString> priceText = ShortCurrencyFormatter().string(price.toDouble());
    if (!priceText)
        return bedsText;
    // A rental's rent reads "$4,500/MO RENT", never ASKING.
    const QString priced = withPricePeriod(*priceText) + u' ' + priceWord();
    if (!bedsText)
        return priced;
    return priced + QStringLiteral("  |  ") + *bedsText;
}

QString Property::pricePeriod() const
{
    return isRental ? QStringLiteral("/MO") : QString();
}

QString Property::withPricePeriod(const QString& amount) const
{
    // An empty amount stays empty, so that no lone "/MO" is shown.
    return amount.isEmpty() ? amount : amount + pricePeriod();
}

ListingStatusCode Property::shownStatus() const
{
    const ListingTypeClass kind = isRental ? ListingTypeClass::rentals : ListingTypeClass::sales;
    // The raw status is first adjusted to the kind of listing. Texts and searches work from this
    // result, so they agree with one another.
    const ListingStatusCode status = statusCode.forKind(kind);
    const bool recordedClosing = closingURL && !closingURL->trimmed().isEmpty();
    if (!recordedClosing)
        return status;
    switch (status) {
    // These statuses stand even with a recorded closing. Any other, including one added later, is
    // shown as sold, again adjusted to the kind of listing.
    case ListingStatusCode::lead:
    case ListingStatusCode::future:
    case ListingStatusCode::active:
    case ListingStatusCode::acceptedOffer:
    case ListingStatusCode::underContract:
    case ListingStatusCode::rented:
    case ListingStatusCode::sold:
        return status;
    default:
        return ListingStatusCode(ListingStatusCode::sold).forKind(kind);
    }
}

QString Property::priceWord() const
{
    const ListingStatusCode status = shownStatus();
    // Either closed status counts, whichever kind of listing it is.
    const bool closed = status == ListingStatusCode::sold || status == ListingStatusCode::rented;
    if (isRental)
        return closed ? QStringLiteral("RENTED") : QStringLiteral("RENT");
    return closed ? QStringLiteral("SOLD") : QStringLiteral("ASKING");
}

QString Property::priceCaption() const
{
    // Depends on the kind of listing alone; unlike priceWord() it does not change after a sale.
    return isRental ? QStringLiteral("MONTHLY RENT") : QStringLiteral("ASKING PRICE");
}

void Property::setAgentName()
{
    auto usable = [](const std::optional<QString>& name) {
        // The word "null" in any case is treated as a missing name, so it does not end up in the
        // agent's name.
        return name && !name->isEmpty() && name->compare(QLatin1String("null"), Qt::CaseInsensitive) != 0;
    };
    // With only one usable name nothing is assigned, and agentName keeps what it had.
    if (usable(m_agentFirstName) && usable(m_agentLastName))
        agentName = *m_agentFirstName + u' ' + *m_agentLastName;
}

std::optional<QString> Property::getBedsString() const
{
    if (!beds)
        return std::nullopt;
    if (*beds != 0) {
        // Brings the count into the range of int, which the plural helper takes. The number shown
        // is still the full 64-bit one.
        const int count = int(std::clamp<qint64>(*beds, INT_MIN, INT_MAX));
        return (QString::number(*beds) + u' ' + StringExtension::pluralize(QStringLiteral("bedroom"), count)).toUpper();
    }
    // Reached with 0 bedrooms: a townhouse is not a studio, so it gets no text. Unknown bedrooms
    // have already returned nothing above.
    if (propertyType && propertyType->toLower().contains(QLatin1String("townhouse")))
        return std::nullopt;
    return QStringLiteral("STUDIO");
}

RecordType Property::recordType() const
{
    return isRental ? RecordType::rentals : RecordType::sales;
}

std::optional<QString> Property::getPriceString() const
{
    // The exact decimal goes to the formatter, not a double. When it gives no text there is no
    // price text either, not even the period.
    const std::optional<QString> amount = Constants::sharedFullCurrencyFormatter().string(price);
    return amount ? std::optional<QString>(withPricePeriod(*amount)) : std::nullopt;
}

QString Property::getNeighborhoodString(bool isForUI) const
{
    if (!neighborhood)
        return {};
    QString text = neighborhood->toUpper();
    // For a sale, " SALE" is added only to the text that is searched, so typing "sale" finds sales
    // without the screen showing the word. A rental shows its word in both.
    if (isRental)
        text += QStringLiteral(" RENTAL");
    else if (!isForUI)
        text += QStringLiteral(" SALE");
    return text;
}

QString Property::getCoexclusiveString() const
{
    // Both the brokerage and the flag must be known, since the text states whose exclusive it is.
    if (!brokerageID || !coexclusive)
        return {};
    const UserManager& users = UserManager::sharedManager();
    if (users.currentUserRole() != Role::Broker)
        return {};
    const std::shared_ptr<Brokerage> brokerage = users.currentUserBrokerage();
    // The text is shown only to a broker whose own brokerage holds the listing. The brokerage's
    // identifier is a text and the listing's a number, so they are compared as texts.
    if (!brokerage || brokerage->objectId() != QString::number(*brokerageID) || !brokerage->shortName())
        return {};
    return *brokerage->shortName() + (*coexclusive ? QStringLiteral(" CO-EXCL") : QStringLiteral(" EXCL"));
}

QString Property::getStatusCodeString() const
{
    return shownStatus().toString();
}

std::optional<QString> Property::priceString()
{
    // The first call works the text out and later calls reuse it until resetCaches(). The outer
    // optional marks the work as done, so a price that cannot be formatted is not tried again.
    if (!m_priceString)
        m_priceString = getPriceString();
    return *m_priceString;
}

QString Property::neighborhoodString()
{
    if (!m_neighborhoodString)
        m_neighborhoodString = getNeighborhoodString(true);
    return *m_neighborhoodString;
}

QString Property::neighborhoodSearchableString()
{
    // Has its own cache because this text differs from the shown one for a sale.
    if (!m_neighborhoodSearchableString)
        m_neighborhoodSearchableString = getNeighborhoodString(false);
    return *m_neighborhoodSearchableString;
}

QString Property::coexclusiveString()
{
    if (!m_coexclusiveString)
        m_coexclusiveString = getCoexclusiveString();
    return *m_coexclusiveString;
}

QString Property::statusCodeString()
{
    if (!m_statusCodeString)
        m_statusCodeString = getStatusCodeString();
    return *m_statusCodeString;
}

std::optional<VisiblePropertyType> Property::visiblePropertyType() const
{
    return propertyTypeValue ? VisiblePropertyType::fromPropertyType(*propertyTypeValue) : std::nullopt;
}

std::optional<QString> Property::displayPropertyType() const
{
    const std::optional<VisiblePropertyType> visible = visiblePropertyType();
    if (!visible)
        return std::nullopt;
    // A type that is itself "rental" gets no suffix, so the word is not said twice.
    if (*visible == VisiblePropertyType::rental || !isRental)
        return visible->toString();
    return visible->toString() + QStringLiteral(" Rental");
}

QString Property::sqftPrefix() const
{
    const QString word = propertyType.value_or(QString()).toUpper();
    return word == QLatin1String("CONDOP") || word == QLatin1String("CO-OP") ? QStringLiteral("Approx. ") : QString();
}

std::optional<platform::AttributedString> Property::getBedsAttributedString() const
{
    // The upper limit on the next line is enough to fit int, as the count is known to be above 0
    // here.
    if (beds && *beds > 0) {
        const int count = int(std::min<qint64>(*beds, INT_MAX));
        platform::AttributedString text(QString::number(*beds), StylingExtension::globerSemiBoldAttributes());
        text.append(QStringLiteral("  ") + StringExtension::pluralize(QStringLiteral("bed"), count).toUpper(),
            StylingExtension::globerRegularAttributes());
        return text;
    }
    // Decided by the type's code, while getBedsString() goes by the type's word. Without a code,
    // nothing is claimed.
    if (propertyTypeCode && !Constants::townHouseCodes().contains(int(*propertyTypeCode)))
        return platform::AttributedString(QStringLiteral("STUDIO"), StylingExtension::globerSemiBoldAttributes());
    return std::nullopt;
}

std::optional<platform::AttributedString> Property::getBathsAttributedString() const
{
    // The middle condition is written as a negation so that NaN, which is not greater than 0, is
    // caught as well.
    if (!baths || !(*baths > 0) || !std::isfinite(*baths))
        return std::nullopt;
    // A count too large for 64 bits is written as the number it is, like a fraction.
    const std::optional<qint64> whole = numbers::exactInteger(*baths);
    const QString number = whole ? QString::number(*whole)
                                 : StringExtension::stringByReplacingQuarterFractions(json::shortestText(*baths));
    // Rounded up for the choice of singular or plural: 0.5 counts as 1 and 1.5 as 2. The number
    // shown is not rounded.
    const int count = int(std::min<qint64>(*numbers::truncatedInteger(std::ceil(*baths)), INT_MAX));
    platform::AttributedString text(number, StylingExtension::globerSemiBoldAttributes());
    text.append(QStringLiteral("  ") + StringExtension::pluralize(QStringLiteral("bath"), count).toUpper(),
        StylingExtension::globerRegularAttributes());
    return text;
}

std::optional<platform::AttributedString> Property::getSquareFootageAttributedString() const
{
    if (!sqft)
        return std::nullopt;
    const std::optional<QString> size = SimpleDecimalFormatter().string(double(*sqft));
    // A size of 0 means that none was given, so it gets no text instead of "0  FT2".
    if (!size || *size == QLatin1String("0"))
        return std::nullopt;
    platform::AttributedString text(sqftPrefix(), StylingExtension::globerRegularAttributes());
    text.append(*size, StylingExtension::globerSemiBoldAttributes());
    text.append(QStringLiteral("  FT2"), StylingExtension::globerRegularAttributes());
    return text;
}

platform::AttributedString Property::getInfoAttributedString()
{
    platform::AttributedString info;
    for (const auto& part : { bedsAttributedString(), bathsAttributedString(), squareFootageAttributedString() }) {
        if (!part)
            continue;
        // The gap is added only once there is text before it, so a listing without bedrooms does
        // not start with blanks.
        if (!info.isEmpty())
            info.append(QStringLiteral("    "), StylingExtension::globerRegularAttributes());
        info.append(*part);
    }
    return info;
}

std::optional<platform::AttributedString> Property::bedsAttributedString()
{
    if (!m_bedsAttributed)
        m_bedsAttributed = getBedsAttributedString();
    return *m_bedsAttributed;
}

std::optional<platform::AttributedString> Property::bathsAttributedString()
{
    if (!m_bathsAttributed)
        m_bathsAttributed = getBathsAttributedString();
    return *m_bathsAttributed;
}

std::optional<platform::AttributedString> Property::squareFootageAttributedString()
{
    if (!m_squareFootageAttributed)
        m_squareFootageAttributed = getSquareFootageAttributedString();
    return *m_squareFootageAttributed;
}

platform::AttributedString Property::infoAttributedString()
{
    // Making this text also fills the caches of its three parts; resetCaches() drops all four
    // together.
    if (!m_infoAttributed)
        m_infoAttributed = getInfoAttributedString();
    return *m_infoAttributed;
}

bool Property::contains(const QString& text)
{
    // Answers whether a typed text occurs in what the listing shows. An empty text matches every
    // listing, so a search field that is cleared brings them all back.
    if (text.isEmpty())
        return true;
    auto plain = [](const QString& s) { return StringExtension::filterSpecialCharacters(s.toLower()); };
    // Fractions are replaced before special characters are filtered, and blanks are trimmed last,
    // since the filtering can leave some at the ends.
    const QString query = StringExtension::trimWhiteSpaces(
        StringExtension::filterSpecialCharacters(StringExtension::stringByReplacingQuarterFractions(text.toLower())));
    // Typed text that is all "$", "," and blanks asks for nothing a listing shows; the empty
    // query it leaves would otherwise be found in every text.
    if (query.isEmpty())
        return false;
    // Price and query go through the same filter, so "1,250" is found in the price whether or not
    // the commas are typed.
    if (const auto priceText = priceString(); priceText && plain(*priceText).contains(query))
        return true;
    // The address as the service keeps it and as the rows show it, with its unit's "#".
    if (address && address->toLower().contains(query))
        return true;
    if (addressWithUnit && addressWithUnit->toLower().contains(query))
        return true;
    // Uses the searchable form, whose extra word lets a query such as "sale" match.
    if (plain(neighborhoodSearchableString()).contains(query))
        return true;
    // The info text puts several blanks between a number and its word, which a typed query would
    // not have; they are reduced before comparing.
    if (StringExtension::removeExtraSpaces(plain(infoAttributedString().string())).contains(query))
        return true;
    // Both wordings of the status are searched, the plain one here and the banner's next, since
    // either may be what the user saw.
    if (statusCodeString().toLower().contains(query))
        return true;
    if (shownStatus().bannerText().toLower().contains(query))
        return true;
    return coexclusiveString().toLower().contains(query);
}

std::shared_ptr<Property> Property::copy() const
{
    // Starts from an empty record and takes over the fields named below. Anything else, such as
    // agents, amenities and building flags, stays as an empty answer leaves it, so a new field the
    // copy needs must be added here.
    auto twin = std::make_shared<Property>(QJsonObject {});
    twin->setObjectId(objectId());
    twin->location = location;
    twin->address = address;
    twin->addressWithUnit = addressWithUnit;
    twin->neighborhood = neighborhood;
    twin->price = price;
    twin->listingPrice = listingPrice;
    twin->beds = beds;
    twin->numBedrooms = numBedrooms;
    twin->baths = baths;
    twin->numBaths = numBaths;
    twin->nextOpenHouse = nextOpenHouse;
    // Assigned directly, not through setOpenHouses(), so the text copied above is not worked out
    // again. Both records share the same OpenHouse objects.
    twin->openHouses = openHouses;
    twin->propertyType = propertyType;
    twin->propertyTypeCode = propertyTypeCode;
    twin->propertyTypeValue = propertyTypeValue;
    twin->isRental = isRental;
    twin->statusCode = statusCode;
    twin->sqft = sqft;
    twin->imageList = imageList;
    twin->imageListWithoutFloorplans = imageListWithoutFloorplans;
    twin->marketingDescription = marketingDescription;
    twin->flipTaxDescription = flipTaxDescription;
    twin->brokerageID = brokerageID;
    twin->coexclusive = coexclusive;
    twin->isSponsorSale = isSponsorSale;
    twin->pricePercentChange = pricePercentChange;
    twin->listingPricePerSqFt = listingPricePerSqFt;
    twin->monthlyPayment = monthlyPayment;
    twin->hoaFee = hoaFee;
    twin->realEstateTax = realEstateTax;
    return twin;
}

// --- Orderings ---

namespace {
// Listings with the value come first, in the asked direction; the rest keep their order at the end.
template<typename Key>
void sortByKey(QList<std::shared_ptr<Property>>& list, bool isAscending, Key key)
{
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        // A null entry has no key, so it goes to the end with the listings that lack the value.
        const auto ka = a ? key(*a) : std::nullopt;
        const auto kb = b ? key(*b) : std::nullopt;
        // Independent of the direction: listings without the value stay last in a descending order
        // too. Two without it are equal, which keeps their order.
        if (!ka || !kb)
            return ka.has_value() && !kb.has_value();
        // The descending order swaps the operands instead of negating the result, because a
        // negated "less" would be true for equal keys and break the sort's rules.
        return isAscending ? *ka < *kb : *kb < *ka;
    });
}
} // namespace

void Property::sortPropertiesByPrice(QList<std::shared_ptr<Property>>& list, bool isAscending)
{
    sortByKey(list, isAscending, [](const Property& p) -> std::optional<Decimal> {
        return p.price == p.price ? std::optional<Decimal>(p.price) : std::nullopt; // NaN has no place
    });
}

void Property::sortPropertiesByDate(QList<std::shared_ptr<Property>>& list, bool isAscending)
{
    sortByKey(list, isAscending, [](const Property& p) -> std::optional<QDateTime> {
        // An invalid date would have no sensible place, so it is treated like a missing one.
        return p.listDate && p.listDate->isValid() ? p.listDate : std::nullopt;
    });
}

void Property::sortPropertiesByBedrooms(QList<std::shared_ptr<Property>>& list, bool isAscending)
{
    // A studio's 0 is a value and sorts as the smallest count; only an unknown count goes to the
    // end.
    sortByKey(list, isAscending, [](const Property& p) { return p.beds; });
}

QString Property::safeFileName(const QString& objectId)
{
    // An identifier of 1 to 100 letters, digits, "_" and "-" is used directly. Anything else,
    // including one with "/" or ".", is replaced by its SHA-256 in hex. That is 64 characters from
    // the same alphabet, so the name stays short and the same identifier always gives the same
    // name.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    if (safe.match(objectId).hasMatch())
        return objectId;
    return QString::fromLatin1(QCryptographicHash::hash(objectId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString Property::comparisonFilePath(const QString& objectId)
{
    // checkForComparisonStatus() looks for exactly this path, so whatever stores a compared
    // listing has to use it as well.
    return QDir(Constants::Path::ToCompare()).filePath(safeFileName(objectId));
}

// --- Archive ---

QString Property::codingClassName()
{
    return QStringLiteral("Veltmoor.Property");
}

QStringList Property::archivedKeys()
{
    QStringList keys;
    for (const Field& field : fields())
        if (field.kept != Kept::none)
            keys.append(field.archived());
    return keys;
}

void Property::encode(platform::KeyedArchiver& archiver) const
{
    // The base record goes first and writes the identifier, which is not a row of the table.
    BaseModel::encode(archiver);
    for (const Field& field : fields())
        if (field.kept != Kept::none)
            field.write(*this, archiver, field.archived());
}

QJsonObject Property::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    // Rebuilds a dictionary like a service answer, so the ordinary readers can restore the record.
    // Values are checked by type on the way: one of the wrong kind is mostly left out, and the
    // field then ends up as with an answer that lacks the key.
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const Field& field : fields()) {
        const QString& key = field.archived();
        // Differs from the archive's key for the price alone: stored under "price", it is handed
        // to the reader under "listing_price".
        const QString& into = *field.key;
        switch (field.kept) {
        case Kept::none:
            break;
        case Kept::flag:
            // The flags every archive holds read as false when missing, so the dictionary always has them.
            dict.insert(into, coder.decodeBool(key));
            break;
        case Kept::optionalFlag:
            // Only when stored, so an unknown stays unknown.
            if (const QVariant value = coder.decodeValue(key); value.typeId() == QMetaType::Bool)
                dict.insert(into, value.toBool());
            break;
        case Kept::integer:
            // The type must match exactly, so a damaged value is not converted to 0 and taken for
            // a real count.
            if (const QVariant value = coder.decodeValue(key); value.typeId() == QMetaType::LongLong)
                dict.insert(into, value.toLongLong());
            break;
        case Kept::number:
            if (const QVariant value = coder.decodeValue(key);
                value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
                dict.insert(into, value.toDouble());
            break;
        case Kept::amount:
            // A decimal written as text, or as a number by older archives.
            if (const QVariant value = coder.decodeValue(key); value.typeId() == QMetaType::QString) {
                // A NaN is the one amount unequal to itself, so the comparison keeps it out. The
                // double inserted here may be rounded; fromCoder() puts the exact amount back
                // afterwards.
                if (auto amount = Decimal::fromString(value.toString()); amount && *amount == *amount)
                    dict.insert(into, amount->toDouble());
            } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong) {
                dict.insert(into, value.toDouble());
            }
            break;
        case Kept::text:
            if (coder.containsValueForKey(key))
                if (auto text = coder.decodeString(key))
                    dict.insert(into, *text);
            break;
        case Kept::urls:
            // The addresses become texts again, because the photo readers accept a list only when
            // each element is a text.
            if (auto urls = coder.decodeUrlList(key)) {
                QJsonArray texts;
                for (const QUrl& url : *urls)
                    texts.append(url.toString());
                dict.insert(into, texts);
            }
            break;
        case Kept::url:
            if (coder.containsValueForKey(key))
                if (auto url = coder.decodeUrl(key))
                    dict.insert(into, url->toString());
            break;
        case Kept::location:
            // A list of any other length is not a place and is left out.
            if (auto pair = coder.decodeNumberList(key); pair && pair->size() == 2)
                dict.insert(into, QJsonArray { pair->at(0), pair->at(1) });
            break;
        case Kept::date:
            if (coder.containsValueForKey(key))
                if (auto date = coder.decodeDate(key); date && date->isValid())
                    dict.insert(into, ServiceTimestamp::text(*date));
            break;
        // Nothing to do: the discussions have no form in this dictionary.
        case Kept::records:
            break;
        }
    }
    return dict;
}

std::shared_ptr<Property> Property::fromCoder(platform::KeyedUnarchiver& coder)
{
    const QJsonObject dict = decodeToDict(coder);
    // Restoring runs in steps that build on each other: the constructor reads the dictionary, then
    // the values it cannot carry exactly or at all are put in, and last the calculator is run
    // again.
    auto listing = std::make_shared<Property>(dict);
    // The exact amounts, which the JSON form can only carry as doubles.
    for (const Field& field : fields()) {
        if (!field.restore)
            continue;
        const QVariant value = coder.decodeValue(field.archived());
        // Only amounts stored as text have digits that a double may have lost. A number from an
        // older archive was already taken over in full through the dictionary.
        if (value.typeId() != QMetaType::QString)
            continue;
        if (auto amount = Decimal::fromString(value.toString()); amount && *amount == *amount)
            field.restore(*listing, *amount);
    }
    if (!coder.containsValueForKey(kMonthlyPayment))
        listing->monthlyPayment = std::nullopt; // stored without one (a search-index listing): the 0 is not its own
    // The discussions, which a JSON dictionary cannot hold as records.
    if (auto list = coder.decodeObjectList<Conversation>(kConversationsKey))
        listing->conversations = list;
    // The table has no reader for this key, so the constructor did not take it from the
    // dictionary.
    listing->toCompare = json::boolean(dict, kToCompareKey).value_or(false);
    if (coder.containsValueForKey(kDateAddedToCompareList))
        if (auto date = coder.decodeDate(kDateAddedToCompareList); date && date->isValid())
            listing->dateAddedToCompareList = date;
    // The constructor already did this, but with the rounded amounts; the price and the monthly
    // fee may have been replaced since.
    listing->computeDefaultPropertyCalculatorValues();
    return listing;
}

// --- Cached main images ---

QString Property::mainImageFileName() const
{
    // Both versions of cleanPictures() recognise these files by this pattern, so a change of
    // prefix or ending has to be made there too. safeFileName() yields just the characters the
    // pattern allows.
    return QStringLiteral("main_") + safeFileName(objectId()) + QStringLiteral(".png");
}

int Property::cleanPictures(const QString& folder, const QDateTime& now)
{
    // Only the listing images this record writes: other files of the folder (the compare list,
    // profile pictures) belong to other parts of the app.
    static const QRegularExpression mainImage(QStringLiteral("^main_[A-Za-z0-9_-]+\\.png$"));
    // Counts the files that were really removed, so a file that could not be deleted is not
    // included.
    int removed = 0;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& file : files) {
        // A symbolic link is left in place even when its name fits.
        if (file.isSymLink() || !mainImage.match(file.fileName()).hasMatch())
            continue;
        // Not every file system records when a file was made; the last change stands in for it
        // then.
        QDateTime created = file.birthTime();
        if (!created.isValid())
            created = file.lastModified();
        // The limit is one day in seconds: a file of exactly 86400 seconds stays, one of 86401
        // goes, and one dated in the future stays. Removal comes last in the condition, so it is
        // tried for old files only.
        if (created.isValid() && created.secsTo(now) > 86400 && QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void Property::cleanPictures()
{
    static const QRegularExpression mainImage(QStringLiteral("^main_[A-Za-z0-9_-]+\\.png$"));
    const QDir dir(platform::FileLocations::documents());
    // The paths are collected first and the files deleted afterwards, so the listing is finished
    // before the first one goes.
    QStringList old;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (file.isSymLink() || !mainImage.match(file.fileName()).hasMatch())
            continue;
        QDateTime created = file.birthTime();
        if (!created.isValid())
            created = file.lastModified();
        // The limit is taken afresh for each file.
        if (created.isValid() && created.secsTo(platform::Clock::now()) > 86400)
            old.append(file.absoluteFilePath());
    }
    for (const QString& path : old) {
        // Each file is removed on a pool thread, so this method can return while files are still
        // there. The path is captured by value because the job may run after the loop and the
        // method have ended.
        QThreadPool::globalInstance()->start([path] {
            QFile file(path);
            if (!file.remove())
                DebugManager::debug(QStringLiteral("could not remove %1: %2").arg(path, file.errorString()));
        });
    }
}

// --- Images ---

std::optional<QImage> Property::thumbImage() const
{
    // Starts the load if needed and returns what there is now. The first call often gives nothing,
    // or the photo of an earlier address, and a later call gives the new one.
    loadThumbImage();
    return m_images->thumbImage;
}

void Property::setThumbImage(const std::optional<QImage>& image)
{
    // Passing nothing clears the photo but still marks the current address as asked for, so no
    // load follows until the address changes.
    m_images->thumbImage = image;
    // A photo handed in stands for the current address: asking for it fetches nothing over it.
    m_images->thumbUrl = mainImgURL;
}

void Property::loadThumbImage() const
{
    // Images load on the main loop; a record read where there is none (a tool, a benchmark) has
    // no photo to fetch.
    if (!mainImgURL || !QCoreApplication::instance())
        return;
    // Asked once per address: a photo of an earlier address stays until the new one arrives.
    if (m_images->thumbUrl == mainImgURL)
        return;
    // Must be set before load() is called. A photo already in memory arrives during that call, and
    // the callback drops a result whose address is not the one noted here.
    m_images->thumbUrl = mainImgURL;
    // The callback watches the image state without keeping it alive, so a listing that goes away
    // during a download is not held by it.
    const std::weak_ptr<Images> images = m_images;
    const QUrl url = *mainImgURL;
    // A photo the cache holds in memory fills the thumbnail before load() returns.
    platform::ImageLoader::shared()
        .load(url, platform::ImagePriority::High,
            [images, url](const platform::ImageLoadResult& result) {
                const auto state = images.lock();
                // Dropped are a failed load, a result for a record that is gone, and a late photo
                // of an address that has changed in the meantime.
                if (!result.succeeded() || !state || state->thumbUrl != url)
                    return;
                state->thumbImage = result.image;
            })
        .detach();
}

void Property::preloadMainImagesForPropertyList(const QList<std::shared_ptr<Property>>& listings)
{
    for (const auto& listing : listings) {
        // Null entries are passed over. The photos go to the shared loader and no listing's
        // thumbnail is set here.
        if (listing)
            listing->preloadMainImage();
    }
}

void Property::preloadMainImage(platform::ImagePriority priority)
{
    // Without an address there is nothing to fetch. The callback below is empty because only the
    // loader's cache is meant to be filled.
    if (!mainImgURL)
        return;
    // The loader keeps what it downloads under the address's absolute text, the key cells ask for.
    platform::ImageLoader::shared().load(*mainImgURL, priority, [](const platform::ImageLoadResult&) {}).detach();
}

void Property::preloadSimilarAndOtherInBuildingImages()
{
    // Asking for the two lists turns their stored entries into listings if that has not happened
    // yet. Their photos are requested at low priority.
    for (const auto* list : { &similar(), &inBuilding() })
        for (const std::shared_ptr<Property>& listing : *list)
            if (listing)
                listing->preloadMainImage(platform::ImagePriority::Low);
}

QString Property::mainImagePath() const
{
    return QDir(platform::FileLocations::documents()).filePath(mainImageFileName());
}

std::optional<QImage> Property::mainImg() const
{
    // Read from disk at each call. A missing or unreadable file gives a null image, which is
    // answered as nothing.
    const QImage image(mainImagePath());
    return image.isNull() ? std::nullopt : std::optional<QImage>(image);
}

void Property::setMainImg(const std::optional<QImage>& image)
{
    // An absent or null image changes nothing; in particular it does not delete the file already
    // stored.
    if (!image || image->isNull())
        return;
    // The PNG is made in memory first, so an image that cannot be encoded leaves the stored file
    // untouched.
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !image->save(&buffer, "PNG") || data.isEmpty())
        return;
    // QSaveFile writes to a temporary file and puts it in place on commit(). If opening fails or
    // not all bytes are written, commit() is not called and the earlier picture remains.
    QSaveFile file(mainImagePath());
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        file.commit();
}
