#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

using testsupport::StandInServer;

// The fixture other suites rely on: it starts the real program and drives its admin paths.
TEST(StandInServerFixture, StartsOnAFreeLoopbackPortAndCreatesUsers)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    EXPECT_TRUE(server.rootURL().startsWith("http://127.0.0.1:"));
    EXPECT_FALSE(server.rootURL().endsWith('/'));

    const auto account = server.createUser({ { "email", "ann@example.com" }, { "first_name", "Ann" },
        { "role", "broker" }, { "privileges", QJsonArray { "manage_listings" } } });
    EXPECT_EQ(account.email, "ann@example.com");
    EXPECT_FALSE(account.id.isEmpty());
    EXPECT_GE(account.token.size(), 40);
    EXPECT_EQ(account.user.value("first_name").toString(), "Ann");
    EXPECT_EQ(account.user.value("role").toString(), "broker");
    EXPECT_FALSE(account.user.contains("password"));

    // The token works on the app's own endpoint, sent the way the app sends it.
    const auto shown = server.request("POST",
        "/api/user/show?search_token=ABC&major_version=1&minor_version=2&maintenance_version=3", {},
        { { "authorization", account.token.toUtf8() } });
    EXPECT_EQ(shown.status, 200) << shown.body.toStdString();
    EXPECT_EQ(shown.json().value("email").toString(), "ann@example.com");
    EXPECT_EQ(shown.json().value("privileges").toArray(), (QJsonArray { "manage_listings" }));
}

TEST(StandInServerFixture, SetsAndClearsFaults)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    const auto account = server.createUser({ { "email", "bo@example.com" } });
    const QList<std::pair<QByteArray, QByteArray>> auth { { "authorization", account.token.toUtf8() } };

    server.setFault("/api/user/show", { { "status", 502 } });
    const auto failed = server.request("POST", "/api/user/show", {}, auth);
    EXPECT_EQ(failed.status, 502);
    EXPECT_EQ(failed.json().value("status").toString(), "502");
    EXPECT_EQ(server.adminGet("/__admin/faults").value("faults").toObject().keys(), QStringList { "/api/user/show" });

    server.clearFaults();
    EXPECT_EQ(server.request("POST", "/api/user/show", {}, auth).status, 200);
}

// An answer held while a test looks: the admin answer counts the requests a delay holds, by path, and the
// lift lets them go at once, the rest of their fault (a status) still coming, long before the delay would end.
TEST(StandInServerFixture, HoldsAnswersUntilTheTestLiftsThem)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    const auto account = server.createUser({ { "email", "cy@example.com" } });
    server.holdAnswers("/api/*", { { "status", 502 } });
    EXPECT_EQ(server.heldRequests(), 0);

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    auto send = [&](const QString& path) {
        QNetworkRequest request(QUrl(server.rootURL() + path));
        request.setRawHeader("authorization", account.token.toUtf8());
        request.setTransferTimeout(0);
        return std::unique_ptr<QNetworkReply>(manager.post(request, QByteArray()));
    };
    const auto shown = send("/api/user/show");
    const auto again = send("/api/user/show");
    const auto other = send("/api/geographies");
    ASSERT_TRUE(server.waitUntilHeld("/api/user/show", 2));
    ASSERT_TRUE(server.waitUntilHeld("/api/geographies"));
    EXPECT_EQ(server.heldRequests(), 3);
    EXPECT_EQ(server.heldRequests("/api/search/state"), 0);
    const QJsonObject held = server.adminGet("/__admin/faults").value("held").toObject();
    EXPECT_EQ(held, (QJsonObject { { "/api/geographies", 1 }, { "/api/user/show", 2 } }));
    EXPECT_FALSE(shown->isFinished());

    server.liftFault("/api/*");
    // The guard against a hang is a fraction of the ten minutes the delay would last.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown->isFinished() && again->isFinished() && other->isFinished(); },
        60000));
    for (const auto* reply : { shown.get(), again.get(), other.get() })
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 502);
    EXPECT_EQ(server.heldRequests(), 0);
    EXPECT_EQ(server.request("POST", "/api/user/show", {}, { { "authorization", account.token.toUtf8() } }).status, 200);
}

TEST(StandInServerFixture, TakesFaultsOnTheCommandLine)
{
    StandInServer server({ "--fault", "/api/user/show:garble" });
    ASSERT_TRUE(server.isRunning());
    const auto garbled = server.request("POST", "/api/user/show");
    EXPECT_EQ(garbled.status, 200);
    EXPECT_TRUE(garbled.json().isEmpty());
    EXPECT_FALSE(garbled.body.isEmpty());
}

// A server that dies under a test (a sanitizer ends it at its first report) or does not end cleanly
// when the fixture stops it (a leak report as it exits) fails that test: its report alone, in output
// nobody reads when the test passes, would go unnoticed.
TEST(StandInServerFixture, AServerThatEndsBadlyFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            StandInServer server;
            if (server.isRunning()) {
                ::kill(static_cast<pid_t>(server.processId()), SIGKILL);
                testsupport::waitUntil([&] { return !server.isRunning(); }, 10000);
            }
        },
        "veltmoor-server crashed");
}

// The program itself: the line scripts wait for names the real port, a signal stops it cleanly,
// and bad options are refused before anything listens.
TEST(StandInServerProgram, AnnouncesItsPortAndStopsCleanlyOnSignal)
{
    testsupport::TempDir dir;
    QProcess process;
    process.start(testsupport::serverBinaryPath(),
        { "--port", "0", "--db", dir.filePath("p.sqlite"), "--seed", "--seed-size", "50", "--fast-hash" });
    ASSERT_TRUE(process.waitForStarted(5000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return process.canReadLine(); }, 10000));
    const QString line = QString::fromUtf8(process.readLine());
    const auto match
        = QRegularExpression("^veltmoor-server listening on http://127\\.0\\.0\\.1:(\\d+)\\n$").match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    EXPECT_GT(match.captured(1).toInt(), 0);

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(StandInServerProgram, RefusesBadOptions)
{
    for (const QStringList& args :
        { QStringList { "--port", "0" }, QStringList { "--port", "0", "--db", "x", "--fault", "/a:boom" } }) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess process;
        process.start(testsupport::serverBinaryPath(), args);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("usage:"));
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
}
