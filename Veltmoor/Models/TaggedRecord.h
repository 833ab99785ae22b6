#pragma once

#include "Veltmoor/Tags/Tag.h"

#include <QJsonObject>
#include <QList>

#include <memory>

using TagList = QList<std::shared_ptr<Tag>>;

// The tags of a listing or building answer ("tags": a list of tag objects); entries that are
// not objects are skipped.
TagList tagsFromJson(const QJsonObject& rawData);
