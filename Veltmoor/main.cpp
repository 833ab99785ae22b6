// veltmoor: the app.
#include "App/LaunchOptions.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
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
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "veltmoor: this machine has no display (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Run it under a virtual display:  xvfb-run -a veltmoor\n"
                     "or with no window at all:        QT_QPA_PLATFORM=offscreen veltmoor\n");
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Veltmoor"));
    QApplication::setApplicationName(QStringLiteral("Veltmoor"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Veltmoor"));
    if (options->idiom == LaunchOptions::Idiom::tablet)
        window.setFixedSize(1024, 1366);
    else
        window.setFixedSize(390, 844);
    window.show();
    return app.exec();
}
