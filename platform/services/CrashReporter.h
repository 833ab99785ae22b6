#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform::services {

class CrashReporterDelegate
{
public:
    virtual ~CrashReporterDelegate() = default;
    // The previous run of the app ended without a clean exit. Called once, on the main
    // thread, on a later turn of the event loop after startSession(). Answer `send` true
    // to keep the report.
    virtual void crashReporterDidDetectCrashOnPreviousLaunch(std::function<void(bool send)> completion) = 0;
};

// The crash reporter: breadcrumbs, custom events and the user identity go with a report,
// and a crash of the previous run is told at start.
class CrashReporter
{
public:
    // The installed reporter (a LocalCrashReporter unless a test installed another).
    static CrashReporter& shared();
    // Installs `reporter`; nullptr goes back to a fresh local one.
    static void setShared(std::shared_ptr<CrashReporter> reporter);

    virtual ~CrashReporter() = default;

    // Not owned; it must outlive the reporter or be unset first.
    virtual void setDelegate(CrashReporterDelegate* delegate) = 0;
    // Starts watching this run; tells the delegate when the previous run crashed.
    virtual void startSession() = 0;
    // A clean exit: the next start will not report a crash.
    virtual void endSession() = 0;
    virtual bool didCrashOnPreviousLaunch() const = 0;

    virtual void leaveBreadcrumb(const QString& text) = 0;
    virtual void logEvent(const QString& name, const QVariantMap& attributes = {}) = 0;
    virtual void setUserIdentity(const QString& email, const QString& identifier, const QString& name) = 0;
};

} // namespace platform::services
