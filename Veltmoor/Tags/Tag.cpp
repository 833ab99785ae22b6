#include "Veltmoor/Tags/Tag.h"

#include "platform/core/Json.h"

Tag::Tag(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    if (auto name = platform::json::string(rawData, u"name"))
        m_name = *name;
    else if (auto text = platform::json::string(rawData, u"text"))
        m_name = *text;
}
