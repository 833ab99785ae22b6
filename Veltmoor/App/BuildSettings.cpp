#include "Veltmoor/App/BuildSettings.h"

#include "platform/core/PreferenceStore.h"

#include <QtGlobal>

namespace BuildSettings {

QString value(const QString& name, const char* environmentVariable)
{
    return setting(QStringLiteral("BuildSettings.") + name, environmentVariable);
}

QString setting(const QString& preferenceKey, const char* environmentVariable)
{
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return platform::PreferenceStore::standard().stringValue(preferenceKey).value_or(QString()).trimmed();
}

QString mapApiKey()
{
    return value(QStringLiteral("mapApiKey"), "VELTMOOR_MAP_API_KEY");
}

QString messagingApiKey()
{
    return value(QStringLiteral("messagingApiKey"), "VELTMOOR_MESSAGING_API_KEY");
}

QString messagingAppId()
{
    return value(QStringLiteral("messagingAppId"), "VELTMOOR_MESSAGING_APP_ID");
}

QString analyticsAppId()
{
    return value(QStringLiteral("analyticsAppId"), "VELTMOOR_ANALYTICS_APP_ID");
}

QString signInClientId()
{
    return value(QStringLiteral("signInClientId"), "VELTMOOR_SIGNIN_CLIENT_ID");
}

} // namespace BuildSettings
