#include "Veltmoor/Tags/Tag.h"

#include "platform/core/Json.h"

const QString Tag::kNameKey = QStringLiteral("name");
const QString Tag::kTextKey = QStringLiteral("text");
const QString Tag::kTagIdKey = QStringLiteral("tag_id");
const QString Tag::kTaggingsCountKey = QStringLiteral("taggings_count");
const QString Tag::kTaggerIdKey = QStringLiteral("tagger_id");
const QString Tag::kAlertKey = QStringLiteral("alert");
const QString Tag::kClientIdKey = QStringLiteral("client_id");
const QString Tag::kFullNameKey = QStringLiteral("full_name");
const QString Tag::kContextKey = QStringLiteral("context");

Tag::Tag(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    using namespace platform;
    if (auto name = json::string(rawData, kNameKey))
        m_name = *name;
    else if (auto text = json::string(rawData, kTextKey))
        m_name = *text;
    m_originalName = m_name;

    // Some answers name the identifier "tag_id".
    if (!json::integer(rawData, kObjectIdKey) && !json::string(rawData, kObjectIdKey)) {
        if (auto id = json::integer(rawData, kTagIdKey))
            setObjectId(QString::number(*id));
        else if (auto text = json::string(rawData, kTagIdKey))
            setObjectId(*text);
    }

    m_taggingsCount = json::integer(rawData, kTaggingsCountKey);
    m_taggerId = json::integer(rawData, kTaggerIdKey);
    if (rawData.value(kAlertKey).isBool())
        m_alert = rawData.value(kAlertKey).toBool();
    m_clientId = json::integer(rawData, kClientIdKey);
    m_fullName = json::string(rawData, kFullNameKey);
    m_context = json::string(rawData, kContextKey);
}

std::shared_ptr<Tag> Tag::fromRawData(const QJsonObject& rawData)
{
    if (!rawData.value(kNameKey).isString() && !rawData.value(kTextKey).isString())
        return nullptr;
    return std::make_shared<Tag>(rawData);
}
