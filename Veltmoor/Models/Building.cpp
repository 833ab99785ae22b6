#include "Veltmoor/Models/Building.h"

#include "platform/core/Json.h"

Building::Building(const QJsonObject& rawData)
    : BaseModel(rawData)
    , name(platform::json::string(rawData, u"name"))
    , address(platform::json::string(rawData, u"address"))
    , slug(platform::json::string(rawData, u"slug"))
    , m_tags(tagsFromJson(rawData))
{
}
