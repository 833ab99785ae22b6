#pragma once

#include "Veltmoor/Tags/Tag.h"

#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

using TagList = QList<std::shared_ptr<Tag>>;

// The tags of a listing or building answer: "tags" as a list of tag objects, in order, without
// the objects that make no tag (neither "name" nor "text"). Nothing when "tags" is absent or not
// a list of objects, so the tags already held stay.
std::optional<TagList> tagsFromJson(const QJsonObject& rawData);
