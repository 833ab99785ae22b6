// veltmoor: the app.
#include "Veltmoor/App/LaunchOptions.h"
#include "Veltmoor/App/Storyboard.h"

#include "platform/core/Json.h"
#include "platform/services/LocalPush.h"
#include "platform/services/PushChannel.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>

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

} // namespace

int main(int argc, char** argv)
{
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

    QApplication app(argc, argv);
    QApplication::setOrganizationName(appName);
    QApplication::setApplicationName(appName);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    platform::Device::configure(options->idiom == LaunchOptions::Idiom::tablet ? platform::DeviceProfile::tablet()
                                                                                : platform::DeviceProfile::phone());
    platform::Appearance::applyApplicationStyle(app);
    Storyboard::registerScenes();

    // Push messages from `veltmoor --push` reach this instance from now on.
    auto push = std::make_shared<platform::services::LocalPush>();
    platform::services::Push::setShared(push);
    push->startListening(platform::services::PushChannel::serverName(appName));

    platform::Screen screen;
    screen.setWindowTitle(appName);
    screen.sizeToDevice();
    auto* window = new platform::Window(&screen);
    window->setRootViewController(new platform::ViewController);
    window->makeKeyAndVisible();
    screen.show();
    return app.exec();
}
