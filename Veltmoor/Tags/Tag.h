#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// A user's named label on listings and buildings. Tags belong to one user.
class Tag : public BaseModel
{
public:
    static const QString kNameKey;
    static const QString kTextKey;
    static const QString kTagIdKey;
    static const QString kTaggingsCountKey;
    static const QString kTaggerIdKey;
    static const QString kAlertKey;
    static const QString kClientIdKey;
    static const QString kFullNameKey;
    static const QString kContextKey;

    Tag() = default;
    // The name from "name", or from "text" when there is no "name"; the identifier from "id", or from
    // "tag_id" when "id" holds none.
    explicit Tag(const QJsonObject& rawData);
    // As the constructor, but no tag at all when neither "name" nor "text" is a text.
    static std::shared_ptr<Tag> fromRawData(const QJsonObject& rawData);

    // The display name; screens may change it while editing.
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The name as the service gave it: the one to send back when asking for the tag's items.
    QString originalName() const { return m_originalName; }
    void setOriginalName(const QString& name) { m_originalName = name; }

    std::optional<qint64> taggingsCount() const { return m_taggingsCount; }
    std::optional<qint64> taggerId() const { return m_taggerId; }
    std::optional<bool> alert() const { return m_alert; }
    void setAlert(std::optional<bool> alert) { m_alert = alert; }
    std::optional<qint64> clientId() const { return m_clientId; }
    std::optional<QString> fullName() const { return m_fullName; }
    // "system" or "tag".
    std::optional<QString> context() const { return m_context; }
    // One tag for the user: the same name as the service gave it and the same context.
    bool isSameTag(const Tag& other) const
    {
        return m_originalName == other.m_originalName && m_context == other.m_context;
    }

private:
    QString m_name;
    QString m_originalName;
    std::optional<qint64> m_taggingsCount;
    std::optional<qint64> m_taggerId;
    std::optional<bool> m_alert;
    std::optional<qint64> m_clientId;
    std::optional<QString> m_fullName;
    std::optional<QString> m_context;
};
