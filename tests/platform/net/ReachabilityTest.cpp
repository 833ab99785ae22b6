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
                postedOnMain = postedOnMain && isMainThread();
                EXPECT_EQ(n.sender, &Reachability::shared());
            });
    }
    void TearDown() override { Reachability::shared().setStatusForTesting(std::nullopt); }

    ObserverToken token;
    QStringList posted;
    bool postedOnMain = true;
};

TEST_F(ReachabilityTest, ReportsALiveStatusAndOnlineWithoutBackend)
{
    Reachability& reachability = Reachability::shared();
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
    const Status other = live == Status::Offline ? Status::Wifi : Status::Offline;

    reachability.setStatusForTesting(other);
    reachability.setStatusForTesting(other); // no change, no post
    EXPECT_EQ(reachability.status(), other);
    reachability.setStatusForTesting(Status::Cellular);
    EXPECT_TRUE(reachability.isCellular());
    reachability.setStatusForTesting(std::nullopt);
    EXPECT_EQ(reachability.status(), live);

    QStringList expected { Reachability::statusName(other), QStringLiteral("cellular") };
    if (live != Status::Cellular)
        expected << Reachability::statusName(live);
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
    const Status target = Reachability::shared().status() == Status::Offline ? Status::Cellular : Status::Offline;
    WorkQueue queue;
    queue.addOperation([&](const Operation&) { Reachability::shared().setStatusForTesting(target); });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(Reachability::shared().status(), target);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !posted.isEmpty(); }, 2000));
    EXPECT_EQ(posted, QStringList { Reachability::statusName(target) });
    EXPECT_TRUE(postedOnMain);
}

} // namespace
