#include "platform/core/Clock.h"

#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The files that read the system's clock on purpose, each for a time that is not the app's "now":
// the clock itself, stamps of tooling that are matched against other processes' clocks, and
// times the file system or the service keep.
const QStringList kReadTheSystemClock {
    QStringLiteral("platform/core/Clock.cpp"),       // the one source of "now"
    QStringLiteral("platform/ui/ViewDump.cpp"),      // the dump's stamp, read against the display's events
    QStringLiteral("platform/net/HttpTransport.cpp"), // the request trace, beside the stand-in's
    QStringLiteral("platform/net/ImageLoader.cpp"),   // the picture cache's order on disk
    QStringLiteral("Veltmoor/Search/Polygon.cpp"),    // a new boundary's name, as the service keeps it
};

} // namespace

// A date the app shows or decides by ("today", a listing's days on market, a discussion's time, the
// years a report offers) comes from platform::Clock, which the tests fix: one read of the system's
// clock beside it would make a test pass or fail by the day it runs on.
TEST(Clock, TheAppsDatesComeFromTheClockAlone)
{
    const QString root = QDir::cleanPath(testsupport::testDataPath(u"/../.."));
    static const QRegularExpression systemClock(QStringLiteral(
        R"(\bQDateTime::currentDateTime(Utc)?\b|\bQDate::currentDate\b|\bQTime::currentTime\b|)"
        R"(\bcurrent(M)?SecsSinceEpoch\b|\bsystem_clock::now\b|\bstd::time\s*\()"));
    int files = 0;
    for (const QString& top : { QStringLiteral("Veltmoor"), QStringLiteral("platform") }) {
        QDirIterator it(root + u'/' + top, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            ++files;
            if (kReadTheSystemClock.contains(relative))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            int number = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++number;
                if (systemClock.match(line).hasMatch())
                    ADD_FAILURE() << relative.toStdString() << ':' << number
                                  << " reads the system's clock; take platform::Clock::now(): " << line.trimmed().toStdString();
            }
        }
    }
    EXPECT_GT(files, 500) << "the sources were not found under " << root.toStdString();
    for (const QString& allowed : kReadTheSystemClock)
        EXPECT_TRUE(QFile::exists(root + u'/' + allowed)) << allowed.toStdString() << " is gone: take it off the list";
}
