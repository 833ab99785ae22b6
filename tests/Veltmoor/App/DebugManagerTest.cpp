/*
 * Checks the development log's switch, line format and counter, that the Testing switches are all
 * false, and the integers and sample users TestObjects supplies. Log output is observed through
 * Qt's message handler: the numbering test installs capture, drives DebugManager and compares what
 * gathered in g_lines. Switch, counter and handler outlive a single test, so that test counts from
 * the number it finds and puts the switch and handler back.
 */
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/TestObjects.h"
#include "Veltmoor/User/User.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList g_lines;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_lines.append(message);
}

TEST(DebugManager, NumbersLinesOnlyWhenOn)
{
    const bool wasOn = DebugManager::isEnabled();
    g_lines.clear();
    auto previous = qInstallMessageHandler(capture);

    DebugManager::setEnabled(true);
    // Expected numbers are relative to this: if first is 7, the two lines carry #7 and #8 and the
    // counter ends at 9.
    const int first = DebugManager::lineCount();
    DebugManager::debug(QStringLiteral("--> [GET] http://127.0.0.1/locked"));
    // An empty message still prints its prefix and uses up a number.
    DebugManager::debug(QString());
    DebugManager::setEnabled(false);
    DebugManager::debug(QStringLiteral("never shown"));

    // Put back before the comparisons, so nothing logged from here on lands in g_lines.
    qInstallMessageHandler(previous);
    DebugManager::setEnabled(wasOn);
    EXPECT_EQ(g_lines,
        (QStringList { QStringLiteral("DEBUG [#%1]: --> [GET] http://127.0.0.1/locked").arg(first),
            QStringLiteral("DEBUG [#%1]: ").arg(first + 1) }));
    EXPECT_EQ(DebugManager::lineCount(), first + 2);
}

TEST(DebugManager, StaysQuietUnlessDebugLoggingWasAskedFor)
{
    // The test run does not ask for debug logging, so a start prints no development lines,
    // whatever the build.
    if (qEnvironmentVariableIsSet("VELTMOOR_DEBUG_LOG"))
        GTEST_SKIP() << "VELTMOOR_DEBUG_LOG is set for this run";
    EXPECT_FALSE(DebugManager::isEnabled());
}

TEST(Testing, EverySwitchIsOff)
{
    EXPECT_FALSE(Testing::ClientCollaboration);
    EXPECT_FALSE(Testing::AgentContacting);
    EXPECT_FALSE(Testing::AsBroker);
    EXPECT_FALSE(Testing::AsClient);
    EXPECT_FALSE(Testing::AsUnknown);
}

TEST(TestObjects, RandomIntegersStayInTheirBoundsAndReachBoth)
{
    QSet<int> seen;
    // With uniform draws, the chance that 300 of them miss one of three values is about 3 ×
    // (2/3)^300, so asking for the full set does not fail at random.
    for (int i = 0; i < 300; ++i)
        seen.insert(TestObjects::randomIntInRange(1, 3));
    EXPECT_EQ(seen, (QSet<int> { 1, 2, 3 }));
    EXPECT_EQ(TestObjects::randomIntInRange(5, 5), 5);
    EXPECT_EQ(TestObjects::randomIntInRange(5, 2), 5) << "an empty range gives its low end";
}

TEST(TestObjects, SampleUsers)
{
    ASSERT_EQ(TestObjects::names().size(), 10);
    for (const QString& name : TestObjects::names())
        EXPECT_EQ(name.split(QLatin1Char(' ')).size(), 2) << name.toStdString();

    const auto user = TestObjects::user(QStringLiteral("Ada Lindqvist"));
    EXPECT_EQ(user->firstName(), QStringLiteral("Ada"));
    EXPECT_EQ(user->lastName(), QStringLiteral("Lindqvist"));
    EXPECT_EQ(user->fullName(), QStringLiteral("Ada Lindqvist"));
    EXPECT_EQ(user->conversationsCount(), 1);
    EXPECT_TRUE(user->company());
    const auto oneWord = TestObjects::user(QStringLiteral("Ungrouped3"));
    EXPECT_EQ(oneWord->firstName(), QStringLiteral("Ungrouped3"));
}

} // namespace
