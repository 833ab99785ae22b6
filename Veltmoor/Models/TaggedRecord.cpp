#include "Veltmoor/Models/TaggedRecord.h"

#include "platform/core/Json.h"

std::optional<TagList> tagsFromJson(const QJsonObject& rawData)
{
    const auto objects = platform::json::arrayOfObjects(rawData, u"tags");
    if (!objects)
        return std::nullopt;
    TagList tags;
    for (const QJsonObject& object : *objects) {
        if (auto tag = Tag::fromRawData(object))
            tags.append(std::move(tag));
    }
    return tags;
}
