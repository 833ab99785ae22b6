#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform::services {

// Usage analytics: named events with attributes, under the app's analytics identifier.
class Analytics
{
public:
    // The installed service (a LocalAnalytics unless a test installed another).
    static Analytics& shared();
    static void setShared(std::shared_ptr<Analytics> analytics);

    virtual ~Analytics() = default;

    virtual void setAppId(const QString& appId) = 0;
    virtual QString appId() const = 0;
    virtual void logEvent(const QString& name, const QVariantMap& attributes = {}) = 0;
};

} // namespace platform::services
