#pragma once

#include "platform/services/CrashReporter.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <mutex>

namespace platform::services {

// Crash detection by a marker file: startSession() writes FileLocations::library()/logs/
// running.marker and endSession() removes it, so a marker found at start means the
// previous run never reached a clean exit. Everything else goes to the EventLog under the
// service "crash-reporter" (breadcrumbs as kind "breadcrumb", events as "event", the
// identity as "identity", the found crash as "crash" with the old marker's contents).
class LocalCrashReporter : public CrashReporter
{
public:
    LocalCrashReporter();
    ~LocalCrashReporter() override;

    void setDelegate(CrashReporterDelegate* delegate) override;
    void startSession() override;
    void endSession() override;
    bool didCrashOnPreviousLaunch() const override { return m_crashedBefore; }

    void leaveBreadcrumb(const QString& text) override;
    void logEvent(const QString& name, const QVariantMap& attributes = {}) override;
    void setUserIdentity(const QString& email, const QString& identifier, const QString& name) override;

    static QString markerPath();

private:
    mutable std::mutex m_mutex;
    CrashReporterDelegate* m_delegate = nullptr;
    bool m_started = false;
    std::atomic<bool> m_crashedBefore { false };
    // Pending delegate calls are dropped when the reporter goes away first.
    QObject m_context;
};

} // namespace platform::services
