#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>

#include <memory>

// One discussion between an agent and a client about a listing or a building.
class Conversation : public BaseModel
{
public:
    // Never fails: the identifier from "id" as every record reads it.
    explicit Conversation(const QJsonObject& rawData);

    // Keyed archiving: the record's own entries after the base record's "id"; restored through
    // the JSON constructor.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<Conversation> fromCoder(platform::KeyedUnarchiver& coder);
};
