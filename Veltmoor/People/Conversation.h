#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include "Veltmoor/People/Comment.h"

#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

// One discussion between an agent and a client about a listing or a building.
class Conversation : public BaseModel
{
public:
    // Never fails: the identifier from "id" as every record reads it.
    explicit Conversation(const QJsonObject& rawData);

    // How many discussions the list this one came with holds on the server ("total" of that list).
    int totalConversationsInSet = 0;
    // The messages, oldest first, once loaded; those the answer carried under "comments" until then.
    std::optional<QList<std::shared_ptr<Comment>>> comments;

    // Keyed archiving: the record's own entries after the base record's "id"; restored through
    // the JSON constructor.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<Conversation> fromCoder(platform::KeyedUnarchiver& coder);
};
