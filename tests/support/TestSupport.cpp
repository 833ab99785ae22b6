#include "support/TestSupport.h"

#include "support/PostedWork.h"
#include "support/Slowdown.h"

#include "platform/core/Calendar.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/HttpActivity.h"
#include "platform/net/ImageLoader.h"

#include <QDir>
#include <QMetaObject>
#include <QTimer>

#include <memory>

namespace testsupport {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QDeadlineTimer deadline(qint64(timeoutMs) * kWaitScale);
    // Between two looks at the condition the thread runs the events that come (answers, timers, work
    // posted to it) and sleeps while none does, until the wake-up timer's next tick. A loop that looked
    // again at once, or after a token sleep, took on a small loaded machine the cores that the code
    // under test and the stand-in server need, the more so where the condition moves an animation
    // clock on itself and so makes events of its own at every look.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    bool ticked = false;
    QObject::connect(&wake, &QTimer::timeout, [&ticked] { ticked = true; });
    wake.start(kPollIntervalMs);
    // The first turn runs only what is pending, for the many conditions that hold once the work
    // already posted has run.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        ticked = false;
        while (!ticked) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    return true;
}

bool runPostedSoFar(int timeoutMs)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return true;
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(app, [reached] { *reached = true; }, Qt::QueuedConnection);
    return waitUntil([&] { return *reached; }, timeoutMs);
}

bool waitUntilAnswersAreIn(int timeoutMs)
{
    return waitUntil([] { return platform::unfinishedHttpRequests() == 0; }, timeoutMs)
        && runPostedSoFar(timeoutMs);
}

bool waitUntilPhotosAreIn(int timeoutMs)
{
    for (int round = 0; round < 2; ++round) {
        if (!runPostedSoFar(timeoutMs))
            return false;
        platform::ImageLoader::shared().waitForDiskOperations();
        if (!waitUntilAnswersAreIn(timeoutMs))
            return false;
        platform::ImageLoader::shared().waitForDiskOperations();
    }
    return runPostedSoFar(timeoutMs);
}

TempDir::TempDir()
{
    m_dir.setAutoRemove(true);
}

DeviceTimeZone::DeviceTimeZone(const QByteArray& zoneId)
    : m_previous(qgetenv("TZ"))
    , m_hadOne(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zoneId);
    platform::Calendar::systemTimeZoneDidChange();
}

DeviceTimeZone::~DeviceTimeZone()
{
    if (m_hadOne)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    platform::Calendar::systemTimeZoneDidChange();
}

QString galleryFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery/");
    QDir().mkpath(folder);
    return folder;
}

namespace {

const QStringList& firstTimeTourKeys()
{
    static const QStringList keys = { QStringLiteral("InitialStory"), QStringLiteral("ChartsViewFirstChartCreatedStory"),
        QStringLiteral("CompareViewSingleFirstTimeLoadedStory"),
        QStringLiteral("PropertyDetailViewSingleFirstTimeLoadedStory") };
    return keys;
}

} // namespace

void markFirstTimeToursShown()
{
    for (const QString& key : firstTimeTourKeys())
        platform::PreferenceStore::standard().setBool(key, true);
}

void clearFirstTimeTours()
{
    for (const QString& key : firstTimeTourKeys())
        platform::PreferenceStore::standard().remove(key);
}

} // namespace testsupport
