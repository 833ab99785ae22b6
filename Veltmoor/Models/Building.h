#pragma once

#include "Veltmoor/Models/TaggedRecord.h"
#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>

// A building as the service describes it.
class Building : public BaseModel
{
public:
    Building() = default;
    explicit Building(const QJsonObject& rawData);

    const TagList& tags() const { return m_tags; }
    void setTags(const TagList& tags) { m_tags = tags; }

private:
    TagList m_tags;
};
