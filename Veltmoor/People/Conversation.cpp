#include "Veltmoor/People/Conversation.h"

#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

Conversation::Conversation(const QJsonObject& rawData)
    : BaseModel(rawData)
{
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
