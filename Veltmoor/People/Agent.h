#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One agent who represents a listing, as the listing answer names them under "agents".
class Agent
{
public:
    static const QString kAgentImageKey, kEmailKey, kFirstNameKey, kLastNameKey, kIdKey, kInitialsKey, kPhoneKey,
        kBrokerageIDKey, kBrokerageNameKey;

    Agent() = default;
    // Never fails: a value of another kind leaves its field absent.
    explicit Agent(const QJsonObject& rawData);

    // The full name, else the names that exist; nothing when blank or "null".
    std::optional<QString> name() const;
    // The first character of each name present; nothing when there is none.
    std::optional<QString> determineInitials() const;

    std::optional<QString> imageURL;
    std::optional<QString> company;
    std::optional<qint64> brokerageID;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> fullName;
    std::optional<qint64> id;
    std::optional<QString> initials;
    std::optional<QString> phone;
};
