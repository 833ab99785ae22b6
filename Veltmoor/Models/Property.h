#pragma once

#include "Veltmoor/Models/TaggedRecord.h"
#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>

// A listing as the service describes it.
class Property : public BaseModel
{
public:
    Property() = default;
    explicit Property(const QJsonObject& rawData);

    const TagList& tags() const { return m_tags; }
    void setTags(const TagList& tags) { m_tags = tags; }

private:
    TagList m_tags;
};
