#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// A failure as it travels through the app: where it comes from (domain), its number, and
// what else is known about it. Plain value; copying is cheap.
struct Error
{
    QString domain;
    int code = 0;
    QVariantMap userInfo;

    Error() = default;
    Error(QString domain, int code, QVariantMap userInfo = {})
        : domain(std::move(domain))
        , code(code)
        , userInfo(std::move(userInfo))
    {
    }

    // The text meant for people: "localizedDescription" or "message" of the user info when
    // present, otherwise a generic sentence naming the domain and code.
    QString localizedDescription() const;
    // Domain, code and user info on one line, for logs (the caller masks secrets).
    QString description() const;

    friend bool operator==(const Error& a, const Error& b)
    {
        return a.domain == b.domain && a.code == b.code && a.userInfo == b.userInfo;
    }
};

} // namespace platform
