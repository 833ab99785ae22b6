#include "Veltmoor/Models/Building.h"

Building::Building(const QJsonObject& rawData)
    : BaseModel(rawData)
    , m_tags(tagsFromJson(rawData))
{
}
