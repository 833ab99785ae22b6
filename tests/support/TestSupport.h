#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QWindow;

namespace testsupport {

// How long a wait runs the event loop between two looks at its condition.
constexpr int kPollIntervalMs = 5;

// Runs the event loop until `done` answers true or `timeoutMs` passes; returns `done()`. `done` is asked
// at once and then every kPollIntervalMs; meanwhile the thread runs the events that come and sleeps
// while none does.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A temporary folder that lives as long as the object; its path ends without a slash.
class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The device's time zone moved to `zoneId` ("America/Los_Angeles") for the object's life: the TZ
// variable, Qt's local time and the platform's calendars and formatters made meanwhile all follow
// it. The zone before is put back when the object goes.
class DeviceTimeZone
{
public:
    explicit DeviceTimeZone(const QByteArray& zoneId);
    ~DeviceTimeZone();
    DeviceTimeZone(const DeviceTimeZone&) = delete;
    DeviceTimeZone& operator=(const DeviceTimeZone&) = delete;

private:
    QByteArray m_previous;
    bool m_hadOne = false;
};

// A turn of the mouse wheel over `at` (a point of `window`), delivered as a display delivers it. `angleDelta`
// is in eighths of a degree, 120 a notch (negative turns it towards the user, which scrolls down);
// `pixelDelta` is what a trackpad reports beside it.
void deliverWheel(QWindow* window, const QPointF& at, QPoint angleDelta, QPoint pixelDelta = {},
    Qt::KeyboardModifiers modifiers = {});

// gallery/ beside the test program, made if missing, with its trailing slash: where the test run
// writes its pictures for a look by eye.
QString galleryFolder();

// The app's first-time tours recorded as shown in the standard preference store, so that screens under test
// show no hints over what they are tested for; the onboarding and tour tests clear them.
void markFirstTimeToursShown();
void clearFirstTimeTours();

} // namespace testsupport
