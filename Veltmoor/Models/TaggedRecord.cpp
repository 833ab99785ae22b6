/*
 * Turns the tag objects of a JSON record into shared Tag instances.
 */
#include "Veltmoor/Models/TaggedRecord.h"

#include "platform/core/Json.h"

std::optional<TagList> tagsFromJson(const QJsonObject& rawData)
{
    const auto objects = platform::json::arrayOfObjects(rawData, u"tags");
    if (!objects)
        return std::nullopt;
    TagList tags;
    for (const QJsonObject& object : *objects) {
        if (std::optional<Tag> tag = Tag::fromRawData(object))
            tags.append(std::make_shared<Tag>(std::move(*tag)));
    }
    // Can be an empty list, which a caller must tell apart from nothing.
    return tags;
}
