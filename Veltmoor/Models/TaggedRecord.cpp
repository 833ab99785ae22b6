#include "Veltmoor/Models/TaggedRecord.h"

#include "platform/core/Json.h"

#include <QJsonArray>

TagList tagsFromJson(const QJsonObject& rawData)
{
    TagList tags;
    const auto list = platform::json::array(rawData, u"tags");
    if (!list)
        return tags;
    for (const QJsonValue& entry : *list) {
        if (auto object = platform::json::object(entry))
            tags.append(std::make_shared<Tag>(*object));
    }
    return tags;
}
