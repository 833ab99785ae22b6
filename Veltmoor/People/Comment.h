#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>

// One message of a discussion.
class Comment : public BaseModel
{
public:
    explicit Comment(const QJsonObject& rawData);

    // When the message was last changed ("updated_at_timestamp", "yyyy-MM-dd HH:mm:ss:SSS ZZZZ"); none
    // when the answer gives no readable time.
    std::optional<QDateTime> updatedDateTimestamp;

    // The service's time text of a message, or none.
    static std::optional<QDateTime> timestampFromText(const QString& text);
};
