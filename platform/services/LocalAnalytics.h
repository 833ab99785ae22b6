#pragma once

#include "platform/services/Analytics.h"

#include <mutex>

namespace platform::services {

// Writes every event to the EventLog under the service "analytics", kind "event"
// (attributes masked there); the identifier setting is recorded as kind "config".
class LocalAnalytics : public Analytics
{
public:
    void setAppId(const QString& appId) override;
    QString appId() const override;
    void logEvent(const QString& name, const QVariantMap& attributes = {}) override;

private:
    mutable std::mutex m_mutex;
    QString m_appId;
};

} // namespace platform::services
