#include "Veltmoor/Network/BaseModel.h"

#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

const QString BaseModel::kObjectIdKey = QStringLiteral("id");

BaseModel::BaseModel() = default;

BaseModel::BaseModel(const QJsonObject& rawData)
{
    if (auto text = platform::json::string(rawData, kObjectIdKey))
        m_objectId = *text;
    else if (auto number = platform::json::integer(rawData, kObjectIdKey))
        m_objectId = QString::number(*number);
    else
        m_objectId = QStringLiteral("NA");
}

QString BaseModel::codingClassName()
{
    return QStringLiteral("Veltmoor.BaseModel");
}

void BaseModel::encode(platform::KeyedArchiver& archiver) const
{
    archiver.encodeString(objectId(), kObjectIdKey);
}

QJsonObject BaseModel::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict;
    if (auto id = coder.decodeString(kObjectIdKey))
        dict.insert(kObjectIdKey, *id);
    return dict;
}

std::shared_ptr<BaseModel> BaseModel::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<BaseModel>(decodeToDict(coder));
}
