#pragma once

#include "platform/core/Coding.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

// The root of every record the server sends. It holds the server identifier and fixes how a
// record is built and archived: a record is built from its JSON object, archived under the same
// keys, and restored by reading the archive back into a JSON object (decodeToDict) and building
// the record from that, so the archive and the server's answer go through one constructor.
// Records are held by std::shared_ptr and compared by identifier.
//
// A subclass:
//   - declares its keys as static texts named k...Key,
//   - reads its keys with the strict reads of platform/core/Json.h in its JSON constructor,
//     after the base constructor has set the identifier,
//   - overrides encode() (calling BaseModel::encode first) and decodeToDict() (starting from
//     BaseModel::decodeToDict), and restores with fromCoder = decodeToDict + JSON constructor.
class BaseModel : public platform::Coding
{
public:
    static const QString kObjectIdKey;

    // A record with the identifier "0".
    BaseModel();
    // The identifier from "id": a text as it is, a whole number as its decimal text, anything
    // else (missing, null, fractional, a list or an object) "NA".
    explicit BaseModel(const QJsonObject& rawData);
    ~BaseModel() override = default;

    virtual QString objectId() const { return m_objectId; }
    virtual void setObjectId(const QString& objectId) { m_objectId = objectId; }

    // Keyed archiving.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    // Writes objectId() (through the accessor, so overrides apply) as a text under "id".
    void encode(platform::KeyedArchiver& archiver) const override;
    // {"id": text} when the archive holds a text under "id"; otherwise empty.
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<BaseModel> fromCoder(platform::KeyedUnarchiver& coder);

    // Same identifier, whatever the two records' classes.
    bool isEqual(const BaseModel* other) const { return other && other->objectId() == objectId(); }
    friend bool operator==(const BaseModel& a, const BaseModel& b) { return a.isEqual(&b); }

private:
    QString m_objectId = QStringLiteral("0");
};

// Agrees with the identifier equality.
inline size_t qHash(const BaseModel& record, size_t seed = 0)
{
    return qHash(record.objectId(), seed);
}
