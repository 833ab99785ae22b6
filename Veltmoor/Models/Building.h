#pragma once

#include "Veltmoor/Models/TaggedRecord.h"
#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A building as the service describes it.
class Building : public BaseModel
{
public:
    Building() = default;
    // Never fails: keys that are missing or of another kind leave their fields absent.
    explicit Building(const QJsonObject& rawData);

    const TagList& tags() const { return m_tags; }
    void setTags(const TagList& tags) { m_tags = tags; }

    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> slug;

private:
    TagList m_tags;
};
