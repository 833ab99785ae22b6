#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class User;

// A person discussions can be filtered to: a chat partner or a contact entry.
class ShortContact
{
public:
    ShortContact() = default;
    ShortContact(const std::optional<QString>& email, const std::optional<QString>& firstName,
        const std::optional<QString>& lastName);
    // "email", "first_name" and "last_name" where they are texts; others stay unset.
    explicit ShortContact(const QJsonObject& rawData);
    // The discussion partner a user is: their e-mail, first and last name.
    explicit ShortContact(const User& user);

    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
};
