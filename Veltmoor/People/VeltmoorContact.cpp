#include "Veltmoor/People/VeltmoorContact.h"

#include "Veltmoor/User/User.h"
#include "platform/core/Json.h"

const QString VeltmoorContact::kIdKey = QStringLiteral("id");
const QString VeltmoorContact::kUserKey = QStringLiteral("user");
const QString VeltmoorContact::kListKey = QStringLiteral("list");

VeltmoorContact::VeltmoorContact()
    : BaseModel(QJsonObject())
    , user(std::make_shared<User>(QJsonObject()))
{
    displayName = getDisplayName();
}

VeltmoorContact::VeltmoorContact(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    if (const std::optional<QJsonObject> list = platform::json::object(rawData, kListKey)) {
        // Only a whole number names a group; a text identifier leaves the entry ungrouped.
        const QJsonValue id = list->value(kIdKey);
        if (id.isDouble())
            groupId = platform::json::integer(*list, kIdKey);
    }
    if (const std::optional<QJsonObject> person = platform::json::object(rawData, kUserKey))
        user = std::make_shared<User>(*person);
    hasAccount = platform::json::boolean(rawData, QStringLiteral("has_account"));
    note = platform::json::string(rawData, QStringLiteral("note")).value_or(QString()).trimmed();
    waiting = platform::json::boolean(rawData, QStringLiteral("waiting"));
    displayName = getDisplayName();
}

QString VeltmoorContact::getDisplayName() const
{
    if (!user)
        return QString();
    // Names that are there but empty (a person known only by the address typed for them) are no name:
    // the row shows the address, never a blank.
    const std::optional<QString> last = user->lastName();
    if (user->firstName().trimmed().isEmpty() && (!last || last->trimmed().isEmpty()))
        return user->email().toUpper();
    if (last)
        return user->firstName() + QLatin1Char(' ') + *last;
    return user->firstName();
}

bool VeltmoorContact::isEqual(const VeltmoorContact* other) const
{
    if (!other || other->displayName != displayName || other->groupId != groupId)
        return false;
    if (!user || !other->user)
        return !user && !other->user;
    return user->BaseModel::isEqual(other->user.get());
}

QString VeltmoorContact::debugDescription() const
{
    return (user ? user->email() : QString()) + QStringLiteral(" :: ") + getDisplayName() + QLatin1Char(' ');
}
