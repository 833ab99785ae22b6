#include "Veltmoor/Models/Property.h"

Property::Property(const QJsonObject& rawData)
    : BaseModel(rawData)
    , m_tags(tagsFromJson(rawData))
{
}
