#include "Veltmoor/People/ShortContact.h"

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
