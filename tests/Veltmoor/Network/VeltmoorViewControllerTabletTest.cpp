// The base screen on the tablet: no banner, but the offline flag still follows the status.
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Device.h"
#include "support/TopLevelWindows.h"
#include "support/Settle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Status = platform::Reachability::Status;

TEST(VeltmoorViewControllerTablet, NoBannerButTheFlagFollowsTheStatus)
{
    platform::Device::configure(platform::DeviceProfile::tablet());
    platform::Reachability::shared().setStatusForTesting(Status::Wifi);
    testsupport::settle();

    auto screen = std::make_unique<VeltmoorViewController>();
    screen->view()->setFrame(QRectF(0, 0, 1366, 1024));
    EXPECT_TRUE(screen->disableConnectivityIndicator());
    EXPECT_EQ(screen->supportedOrientations(), 24);
    ASSERT_TRUE(screen->noInternetView());
    EXPECT_EQ(screen->noInternetView()->parentWidget(), nullptr);

    platform::Reachability::shared().setStatusForTesting(Status::Offline);
    testsupport::settle();
    EXPECT_TRUE(screen->currentlyOffline());
    EXPECT_FALSE(screen->connectivityIndicatorIsShown());
    // Laid out while offline, the screen still shows its banner nowhere: never as a window of its own.
    screen->view()->setNeedsLayout();
    screen->view()->layoutIfNeeded();
    testsupport::settle();
    EXPECT_TRUE(screen->noInternetView()->isHidden());
    EXPECT_TRUE(testsupport::visibleTopLevelWindows().isEmpty());

    platform::Reachability::shared().setStatusForTesting(Status::Wifi);
    testsupport::settle();
    EXPECT_FALSE(screen->currentlyOffline());
    platform::Reachability::shared().setStatusForTesting(std::nullopt);
    platform::Device::configure(platform::DeviceProfile::phone());
}

} // namespace
