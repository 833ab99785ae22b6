/*
 * Turns a draft into JSON and back, and composes the title under which it is shown. Reading is
 * lenient: a bad field falls back to an empty or default value, and only an unusable id rejects
 * the draft. The unit's figures go through one table of keys and members used in both directions,
 * so reading and writing cannot disagree on a key. Ids, whether of the draft, its building or its
 * pictures, pass through the same whole-number reader and must be above zero.
 */
#include "Veltmoor/MyListings/ListingDraft.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/MyListings/Listing.h"
#include "platform/core/DateFormatter.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "platform/core/Json.h"

#include <QJsonArray>

#include <array>
#include <utility>

namespace json = platform::json;

namespace {

// A whole number, or a text of one.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (const std::optional<qint64> number = json::integer(value))
        return number;
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    // The whole trimmed text must be a number that fits 64 bits: " 42 " gives 42, while "", "4.5"
    // and "42a" clear ok and give nothing.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// A figure the agent typed: text as it is, a number as its shortest text.
QString figure(const QJsonObject& unit, const QString& key)
{
    const QJsonValue value = unit.value(key);
    if (const std::optional<QString> text = json::string(value))
        return *text;
    if (const std::optional<double> number = json::number(value))
        return json::shortestText(*number);
    // A missing key, null, bool, array or object ends up here as an empty figure, the same as one
    // the agent never typed.
    return QString();
}

// A figure added to Unit is neither read nor written until it has a row here, and the array's size
// of 8 has to grow with it.
std::array<std::pair<QString, QString ListingDraft::Unit::*>, 8> unitFields()
{
    return { { { QStringLiteral("unit"), &ListingDraft::Unit::unit },
        { QStringLiteral("num_bedrooms"), &ListingDraft::Unit::numBedrooms },
        { QStringLiteral("num_baths"), &ListingDraft::Unit::numBaths },
        { QStringLiteral("num_rooms"), &ListingDraft::Unit::numRooms },
        { QStringLiteral("listing_price"), &ListingDraft::Unit::listingPrice },
        { QStringLiteral("sqft"), &ListingDraft::Unit::sqft },
        { QStringLiteral("monthly_payment"), &ListingDraft::Unit::monthlyPayment },
        { QStringLiteral("real_estate_tax"), &ListingDraft::Unit::realEstateTax } } };
}

QList<qint64> idList(const QJsonObject& json, const QString& key)
{
    QList<qint64> ids;
    for (const QJsonValue& value : json::array(json, key).value_or(QJsonArray())) {
        // Bad entries are skipped and the others keep their order, which is the order of the
        // pictures: ["7", 0, "x", 9] becomes [7, 9]. Repeated ids are kept.
        if (const std::optional<qint64> id = wholeNumber(value); id && *id > 0)
            ids.append(*id);
    }
    return ids;
}

QJsonArray idArray(const QList<qint64>& ids)
{
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    return array;
}

} // namespace

QString ListingDraft::title() const
{
    // Signs and the spaces around them are peeled off until none leads: "# #4B" becomes "4B". A
    // lone "#" becomes empty, which counts as no unit, so the title is the street alone.
    QString number = unit.unit.trimmed();
    // The agent may have typed the sign the address puts before the unit.
    while (number.startsWith(QLatin1Char('#')))
        number = number.mid(1).trimmed();
    const QString street = address.trimmed();
    if (number.isEmpty())
        return street;
    if (street.isEmpty())
        return QStringLiteral("#") + number;
    return street + QStringLiteral(" #") + number;
}

QString ListingDraft::statusText(Status status)
{
    return status == Status::submitted ? QStringLiteral("submitted") : QStringLiteral("draft");
}

std::optional<ListingDraft> ListingDraft::fromJSON(const QJsonObject& object)
{
    const std::optional<qint64> id = wholeNumber(object.value(Listing::kDraftIdKey));
    // Zero is the id of a draft not yet stored, so it is refused here like an unreadable one.
    if (!id || *id <= 0)
        return std::nullopt;
    ListingDraft draft;
    draft.id = *id;
    // A missing status or one with another text reads as draft; only the exact word "submitted"
    // counts.
    draft.status = json::string(object, Listing::kDraftStatusKey) == QLatin1String("submitted") ? Status::submitted
                                                                                                 : Status::draft;
    // Unlike the draft's own id, a bad building id costs only itself: buildingId stays empty and
    // reading goes on.
    if (const std::optional<qint64> building = wholeNumber(object.value(Listing::kBuildingIdKey)); building && *building > 0)
        draft.buildingId = building;
    draft.address = json::string(object, Listing::kAddressKey).value_or(QString());
    draft.neighborhood = json::string(object, Listing::kNeighborhoodKey).value_or(QString());
    draft.description = json::string(object, Listing::kDescriptionKey).value_or(QString());
    for (const QJsonValue& value : json::array(object, Listing::kFeaturesKey).value_or(QJsonArray())) {
        // toString() gives an empty string for a value that is not text, so the isString() test
        // below is what keeps such values out. A repeated feature is dropped and its first place
        // kept.
        const std::optional<EntityFeature> feature = EntityFeature::fromRawValue(value.toString());
        if (value.isString() && feature && !draft.features.contains(*feature))
            draft.features.append(*feature);
    }
    // Without a unit object the loop below runs over an empty one and leaves each figure empty.
    const QJsonObject unit = json::object(object, Listing::kUnitKey).value_or(QJsonObject());
    for (const auto& [key, field] : unitFields())
        draft.unit.*field = figure(unit, key);
    draft.photos = idList(object, Listing::kPhotosKey);
    draft.floorplans = idList(object, Listing::kFloorplansKey);
    if (const std::optional<QString> text = json::string(object, Listing::kUpdatedAtKey))
        draft.updatedAt = Constants::API::Elasticsearch::DateFormatter().date(*text);
    return draft;
}

QJsonObject ListingDraft::toJSON() const
{
    QJsonArray featureTexts;
    for (const EntityFeature feature : features)
        featureTexts.append(feature.rawValue());
    QJsonObject unitObject;
    // Figures go out as text even if they came in as numbers, and empty ones are written too, so a
    // cleared field is part of the body.
    for (const auto& [key, field] : unitFields())
        unitObject.insert(key, unit.*field);
    // A draft without a building writes an explicit null and does not drop the key.
    return QJsonObject { { Listing::kDraftStatusKey, statusText(status) },
        { Listing::kBuildingIdKey, buildingId ? QJsonValue(*buildingId) : QJsonValue() },
        { Listing::kAddressKey, address }, { Listing::kNeighborhoodKey, neighborhood },
        { Listing::kFeaturesKey, featureTexts }, { Listing::kUnitKey, unitObject },
        { Listing::kDescriptionKey, description }, { Listing::kPhotosKey, idArray(photos) },
        { Listing::kFloorplansKey, idArray(floorplans) } };
}
