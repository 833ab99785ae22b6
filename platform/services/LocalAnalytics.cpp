/*
 * Forwards analytics calls to the shared EventLog and sends nothing elsewhere itself; the
 * identifier is the one value held here, behind a mutex.
 */
#include "platform/services/LocalAnalytics.h"

#include "platform/services/EventLog.h"

namespace platform::services {

void LocalAnalytics::setAppId(const QString& appId)
{
    {
        // The inner block releases the mutex before record(), which takes the log's own lock and
        // writes a file.
        std::lock_guard lock(m_mutex);
        m_appId = appId;
    }
    EventLog::shared().record(QStringLiteral("analytics"), QStringLiteral("config"), QStringLiteral("appId"),
        { { QStringLiteral("appId"), appId } });
}

QString LocalAnalytics::appId() const
{
    std::lock_guard lock(m_mutex);
    return m_appId;
}

void LocalAnalytics::logEvent(const QString& name, const QVariantMap& attributes)
{
    EventLog::shared().record(QStringLiteral("analytics"), QStringLiteral("event"), name, attributes);
}

} // namespace platform::services
