#include "Veltmoor/Search/Amenity.h"

#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "platform/core/Json.h"

namespace {

QStringList rawValues(const QList<AmenityType>& types)
{
    QStringList keys;
    keys.reserve(types.size());
    for (const AmenityType& type : types)
        keys.append(type.rawValue());
    return keys;
}

} // namespace

Amenity::Amenity() = default;

namespace {

// A flag's value as an amenity's state: a text by its meaning, true/false (or 1/0) as it is;
// anything else is no answer.
BoolState stateOf(const QJsonValue& state)
{
    if (const std::optional<QString> text = platform::json::string(state))
        return StringExtension::boolValue(*text) ? BoolState::yes : BoolState::no;
    if (const std::optional<bool> flag = platform::json::boolean(state))
        return *flag ? BoolState::yes : BoolState::no;
    return BoolState::ignore;
}

} // namespace

Amenity::Amenity(const QString& key, const QJsonValue& state)
    : m_type(AmenityType::fromRawValue(key).value_or(AmenityType::none))
    , m_state(stateOf(state))
{
}

std::shared_ptr<Amenity> Amenity::copy() const
{
    std::shared_ptr<Amenity> duplicate(new Amenity);
    duplicate->m_type = m_type;
    duplicate->m_state = m_state;
    return duplicate;
}

QStringList Amenity::searchKeys()
{
    return rawValues(AmenityType::searchTypes());
}

QStringList Amenity::listingKeys()
{
    return rawValues(AmenityType::listingTypes());
}

QList<std::shared_ptr<Amenity>> Amenity::parse(const QJsonObject& object, const QStringList& forKeys, bool onlyTrueState)
{
    QList<std::shared_ptr<Amenity>> amenities;
    for (const QString& key : forKeys) {
        const QJsonValue value = object.value(key);
        // Left out or not true: never asked for. (A listing carries every flag, most of them false.)
        if (onlyTrueState && (value.isUndefined() || stateOf(value) != BoolState::yes))
            continue;
        auto amenity = std::make_shared<Amenity>(key, value);
        if (!onlyTrueState || amenity->state() == BoolState::yes)
            amenities.append(std::move(amenity));
    }
    return amenities;
}

std::optional<QString> Amenity::http() const
{
    switch (BoolState::Value(m_state)) {
    case BoolState::yes:
        return m_type.toParam(true);
    case BoolState::no:
        return m_type.toParam(false);
    case BoolState::ignore:
        break;
    }
    return std::nullopt;
}

std::optional<QJsonObject> Amenity::json() const
{
    if (m_state == BoolState::ignore)
        return std::nullopt;
    return QJsonObject { { m_type.rawValue(), m_state == BoolState::yes ? QStringLiteral("true") : QStringLiteral("false") } };
}
