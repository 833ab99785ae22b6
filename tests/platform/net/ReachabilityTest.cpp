/*
 * Checks the process-wide reachability object in three ways: through a status forced for testing,
 * through the notifications its changes post, and through the plain mapping from links, medium and
 * host to a status. The fixture listens to the notifications and keeps their text and thread. The
 * machine's real status is unknown beforehand, so the tests derive their expectations from what
 * they first read. The object outlives each test, so whatever a test forces on it has to be
 * undone.
 */
#include "platform/net/Reachability.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using Status = Reachability::Status;

namespace {

class ReachabilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        token = NotificationCenter::defaultCenter().addObserver(
            Reachability::changedNotification, [this](const Notification& n) {
                posted.append(n.userInfo.value(QStringLiteral("status")).toString());
                // Latches: a single post off the main thread leaves it false for the rest of the
                // test.
                postedOnMain = postedOnMain && isMainThread();
                EXPECT_EQ(n.sender, &Reachability::shared());
            });
    }
    // Returns to the live status for the next test. This runs before the fixture's members are
    // destroyed, so a post it causes still finds the list alive.
    void TearDown() override { Reachability::shared().setStatusForTesting(std::nullopt); }

    ObserverToken token;
    QStringList posted;
    bool postedOnMain = true;
};

TEST_F(ReachabilityTest, ReportsALiveStatusAndOnlineWithoutBackend)
{
    Reachability& reachability = Reachability::shared();
    // Which backend loads depends on the machine. With none the status can't be measured, and wifi
    // is assumed so that the app isn't shown offline.
    if (reachability.backendName().isEmpty()) {
        EXPECT_EQ(reachability.status(), Status::Wifi);
        EXPECT_TRUE(reachability.isOnline());
    } else {
        EXPECT_TRUE(reachability.backendName() == "glib" || reachability.backendName() == "networkmanager")
            << reachability.backendName().toStdString();
    }
}

TEST_F(ReachabilityTest, TheTestingStatusIsReportedAndPostedOnceEachChange)
{
    Reachability& reachability = Reachability::shared();
    const Status live = reachability.status();
    // Has to differ from the live status, or the first call below would be no change and post
    // nothing.
    const Status other = live == Status::Offline ? Status::Wifi : Status::Offline;

    reachability.setStatusForTesting(other);
    reachability.setStatusForTesting(other); // no change, no post
    EXPECT_EQ(reachability.status(), other);
    reachability.setStatusForTesting(Status::Cellular);
    EXPECT_TRUE(reachability.isCellular());
    reachability.setStatusForTesting(std::nullopt);
    EXPECT_EQ(reachability.status(), live);

    // Going back to the live status is a change only if that isn't cellular, the last one forced.
    // Live wifi gives offline, cellular, wifi; live cellular gives offline, cellular.
    QStringList expected { Reachability::statusName(other), QStringLiteral("cellular") };
    if (live != Status::Cellular)
        expected << Reachability::statusName(live);
    // Compared without waiting: a change made on the main thread has to be posted before the
    // setter returns.
    EXPECT_EQ(posted, expected);
    EXPECT_TRUE(postedOnMain);
}

TEST_F(ReachabilityTest, OnlyWifiAndCellularCountAsOnline)
{
    const std::pair<Status, bool> cases[] = { { Status::Unknown, false }, { Status::Offline, false },
        { Status::Wifi, true }, { Status::Cellular, true } };
    for (const auto& [status, online] : cases) {
        SCOPED_TRACE(Reachability::statusName(status).toStdString());
        Reachability::shared().setStatusForTesting(status);
        EXPECT_EQ(Reachability::shared().isOnline(), online);
    }
}

TEST_F(ReachabilityTest, AChangeMadeOnAWorkerIsPostedOnTheMainThread)
{
    // Chosen to differ from the current status, since an equal one would post nothing and the wait
    // below would time out.
    const Status target = Reachability::shared().status() == Status::Offline ? Status::Cellular : Status::Offline;
    WorkQueue queue;
    queue.addOperation([&](const Operation&) { Reachability::shared().setStatusForTesting(target); });
    // The operation holds the target by reference, so it has to finish before this scope ends.
    queue.waitUntilAllOperationsAreFinished();
    // The new status can be read at once, while its notification still needs the main thread's
    // event loop, which the next line runs.
    EXPECT_EQ(Reachability::shared().status(), target);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !posted.isEmpty(); }, 2000));
    EXPECT_EQ(posted, QStringList { Reachability::statusName(target) });
    EXPECT_TRUE(postedOnMain);
}

// A stand-in service on this machine or the local network answers on machines whose links reach
// no further (a build machine without a default route), so those states are no reason to show the
// app offline; a service elsewhere is judged by the links alone.
TEST_F(ReachabilityTest, AServiceOnThisMachineOrTheLocalNetworkIsReachableOverLinksThatGoNoFurther)
{
    using R = QNetworkInformation::Reachability;
    // A wired link counts as wifi, so the cases vary only in reach and host.
    const auto wired = QNetworkInformation::TransportMedium::Ethernet;
    struct Case {
        R links;
        const char* host;
        Status expected;
    };
    const Case cases[] = {
        { R::Online, "api.example.com", Status::Wifi },
        { R::Site, "api.example.com", Status::Wifi },
        { R::Local, "api.example.com", Status::Offline },
        { R::Disconnected, "api.example.com", Status::Offline },
        { R::Unknown, "api.example.com", Status::Unknown },
        { R::Local, "", Status::Offline },
        { R::Disconnected, "127.0.0.1", Status::Wifi },
        { R::Unknown, "127.0.0.1", Status::Wifi },
        { R::Disconnected, "localhost", Status::Wifi },
        { R::Local, "LOCALHOST", Status::Wifi },
        { R::Disconnected, "[::1]", Status::Wifi },
        { R::Local, "192.168.1.20", Status::Wifi },
        { R::Local, "10.0.0.7", Status::Wifi },
        { R::Local, "fe80::1", Status::Wifi },
        { R::Local, "stand-in.local", Status::Wifi },
        { R::Disconnected, "192.168.1.20", Status::Offline },
        { R::Local, "8.8.8.8", Status::Offline },
        { R::Local, "127.0.0.1.example.com", Status::Offline },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " links " + std::to_string(int(c.links)));
        EXPECT_EQ(Reachability::statusFor(c.links, wired, QString::fromLatin1(c.host)), c.expected);
    }
    // The medium only picks between wifi and cellular once the service counts as reachable; a
    // loopback service does so even when disconnected.
    EXPECT_EQ(Reachability::statusFor(R::Online, QNetworkInformation::TransportMedium::Cellular, {}), Status::Cellular);
    EXPECT_EQ(Reachability::statusFor(R::Disconnected, QNetworkInformation::TransportMedium::Cellular, "127.0.0.1"),
        Status::Cellular);
}

// With the service on this machine the live status is online whatever the machine's links are.
TEST_F(ReachabilityTest, TheLiveStatusFollowsTheServiceHost)
{
    Reachability& reachability = Reachability::shared();
    reachability.setServiceHost(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(reachability.serviceHost(), QStringLiteral("127.0.0.1"));
    // Expected rather than asserted, so that a failure still reaches the reset below.
    EXPECT_TRUE(reachability.isOnline()) << Reachability::statusName(reachability.status()).toStdString();
    // TearDown() clears only the forced status, so the host has to be reset here or later tests
    // would judge the links by it.
    reachability.setServiceHost(QString());
}

} // namespace
