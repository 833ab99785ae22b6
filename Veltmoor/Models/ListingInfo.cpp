/*
 * Reads a listing's identifier and name; a key without a usable value leaves 0 or an empty name.
 */
#include "Veltmoor/Models/ListingInfo.h"

#include "platform/core/Json.h"

const QString ListingInfo::kID = QStringLiteral("id");
const QString ListingInfo::kName = QStringLiteral("text");

ListingInfo::ListingInfo(const QJsonObject& rawData)
    : id(platform::json::integer(rawData, kID).value_or(0))
    , name(platform::json::string(rawData, kName).value_or(QString()))
{
}
