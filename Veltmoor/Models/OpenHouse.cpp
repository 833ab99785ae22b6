/*
 * Reads an open house from JSON and keeps it in a keyed archive. The textSlots table pairs each
 * text key with its member, and the constructor, encode() and decodeToDict() all walk it, so one
 * new row gives a text field all three steps. Times and flags are written out by hand in the same
 * three places. fromCoder() decodes into a dictionary with the original JSON keys and passes it to
 * the ordinary constructor, so a restored record follows the same reading rules as a fresh one.
 */
#include "Veltmoor/Models/OpenHouse.h"

#include "Veltmoor/Models/ServiceTimestamp.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

const QString OpenHouse::kListingAgentKey = QStringLiteral("listing_agent_id");
const QString OpenHouse::kStartTimeKey = QStringLiteral("start_time");
const QString OpenHouse::kEndTimeKey = QStringLiteral("end_time");
const QString OpenHouse::kDateKey = QStringLiteral("date");
const QString OpenHouse::kStartStringKey = QStringLiteral("start_string");
const QString OpenHouse::kEndStringKey = QStringLiteral("end_string");
const QString OpenHouse::kPublicKey = QStringLiteral("public");
const QString OpenHouse::kByAppointmentOnlyKey = QStringLiteral("by_appointment_only");
const QString OpenHouse::kRemarksKey = QStringLiteral("remarks");
const QString OpenHouse::kListingIDKey = QStringLiteral("listing_id");
const QString OpenHouse::kPropertyIDKey = QStringLiteral("property_id");
const QString OpenHouse::kRetsOpenHouseIDKey = QStringLiteral("rets_open_house_id");
const QString OpenHouse::kMLSIDKey = QStringLiteral("mls_id");
const QString OpenHouse::kCreatedAtKey = QStringLiteral("created_at");
const QString OpenHouse::kUpdatedAtKey = QStringLiteral("updated_at");
const QString OpenHouse::kRebnyIDKey = QStringLiteral("rebny_id");

namespace {

// One text field: the key it has in both JSON and archive, and the member that holds it.
struct TextSlot
{
    // The address of the key, not a copy, so filling the table does not depend on the key
    // constants having been constructed first.
    const QString* key;
    std::optional<QString> OpenHouse::*member;
};

// The text fields in the order of the record.
const TextSlot textSlots[] = {
    { &OpenHouse::kListingAgentKey, &OpenHouse::listingAgentID },
    { &OpenHouse::kDateKey, &OpenHouse::dateString },
    { &OpenHouse::kStartStringKey, &OpenHouse::startString },
    { &OpenHouse::kEndStringKey, &OpenHouse::endString },
    { &OpenHouse::kRemarksKey, &OpenHouse::remarks },
    { &OpenHouse::kListingIDKey, &OpenHouse::listingID },
};

} // namespace

OpenHouse::OpenHouse(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    for (const auto& slot : textSlots)
        this->*slot.member = platform::json::string(rawData, *slot.key);
    startTime = ServiceTimestamp::read(rawData, kStartTimeKey);
    endTime = ServiceTimestamp::read(rawData, kEndTimeKey);
    isPublic = platform::json::boolean(rawData, kPublicKey);
    byAppointmentOnly = platform::json::boolean(rawData, kByAppointmentOnlyKey);
}

QString OpenHouse::codingClassName()
{
    return QStringLiteral("Veltmoor.OpenHouse");
}

void OpenHouse::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    for (const auto& slot : textSlots) {
        // This asks whether the text is present, not whether it has content: an empty text is
        // still written.
        if (const auto& text = this->*slot.member)
            archiver.encodeString(*text, *slot.key);
    }
    if (startTime && startTime->isValid())
        archiver.encodeDate(*startTime, kStartTimeKey);
    if (endTime && endTime->isValid())
        archiver.encodeDate(*endTime, kEndTimeKey);
    // Presence again, not truth: a known false is written, and only an unknown flag is left out.
    if (isPublic)
        archiver.encodeBool(*isPublic, kPublicKey);
    if (byAppointmentOnly)
        archiver.encodeBool(*byAppointmentOnly, kByAppointmentOnlyKey);
}

QJsonObject OpenHouse::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const auto& slot : textSlots) {
        if (!coder.containsValueForKey(*slot.key))
            continue;
        if (auto text = coder.decodeString(*slot.key))
            dict.insert(*slot.key, *text);
    }
    for (const QString& key : { kStartTimeKey, kEndTimeKey }) {
        if (!coder.containsValueForKey(key))
            continue;
        // The constructor reads times as service timestamps, so the stored date is turned back
        // into that text. An invalid date is left out and the time stays absent.
        if (auto date = coder.decodeDate(key); date && date->isValid())
            dict.insert(key, ServiceTimestamp::text(*date));
    }
    // Only a stored Boolean: anything else in a damaged archive leaves the flag absent rather
    // than false.
    for (const QString& key : { kPublicKey, kByAppointmentOnlyKey }) {
        if (const QVariant value = coder.decodeValue(key); value.typeId() == QMetaType::Bool)
            dict.insert(key, value.toBool());
    }
    return dict;
}

std::shared_ptr<OpenHouse> OpenHouse::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<OpenHouse>(decodeToDict(coder));
}
