// veltmoor: the app.
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/LaunchOptions.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/Network/APIClient.h"

#include "platform/core/Json.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/ProcessLimits.h"
#include "platform/core/QuitOnSignal.h"
#include "platform/services/LocalPush.h"
#include "platform/services/PushChannel.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenHost.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

const QString appName = QStringLiteral("Veltmoor");

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// `veltmoor --push JSON`: hands one push message to the running app and exits.
int sendPush(const QString& payload)
{
    auto value = platform::json::parse(payload.toUtf8());
    if (!value || !value->isObject()) {
        std::fprintf(stderr, "veltmoor: --push takes a JSON object, such as {\"Code\":\"1\",\"Data\":\"42\"}\n");
        return 2;
    }
    if (!platform::services::PushChannel::sendToRunningInstance(
            platform::services::PushChannel::serverName(appName), payload.toUtf8())) {
        std::fprintf(stderr, "veltmoor: no running Veltmoor took the push message\n");
        return 1;
    }
    return 0;
}

// The channel a second start of the program hands a link to the running app on.
QString linkChannelName()
{
    return platform::services::PushChannel::serverName(appName + QStringLiteral("Links"));
}

// With --exit-after-first-frame: once a window of the app has been painted, prints how long the
// start took and quits, so start-up can be timed from outside.
class FirstFrameWatcher : public QObject
{
public:
    explicit FirstFrameWatcher(const QElapsedTimer& sinceStart)
        : m_sinceStart(sinceStart)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && qobject_cast<platform::Window*>(watched)) {
            m_done = true;
            const qint64 elapsed = m_sinceStart.elapsed();
            // After this paint has finished, not inside it.
            QTimer::singleShot(0, qApp, [elapsed] {
                std::printf("first-frame-ms %lld\n", static_cast<long long>(elapsed));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_sinceStart;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Before any thread: the bounds of the work beside the main thread are the device's.
    platform::limitProcessResources();
    QElapsedTimer sinceStart;
    sinceStart.start();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString error;
    auto options = LaunchOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "veltmoor: %s\n%s", qPrintable(error), qPrintable(LaunchOptions::usage()));
        return 2;
    }
    if (!options->pushPayload.isEmpty()) {
        QCoreApplication app(argc, argv);
        return sendPush(options->pushPayload);
    }
    if (!hasDisplay()) {
        std::fprintf(stderr,
            "veltmoor: this machine has no display (DISPLAY and WAYLAND_DISPLAY are unset).\n"
            "Run it under a virtual display:  xvfb-run -a veltmoor\n"
            "or with no window at all:        QT_QPA_PLATFORM=offscreen veltmoor\n");
        return 2;
    }

    QApplication application(argc, argv);
    // `kill` or Ctrl-C ends the event loop, and the app then stops in order.
    platform::quitOnTerminationSignals();
    QApplication::setOrganizationName(appName);
    QApplication::setApplicationName(appName);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    const bool tablet = options->idiom == LaunchOptions::Idiom::tablet;
    platform::Device::configure(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
    // The tablet's shell turns only to the landscapes, so the tablet starts in one: the screen size and
    // every pane metric taken from it are the landscape ones from the first read on.
    if (tablet)
        platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    platform::Appearance::applyApplicationStyle(application);
    Storyboard::registerScenes();
    if (!options->apiRoot.isEmpty()) {
        APIClient::setRootURL(options->apiRoot.toString(QUrl::StripTrailingSlash));
        // A stand-in server also plays the push-registration service and the web site, unless
        // the settings name others.
        auto& preferences = platform::PreferenceStore::standard();
        if (preferences.stringValue(QStringLiteral("APIRootPushURL")).value_or(QString()).trimmed().isEmpty())
            APIClient::setRootPushURL(options->apiRoot.toString(QUrl::StripTrailingSlash) + QStringLiteral("/push"));
        if (preferences.stringValue(QStringLiteral("UniversalLinkHost")).value_or(QString()).trimmed().isEmpty())
            UniversalLinks::setSiteHost(options->apiRoot.host());
    }

    // `veltmoor LINK` while the app runs: the running app opens it and this start ends here.
    if (!options->link.isEmpty()) {
        const QJsonObject message { { QStringLiteral("url"), options->link.toString(QUrl::FullyEncoded) } };
        if (platform::services::PushChannel::sendToRunningInstance(
                linkChannelName(), QJsonDocument(message).toJson(QJsonDocument::Compact)))
            return 0;
    }

    // Push messages from `veltmoor --push` reach this instance from now on.
    auto push = std::make_shared<platform::services::LocalPush>();
    platform::services::Push::setShared(push);
    push->startListening(platform::services::PushChannel::serverName(appName));

    FirstFrameWatcher firstFrame(sinceStart);
    if (options->exitAfterFirstFrame)
        application.installEventFilter(&firstFrame);

    // The one screen the app's windows live in; the delegate builds and swaps them.
    platform::Screen screen;
    screen.setWindowTitle(appName);
    screen.sizeToDevice();
    AppDelegate delegate;
    auto& platformApplication = platform::Application::shared();
    platformApplication.setDelegate(&delegate);
    platformApplication.launch();
    // On a display smaller than the device, the screen shows whole, scaled down in a host window.
    const std::unique_ptr<platform::ScreenHost> host = platform::ScreenHost::show(screen);
    // What the app shows, written on request for the walk that drives this program from outside
    // (scripts/walk.sh); nothing at all unless its environment variable is set.
    const std::unique_ptr<platform::ViewDump> viewDump = platform::ViewDump::startFromEnvironment();

    // Links from later starts of the program (`veltmoor LINK`).
    platform::services::PushChannel links([&delegate](const QJsonObject& message) {
        const QJsonValue url = message.value(QStringLiteral("url"));
        if (!url.isString()) {
            DebugManager::debug(QStringLiteral("Link message without a \"url\" text ignored"));
            return;
        }
        delegate.openLinkFromOutside(QUrl(url.toString(), QUrl::StrictMode));
    });
    links.listen(linkChannelName());
    if (!options->link.isEmpty())
        delegate.openLinkFromOutside(options->link);
    const int status = application.exec();
    platformApplication.setDelegate(nullptr);
    return status;
}
