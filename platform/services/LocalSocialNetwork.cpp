/*
 * Stands in for a social network by writing its calls to the EventLog. The one decision it makes
 * is whether a URL belongs to the app, which depends on the scheme kept under the mutex.
 */
#include "platform/services/LocalSocialNetwork.h"

#include "platform/services/EventLog.h"

namespace platform::services {

namespace {
void recordCall(const QString& name, const QVariantMap& attributes = {})
{
    EventLog::shared().record(QStringLiteral("social-network"), QStringLiteral("call"), name, attributes);
}
} // namespace

void LocalSocialNetwork::didFinishLaunching(const QVariantMap& launchOptions)
{
    recordCall(QStringLiteral("didFinishLaunching"), launchOptions);
}

void LocalSocialNetwork::activateApp()
{
    recordCall(QStringLiteral("activateApp"));
}

bool LocalSocialNetwork::handleUrl(const QUrl& url, const QString& sourceApplication, const QString& annotation)
{
    const QString scheme = urlScheme();
    const bool handled = !scheme.isEmpty() && url.isValid() && url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
    recordCall(QStringLiteral("handleUrl"),
        { { QStringLiteral("url"), url.toString(QUrl::FullyEncoded) },
            { QStringLiteral("sourceApplication"), sourceApplication }, { QStringLiteral("annotation"), annotation },
            { QStringLiteral("handled"), handled } });
    return handled;
}

void LocalSocialNetwork::logOut()
{
    recordCall(QStringLiteral("logOut"));
}

void LocalSocialNetwork::setUrlScheme(const QString& scheme)
{
    std::lock_guard lock(m_mutex);
    m_urlScheme = scheme;
}

QString LocalSocialNetwork::urlScheme() const
{
    std::lock_guard lock(m_mutex);
    return m_urlScheme;
}

} // namespace platform::services
