#include "Veltmoor/User/Role.h"

QString roleRawValue(Role role)
{
    switch (role) {
    case Role::Client:
        return QStringLiteral("user");
    case Role::Broker:
        return QStringLiteral("broker");
    case Role::Unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

std::optional<Role> roleFromRawValue(const QString& text)
{
    for (auto role : { Role::Client, Role::Broker, Role::Unknown }) {
        if (text == roleRawValue(role))
            return role;
    }
    return std::nullopt;
}
