#pragma once

#include <QJsonObject>
#include <QString>

class User;

// A person discussions can be narrowed to: a chat partner or a contact entry. Discussions are matched
// to a contact by its e-mail address.
class ShortContact
{
public:
    ShortContact() = default;
    ShortContact(const QString& email, const QString& firstName, const QString& lastName);
    // "email", "first_name" and "last_name" where they are texts; the others stay empty.
    explicit ShortContact(const QJsonObject& rawData);
    // The discussion partner a user is: their e-mail, first and last name (empty without one).
    explicit ShortContact(const User& user);

    // "First Last", else the first name, else the last name (maybe empty). Names count as they are
    // stored: a name of blanks is not empty.
    QString fullName() const;
    // What a typed search is looked for in: the e-mail address, the first and the last name joined by
    // spaces, lower-cased; so "first last" finds the contact and "last first" does not.
    QString searchText() const;

    QString email;
    QString firstName;
    QString lastName;
};
