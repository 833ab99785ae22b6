#include "Veltmoor/Network/RequestErrorLog.h"

#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/services/SecretMasking.h"

#include <QStringList>

namespace {

QString kindOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("list");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

namespace utils {

QString describeParameterShape(const std::optional<QJsonObject>& parameters)
{
    if (!parameters || parameters->isEmpty())
        return QStringLiteral("{}");
    QStringList entries;
    for (auto it = parameters->begin(); it != parameters->end(); ++it)
        entries << QStringLiteral("\"%1\": %2").arg(it.key(), kindOf(it.value()));
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QVariantMap logInfoForRequestError(
    const QString& url, const std::optional<QJsonObject>& parameters, const platform::Error& error)
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    QVariantMap attributes;
    attributes.insert(QStringLiteral("error_code"), QStringLiteral("c%1").arg(error.code));
    attributes.insert(QStringLiteral("user_email"), user ? user->email() : QString());
    attributes.insert(QStringLiteral("url"), platform::services::maskSecretsInUrl(url));
    attributes.insert(QStringLiteral("user_id"), user ? user->objectId() : QStringLiteral("UNKNOWN OR GUEST"));
    attributes.insert(QStringLiteral("parameters"), describeParameterShape(parameters));
    return attributes;
}

} // namespace utils
