#include "Veltmoor/People/ShortContact.h"

#include "Veltmoor/User/User.h"
#include "platform/core/Json.h"

ShortContact::ShortContact(const QString& email, const QString& firstName, const QString& lastName)
    : email(email)
    , firstName(firstName)
    , lastName(lastName)
{
}

ShortContact::ShortContact(const QJsonObject& rawData)
    : email(platform::json::string(rawData, u"email").value_or(QString()))
    , firstName(platform::json::string(rawData, u"first_name").value_or(QString()))
    , lastName(platform::json::string(rawData, u"last_name").value_or(QString()))
{
}

ShortContact::ShortContact(const User& user)
    : email(user.email())
    , firstName(user.firstName())
    , lastName(user.lastName().value_or(QString()))
{
}

QString ShortContact::fullName() const
{
    if (!firstName.isEmpty() && !lastName.isEmpty())
        return firstName + u' ' + lastName;
    if (!firstName.isEmpty())
        return firstName;
    return lastName;
}

QString ShortContact::searchText() const
{
    return (email + u' ' + firstName + u' ' + lastName).toLower();
}
