#include "Veltmoor/People/ShortContact.h"

#include "Veltmoor/User/User.h"
#include "platform/core/Json.h"

ShortContact::ShortContact(const std::optional<QString>& email, const std::optional<QString>& firstName,
    const std::optional<QString>& lastName)
    : email(email)
    , firstName(firstName)
    , lastName(lastName)
{
}

ShortContact::ShortContact(const QJsonObject& rawData)
    : email(platform::json::string(rawData, u"email"))
    , firstName(platform::json::string(rawData, u"first_name"))
    , lastName(platform::json::string(rawData, u"last_name"))
{
}

ShortContact::ShortContact(const User& user)
    : email(user.email())
    , firstName(user.firstName())
    , lastName(user.lastName())
{
}
