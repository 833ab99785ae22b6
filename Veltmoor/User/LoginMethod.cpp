#include "Veltmoor/User/LoginMethod.h"

QString loginMethodRawValue(LoginMethod method)
{
    switch (method) {
    case LoginMethod::Google:
        return QStringLiteral("google");
    case LoginMethod::Email:
        return QStringLiteral("email");
    case LoginMethod::Unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

std::optional<LoginMethod> loginMethodFromRawValue(const QString& text)
{
    for (auto method : { LoginMethod::Google, LoginMethod::Email, LoginMethod::Unknown }) {
        if (text == loginMethodRawValue(method))
            return method;
    }
    return std::nullopt;
}
