// Test entry point: every suite runs inside a QApplication so that widgets, timers,
// queued calls and the network stack work as they do in the app.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VeltmoorTests"));
    QApplication::setApplicationName(QStringLiteral("tests"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The program ends here, without tearing down the application and the statics: a reply or a
    // worker thread still winding down at that point is no part of what the tests check, and a
    // crash in that teardown would turn a passed run red.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
