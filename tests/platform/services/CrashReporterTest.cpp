/*
 * Runs the local crash reporter and analytics against a temporary folder and reads back what
 * reached the shared event log. A crash is played by letting a reporter go out of scope without
 * ending its session: its marker file stays, and the next reporter to start finds it. The other
 * tests send texts holding secrets through the reporters and look for them in the log's memory and
 * file. The log is shared by the whole process, so it is emptied before each test.
 */
#include "platform/core/FileLocations.h"
#include "platform/services/EventLog.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalCrashReporter.h"

#include "support/PostedWork.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::services;

namespace {

class RecordingDelegate : public CrashReporterDelegate
{
public:
    void crashReporterDidDetectCrashOnPreviousLaunch(std::function<void(bool)> completion) override
    {
        ++calls;
        // Answers at once, inside the call, so no completion outlives the test.
        completion(true);
    }
    int calls = 0;
};

class CrashReporterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileLocations::setRoot(dir.path());
        EventLog::shared().clear();
    }
    // Runs before the temporary folder is destroyed, so the root no longer points into it when it
    // goes.
    void TearDown() override { FileLocations::setRoot({}); }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(CrashReporterTest, AMissingCleanExitIsReportedAtTheNextStart)
{
    // Declared before the reporters, so it outlives all three of them.
    RecordingDelegate delegate;
    {
        // First run: starts and "crashes" (never ends its session).
        LocalCrashReporter firstRun;
        firstRun.setDelegate(&delegate);
        firstRun.startSession();
        // The folder is new and holds no marker, so a first start doesn't count as following a
        // crash.
        EXPECT_FALSE(firstRun.didCrashOnPreviousLaunch());
        EXPECT_TRUE(QFile::exists(LocalCrashReporter::markerPath()));
    }
    // Runs the work queued so far, so that a count of zero means no call was queued, not merely
    // that one hasn't arrived yet.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(delegate.calls, 0);

    {
        LocalCrashReporter secondRun;
        secondRun.setDelegate(&delegate);
        secondRun.startSession();
        EXPECT_TRUE(secondRun.didCrashOnPreviousLaunch());
        // The delegate hears of it later on the main thread, not inside startSession().
        EXPECT_EQ(delegate.calls, 0);
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.calls == 1; }, 2000));
        EXPECT_EQ(EventLog::shared().entries("crash-reporter", "crash").size(), 1);
        // Ending the session removes the marker; without this the third run would report a crash
        // as well.
        secondRun.endSession();
        EXPECT_FALSE(QFile::exists(LocalCrashReporter::markerPath()));
    }

    LocalCrashReporter thirdRun;
    thirdRun.setDelegate(&delegate);
    thirdRun.startSession();
    EXPECT_FALSE(thirdRun.didCrashOnPreviousLaunch());
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(delegate.calls, 1);
    thirdRun.endSession();
}

TEST_F(CrashReporterTest, BreadcrumbsEventsAndIdentityAreRecordedMaskedInMemoryAndInTheFile)
{
    LocalCrashReporter reporter;
    reporter.leaveBreadcrumb("Navigating to SettingsViewController");
    reporter.leaveBreadcrumb("Receiving SUCCESSFUL server response from request url "
                             "https://h/accounts/auth/cb?access_token=tok-123&x=1, response: "
                             "{\"email\":\"a@b.c\",\"authentication_token\":\"auth-456\"}");
    reporter.logEvent("MemoryWarning");
    reporter.setUserIdentity("a@b.c", "42", "Pat");
    LocalAnalytics analytics;
    analytics.setAppId("123456789");
    // The password sits two maps deep, so masking has to go down into nested values and not just
    // the top level.
    analytics.logEvent("GeneralRequestError",
        { { "url", "https://h/x?access_token=tok-123" },
            { "parameters", QVariantMap { { "user", QVariantMap { { "password", "pw-789" } } } } }, { "code", -999 } });

    const QList<EventLogEntry> crumbs = EventLog::shared().entries("crash-reporter", "breadcrumb");
    ASSERT_EQ(crumbs.size(), 2);
    EXPECT_EQ(crumbs[0].name, "Navigating to SettingsViewController");
    // Only the token's value is replaced; the parameter after it stays readable.
    EXPECT_TRUE(crumbs[1].name.contains("access_token=<redacted>&x=1"));
    EXPECT_EQ(EventLog::shared().entries("crash-reporter", "event").first().name, "MemoryWarning");
    // The identity's email is kept as given, unlike tokens and passwords.
    EXPECT_EQ(EventLog::shared().entries("crash-reporter", "identity").first().attributes["email"], "a@b.c");
    const EventLogEntry event = EventLog::shared().entries("analytics", "event").first();
    EXPECT_EQ(event.name, "GeneralRequestError");
    EXPECT_EQ(event.attributes["code"].toInt(), -999);

    QFile file(EventLog::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    EXPECT_EQ(contents.count('\n'), 6);
    EXPECT_TRUE(contents.contains("Navigating to SettingsViewController"));
    // One secret from each kind of place: a URL parameter, a JSON field inside a text, and a
    // nested attribute.
    for (const char* secret : { "tok-123", "auth-456", "pw-789" }) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(contents.contains(secret));
        // Each entry is turned into JSON as a whole, so names and attributes at any depth are
        // searched.
        for (const EventLogEntry& entry : EventLog::shared().entries())
            EXPECT_FALSE(QJsonDocument(entry.toJson()).toJson().contains(secret));
    }

    EventLog::shared().clear();
    EXPECT_TRUE(EventLog::shared().entries().isEmpty());
}

TEST_F(CrashReporterTest, HugeTextsAreCutAfterMasking)
{
    LocalCrashReporter reporter;
    const QString filler(EventLog::maximumTextLength, QLatin1Char('x'));
    // The text is 20 characters over the limit: 10 fewer x's, then 14 for "?access_token=" and 16
    // for the value. With the value masked as "<redacted>" it is still 14 over, so it has to be
    // cut as well.
    reporter.leaveBreadcrumb(filler.left(EventLog::maximumTextLength - 10) + "?access_token=abcdefghijklmnop");
    const EventLogEntry entry = EventLog::shared().entries("crash-reporter", "breadcrumb").first();
    // One character beyond the limit is allowed for.
    EXPECT_LE(entry.name.size(), EventLog::maximumTextLength + 1);
    EXPECT_FALSE(entry.name.contains("abcdef"));
}
