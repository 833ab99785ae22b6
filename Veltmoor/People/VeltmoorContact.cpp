#include "Veltmoor/People/VeltmoorContact.h"

#include "Veltmoor/User/User.h"
#include "platform/core/Json.h"

VeltmoorContact::VeltmoorContact(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    if (const std::optional<QJsonObject> list = platform::json::object(rawData, u"list"))
        groupId = platform::json::integer(*list, u"id");
    if (const std::optional<QJsonObject> person = platform::json::object(rawData, u"user")) {
        user = std::make_shared<User>(*person);
        const QString first = platform::json::string(*person, u"first_name").value_or(QString()).trimmed();
        const QString last = platform::json::string(*person, u"last_name").value_or(QString()).trimmed();
        displayName = QStringList { first, last }.join(QLatin1Char(' ')).trimmed();
        if (displayName.isEmpty())
            displayName = platform::json::string(*person, u"email").value_or(QString());
    }
}
