/*
 * Builds the two texts of an error, one for people and one for logs, from its domain, code and
 * user info.
 */
#include "platform/core/Error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

QString Error::localizedDescription() const
{
    // The first key with non-empty text wins. A number counts too, since it converts to text; an
    // empty or unconvertible entry falls through to the next key, then to the generic sentence.
    for (const char* key : { "localizedDescription", "message" }) {
        const auto it = userInfo.constFind(QString::fromLatin1(key));
        if (it != userInfo.constEnd() && it->canConvert<QString>()) {
            const QString text = it->toString();
            if (!text.isEmpty())
                return text;
        }
    }
    return QStringLiteral("The operation couldn't be completed. (%1 error %2.)").arg(domain).arg(code);
}

QString Error::description() const
{
    QString text = QStringLiteral("Error Domain=%1 Code=%2").arg(domain).arg(code);
    if (!userInfo.isEmpty()) {
        const QJsonObject info = QJsonObject::fromVariantMap(userInfo);
        text += QStringLiteral(" UserInfo=") + QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
    }
    return text;
}

} // namespace platform
