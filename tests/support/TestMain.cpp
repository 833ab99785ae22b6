// Test entry point: every suite runs inside a QApplication so that widgets, timers,
// queued calls and the network stack work as they do in the app.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// When a suite's one-time set-up fails (a stand-in server that never started, say), Google Test
// marks each of its tests skipped, and ctest, which runs one test per program, then counts a
// skip, not a failure. The program ends here instead, before the skip is written, so the test
// fails as it should.
class SuiteSetUpFailureEndsTheRun : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (!suite || !suite->ad_hoc_test_result().Failed())
            return;
        std::fprintf(stderr, "[  FAILED  ] %s.%s: its suite failed outside its tests (in its set-up, see above), so it did not run\n",
            test.test_suite_name(), test.name());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
};

// A widget shown before it has a parent becomes a window of its own; put into a screen afterwards, it takes
// the activation with it as it goes (the focus went to nothing, and the next Tab began anew elsewhere), and on
// a display it is mapped for a moment. The offscreen platform says so as the window is put into another:
// that line fails the test that made it.
QtMessageHandler previousMessageHandler = nullptr;

void failOnAViewThatBecameAWindow(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support setParent")))
        ADD_FAILURE() << "a view was shown before it had a parent, so it became a window of its own, then was "
                         "put into another (add it to its superview first, then show it)";
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the app keeps on disk (settings, the documents folder, caches) goes to a home of this run's own,
    // removed at its end: ctest runs many of these programs side by side, and one that read another's compare
    // list or stored account would pass or fail by the order they ran in.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/veltmoor-test-home-XXXXXX"));
    if (home.isValid()) {
        for (const char* name : { "config", "data", "cache", "runtime" })
            QDir(home.path()).mkpath(QString::fromLatin1(name));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
    }
    previousMessageHandler = qInstallMessageHandler(failOnAViewThatBecameAWindow);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VeltmoorTests"));
    QApplication::setApplicationName(QStringLiteral("tests"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpFailureEndsTheRun);
    return RUN_ALL_TESTS();
}
