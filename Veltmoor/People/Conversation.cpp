#include "Veltmoor/People/Conversation.h"

#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

Conversation::Conversation(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    if (const std::optional<QList<QJsonObject>> messages = platform::json::arrayOfObjects(rawData, u"comments")) {
        QList<std::shared_ptr<Comment>> list;
        for (const QJsonObject& message : *messages)
            list.append(std::make_shared<Comment>(message));
        comments = list;
    }
}

QString Conversation::codingClassName()
{
    return QStringLiteral("Veltmoor.Conversation");
}

void Conversation::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
}

QJsonObject Conversation::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    return BaseModel::decodeToDict(coder);
}

std::shared_ptr<Conversation> Conversation::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<Conversation>(decodeToDict(coder));
}
