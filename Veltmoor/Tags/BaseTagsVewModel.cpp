#include "Veltmoor/Tags/BaseTagsVewModel.h"

#include "Veltmoor/Tags/Tag.h"

#include <algorithm>

TagList BaseTagsVewModel::uniqueTagsFromEntities(const QList<Entity>& entities)
{
    TagList unique;
    for (const Entity& entity : entities) {
        for (const std::shared_ptr<Tag>& tag : entity.tags()) {
            if (!tag)
                continue;
            const bool known = std::any_of(unique.cbegin(), unique.cend(),
                [&tag](const std::shared_ptr<Tag>& other) { return other->isSameTag(*tag); });
            if (!known)
                unique.append(tag);
        }
    }
    return unique;
}
