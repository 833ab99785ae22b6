/*
 * Reads each setting afresh on every call, so a changed variable or preference shows at the next
 * read. The named keys pass through value(), which adds the prefix, to setting(), which picks the
 * source; the market site uses setting() directly.
 */
#include "Veltmoor/App/BuildSettings.h"

#include "platform/core/PreferenceStore.h"
#include "Veltmoor/Network/APIClient.h"

#include <QtGlobal>

namespace BuildSettings {

QString value(const QString& name, const char* environmentVariable)
{
    return setting(QStringLiteral("BuildSettings.") + name, environmentVariable);
}

QString setting(const QString& preferenceKey, const char* environmentVariable)
{
    // Trimming before the test makes a variable of blanks count as unset, so the preference is
    // still consulted.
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

QUrl marketSiteURL()
{
    QUrl site(setting(QStringLiteral("MarketSiteURL"), "VELTMOOR_MARKET_SITE_URL"));
    const QString scheme = site.scheme().toLower();
    // A bare host name without a scheme parses as a path, leaves the host empty and falls through
    // to the service.
    if (site.isValid() && !site.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        return site.adjusted(QUrl::StripTrailingSlash);
    const QUrl service(APIClient::rootURL());
    QUrl fallback;
    // Only these three parts are copied, so a path in the root URL stays out of the site's
    // address.
    fallback.setScheme(service.scheme());
    fallback.setHost(service.host());
    fallback.setPort(service.port());
    return fallback;
}

QString marketSiteHost()
{
    const QUrl site = marketSiteURL();
    // port() is -1 when the URL names none; host "shop" with port 8080 gives "shop:8080".
    return site.port() == -1 ? site.host() : QStringLiteral("%1:%2").arg(site.host()).arg(site.port());
}

} // namespace BuildSettings
