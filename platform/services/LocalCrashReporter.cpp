/*
 * Detects an unclean exit through a marker file and passes everything else it is told to the
 * EventLog. startSession() looks for a leftover marker, writes one for this run and, if one was
 * found, asks the delegate later whether to keep the report. endSession() removes the marker, so
 * it must run on a clean exit; destroying the reporter does not do that.
 */
#include "platform/services/LocalCrashReporter.h"

#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"
#include "platform/core/FileLocations.h"
#include "platform/services/EventLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform::services {

namespace {
const QString service = QStringLiteral("crash-reporter");
}

LocalCrashReporter::LocalCrashReporter() = default;
LocalCrashReporter::~LocalCrashReporter() = default;

QString LocalCrashReporter::markerPath()
{
    return QDir(FileLocations::library()).filePath(QStringLiteral("logs/running.marker"));
}

void LocalCrashReporter::setDelegate(CrashReporterDelegate* delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = delegate;
}

void LocalCrashReporter::startSession()
{
    {
        std::lock_guard lock(m_mutex);
        // A second start in the same run would find this run's own marker and take it for a crash.
        if (m_started)
            return;
        m_started = true;
    }
    const QString path = markerPath();
    QVariantMap previousRun;
    QFile old(path);
    // The file's presence alone decides; unreadable or damaged contents only leave previousRun
    // empty. This has to happen before the new marker replaces the old one.
    m_crashedBefore = old.exists();
    if (m_crashedBefore) {
        if (old.open(QIODevice::ReadOnly))
            previousRun = QJsonDocument::fromJson(old.read(64 * 1024)).object().toVariantMap();
        old.close();
    }

    FileLocations::ensureDirectory(QFileInfo(path).absolutePath());
    QSaveFile marker(path);
    if (marker.open(QIODevice::WriteOnly)) {
        const QJsonObject contents { { QStringLiteral("started"), Clock::now().toUTC().toString(Qt::ISODateWithMs) },
            { QStringLiteral("pid"), QCoreApplication::applicationPid() } };
        marker.write(QJsonDocument(contents).toJson(QJsonDocument::Compact));
        marker.commit();
    }
    EventLog::shared().record(service, QStringLiteral("session"), QStringLiteral("start"));

    if (!m_crashedBefore)
        return;
    dispatchMain(&m_context, [this, previousRun] {
        CrashReporterDelegate* delegate;
        {
            // The delegate is read when the queued call runs, so one set after startSession() is
            // still told. The lock is released before calling it, so it may call setDelegate()
            // itself.
            std::lock_guard lock(m_mutex);
            delegate = m_delegate;
        }
        // Captures no reporter, so the delegate may keep the completion and answer later.
        auto answer = [previousRun](bool send) {
            EventLog::shared().record(service, QStringLiteral("crash"),
                send ? QStringLiteral("report sent") : QStringLiteral("report discarded"), previousRun);
        };
        if (delegate)
            delegate->crashReporterDidDetectCrashOnPreviousLaunch(answer);
        else
            answer(true);
    });
}

void LocalCrashReporter::endSession()
{
    {
        std::lock_guard lock(m_mutex);
        // Without a started session the marker stays, since it may be left from a crash that the
        // next start has to find.
        if (!m_started)
            return;
        m_started = false;
    }
    QFile::remove(markerPath());
    EventLog::shared().record(service, QStringLiteral("session"), QStringLiteral("end"));
}

void LocalCrashReporter::leaveBreadcrumb(const QString& text)
{
    EventLog::shared().record(service, QStringLiteral("breadcrumb"), text);
}

void LocalCrashReporter::logEvent(const QString& name, const QVariantMap& attributes)
{
    EventLog::shared().record(service, QStringLiteral("event"), name, attributes);
}

void LocalCrashReporter::setUserIdentity(const QString& email, const QString& identifier, const QString& name)
{
    EventLog::shared().record(service, QStringLiteral("identity"), QStringLiteral("user"),
        { { QStringLiteral("email"), email }, { QStringLiteral("id"), identifier }, { QStringLiteral("name"), name } });
}

} // namespace platform::services
