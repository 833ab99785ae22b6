#include "Veltmoor/User/Brokerage.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/NotificationCenter.h"

const QString Brokerage::kNameKey = QStringLiteral("name");
const QString Brokerage::kAliasesKey = QStringLiteral("aliases");
const QString Brokerage::kURLKey = QStringLiteral("url");
const QString Brokerage::kDisplayNameKey = QStringLiteral("display_name");
const QString Brokerage::kColorsKey = QStringLiteral("colors");
const QString Brokerage::kShortNameKey = QStringLiteral("short_name");

Brokerage::Brokerage(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    using namespace platform::json;
    m_name = string(rawData, kNameKey);
    m_shortName = string(rawData, kShortNameKey);
    if (auto aliases = arrayOfStrings(rawData, kAliasesKey))
        m_aliases = *aliases;
    m_url = string(rawData, kURLKey);
    m_displayName = string(rawData, kDisplayNameKey);
    if (auto colors = object(rawData, kColorsKey)) {
        m_colors = std::make_shared<ColorModel>(*colors);
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::DidSetColors);
    }
}

QString Brokerage::codingClassName()
{
    return QStringLiteral("Veltmoor.Brokerage");
}

void Brokerage::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    if (m_name)
        archiver.encodeString(*m_name, kNameKey);
    archiver.encodeList(m_aliases, kAliasesKey);
    if (m_url)
        archiver.encodeString(*m_url, kURLKey);
    if (m_displayName)
        archiver.encodeString(*m_displayName, kDisplayNameKey);
    if (m_colors)
        archiver.encodeObject(m_colors, kColorsKey);
}

QJsonObject Brokerage::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const QString* key : { &kNameKey, &kURLKey, &kDisplayNameKey }) {
        if (auto text = coder.decodeString(*key))
            dict.insert(*key, *text);
    }
    if (auto aliases = coder.decodeStringList(kAliasesKey))
        dict.insert(kAliasesKey, QJsonArray::fromStringList(*aliases));
    // The scheme goes back into the server's form, so the constructor reads it the same way.
    if (auto colors = coder.objectReader(kColorsKey, ColorModel::codingClassName()))
        dict.insert(kColorsKey, ColorModel::decodeToDict(*colors));
    return dict;
}

std::shared_ptr<Brokerage> Brokerage::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<Brokerage>(decodeToDict(coder));
}
