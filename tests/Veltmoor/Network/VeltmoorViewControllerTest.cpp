// The base screen on the phone: the offline banner follows the network status.
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/NibRegistry.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::AnimationClock;
using Status = platform::Reachability::Status;

// A screen whose status handling can be switched off, to call the base operations alone.
class TestScreen : public VeltmoorViewController
{
public:
    // While set, a change is still counted but does not reach the base class, so neither flag nor
    // banner reacts to it.
    bool ignoreStatusChanges = false;
    int statusChanges = 0;

    // Counts before it decides whether to pass the change on, so that a test can prove a change
    // was heard even when it was ignored.
    void networkStatusChanged(const platform::Notification* notification) override
    {
        ++statusChanges;
        if (!ignoreStatusChanges)
            VeltmoorViewController::networkStatusChanged(notification);
    }
};

// Starts each test online, with a screen of 390 by 844 already laid out and animations that move
// only when the test advances the clock.
class VeltmoorViewControllerPhone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimationClock::setMode(AnimationClock::Mode::manual);
        // Set before the screen exists, so that it loads as online with its banner hidden.
        setStatus(Status::Wifi);
        screen = std::make_unique<TestScreen>();
        screen->view()->setFrame(QRectF(0, 0, 390, 844));
        layout();
    }
    void TearDown() override
    {
        // The screen goes first, so that it does not hear the status being handed back. The clock
        // returns to real time last, after posted events have been settled.
        screen.reset();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        testsupport::settle({ .postedSoFar = true });
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }

    // Settles after the change, so that screens have reacted before the test looks at them.
    static void setStatus(Status status)
    {
        platform::Reachability::shared().setStatusForTesting(status);
        testsupport::settle();
    }
    // Marks the view first, so that a pass runs even if nothing has changed since the last one.
    void layout()
    {
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
    }
    // Where the banner is drawn now (the frame answers the animation's target).
    QRectF bannerOnScreen() const { return QRectF(screen->noInternetView()->geometry()); }

    std::unique_ptr<TestScreen> screen;
};

TEST_F(VeltmoorViewControllerPhone, OfflineSlidesTheBannerInAndOnlineSlidesItOut)
{
    NoInternetView* banner = screen->noInternetView();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->parentWidget(), screen->view());
    EXPECT_TRUE(banner->isHiddenView());
    // The banner is 30 high, so at y = -30 it lies just above the top edge.
    EXPECT_EQ(bannerOnScreen(), QRectF(0, -30, 390, 30));
    EXPECT_FALSE(screen->currentlyOffline());

    setStatus(Status::Offline);
    EXPECT_TRUE(screen->currentlyOffline());
    EXPECT_TRUE(screen->connectivityIndicatorIsShown());
    EXPECT_FALSE(banner->isHiddenView());
    // After 150 the banner must be on its way, strictly between -30 and 0; after 350 in total it
    // must be at rest. The shape of the movement in between is left open.
    AnimationClock::advance(150);
    EXPECT_GT(bannerOnScreen().y(), -30);
    EXPECT_LT(bannerOnScreen().y(), 0);
    AnimationClock::advance(200);
    EXPECT_EQ(bannerOnScreen(), QRectF(0, 0, 390, 30));

    // hearing "offline" again changes nothing
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AppDidBecomeActive);
    // The position alone would not show a slide started again towards the same place, so the
    // animation itself is checked too.
    EXPECT_FALSE(platform::isAnimating(banner, platform::AnimatableProperty::frame));
    EXPECT_EQ(bannerOnScreen(), QRectF(0, 0, 390, 30));

    setStatus(Status::Wifi);
    EXPECT_FALSE(screen->currentlyOffline());
    // The flag falls as soon as the slide out begins, while the banner is still visible; it tells
    // what is wanted, not what is drawn.
    EXPECT_FALSE(screen->connectivityIndicatorIsShown());
    AnimationClock::advance(350);
    EXPECT_EQ(bannerOnScreen(), QRectF(0, -30, 390, 30));
    EXPECT_FALSE(banner->isHiddenView()); // until the next layout pass
    layout();
    EXPECT_TRUE(banner->isHiddenView());
}

TEST_F(VeltmoorViewControllerPhone, AScreenOpenedOfflineStartsOfflineWithTheBannerDown)
{
    setStatus(Status::Offline);
    auto late = std::make_unique<TestScreen>();
    EXPECT_FALSE(late->currentlyOffline()); // nothing is read before the view loads
    // Calling view() loads the view, and it is then that the status is read.
    late->view()->setFrame(QRectF(0, 0, 390, 844));
    EXPECT_TRUE(late->currentlyOffline());
    EXPECT_TRUE(late->connectivityIndicatorIsShown());
    EXPECT_EQ(late->statusChanges, 0); // read as it is, not heard of as a change
    // The clock stands still in this test, so it is the layout pass, not a finished slide, that
    // puts the banner at y = 0.
    late->view()->setNeedsLayout();
    late->view()->layoutIfNeeded();
    EXPECT_FALSE(late->noInternetView()->isHiddenView());
    EXPECT_EQ(QRectF(late->noInternetView()->geometry()), QRectF(0, 0, 390, 30));

    setStatus(Status::Wifi);
    EXPECT_FALSE(late->currentlyOffline());
    EXPECT_FALSE(late->connectivityIndicatorIsShown());
}

TEST_F(VeltmoorViewControllerPhone, UnknownCountsAsOfflineAndOnlineAloneOnlyClearsTheFlag)
{
    setStatus(Status::Cellular);
    EXPECT_FALSE(screen->currentlyOffline());
    EXPECT_FALSE(screen->connectivityIndicatorIsShown());
    EXPECT_TRUE(screen->noInternetView()->isHiddenView());

    // An unknown status is treated as no connection, by the screen and by DeviceReachability
    // alike.
    setStatus(Status::Unknown);
    EXPECT_TRUE(screen->currentlyOffline());
    EXPECT_TRUE(screen->connectivityIndicatorIsShown());
    EXPECT_FALSE(DeviceReachability::isOnline());
    setStatus(Status::Cellular);
    EXPECT_TRUE(DeviceReachability::isOnline());
}

TEST_F(VeltmoorViewControllerPhone, LayoutPassSettlesTheBannerAtOnceWithTheNewWidth)
{
    setStatus(Status::Offline);
    // The turn comes while the banner is still sliding in, as the clock was not advanced. The
    // layout pass must end the slide at its target and take the new width.
    screen->view()->setFrame(QRectF(0, 0, 844, 390));
    layout();
    EXPECT_EQ(bannerOnScreen(), QRectF(0, 0, 844, 30));
    EXPECT_FALSE(screen->noInternetView()->isHiddenView());

    setStatus(Status::Wifi);
    layout();
    EXPECT_EQ(bannerOnScreen(), QRectF(0, -30, 844, 30));
    // Hidden in the same pass, with no wait for the slide out.
    EXPECT_TRUE(screen->noInternetView()->isHiddenView());
}

TEST_F(VeltmoorViewControllerPhone, DisablingAfterShowingStillLetsTheBannerGo)
{
    setStatus(Status::Offline);
    AnimationClock::advance(350);
    // Switched off while the banner is down. The switch must not hold back the slide out, or the
    // banner would stay on an online screen.
    screen->setDisableConnectivityIndicator(true);
    setStatus(Status::Wifi);
    EXPECT_FALSE(screen->connectivityIndicatorIsShown());
    AnimationClock::advance(350);
    EXPECT_EQ(bannerOnScreen().y(), -30);
}

TEST_F(VeltmoorViewControllerPhone, BannerStaysAboveLaterViewsAndFrontCheckKeepsTheFlag)
{
    // Added after the banner and so drawn over it; the last subview is the topmost.
    auto* cover = new platform::View(QRectF(0, 0, 390, 100));
    screen->view()->addSubview(cover);
    screen->bringInternetWarningToFront();
    EXPECT_EQ(screen->view()->subviews().last(), screen->noInternetView());

    // the front check probes by itself: offline marks the screen offline ...
    screen->ignoreStatusChanges = true;
    setStatus(Status::Offline);
    // The change was heard but ignored, so the flag is still false and what follows can come only
    // from the front check.
    EXPECT_FALSE(screen->currentlyOffline());
    screen->view()->addSubview(new platform::View(QRectF(0, 0, 390, 100)));
    screen->bringConnectivityIndicatorToFrontIfNecessary();
    EXPECT_TRUE(screen->currentlyOffline());
    EXPECT_EQ(screen->view()->subviews().last(), screen->noInternetView());
    layout();
    EXPECT_EQ(bannerOnScreen(), QRectF(0, 0, 390, 30));

    // ... and online leaves the flag as it was
    setStatus(Status::Wifi);
    screen->bringConnectivityIndicatorToFrontIfNecessary();
    // Here the front check sets the flag but does not clear it. Clearing is left to the status
    // handler, which is switched off in this part.
    EXPECT_TRUE(screen->currentlyOffline());
    // Proves that the handler did run, so the flag stayed because the change was ignored and not
    // because it was never delivered.
    EXPECT_GT(screen->statusChanges, 0);
}

TEST_F(VeltmoorViewControllerPhone, PortraitOnlyOnThePhone)
{
    EXPECT_EQ(screen->supportedOrientations(), 2);
}

TEST_F(VeltmoorViewControllerPhone, WithoutABannerTheFlagStillFollowsTheStatus)
{
    platform::NibRegistry& registry = platform::NibRegistry::shared();
    // Puts a plain view in place of the banner, so that the screen finds no NoInternetView. The
    // nib is used while the screen is constructed, which is why the real maker can be put back
    // before the view loads. The registry is shared, so leaving the plain view there would take
    // the banner from later screens.
    registry.registerNib(NoInternetView::nibName, [] { return static_cast<QWidget*>(new platform::View); });
    auto bare = std::make_unique<TestScreen>();
    registry.registerNib(NoInternetView::nibName, [] { return static_cast<QWidget*>(new NoInternetView); });
    bare->view()->setFrame(QRectF(0, 0, 390, 844));
    EXPECT_EQ(bare->noInternetView(), nullptr);

    setStatus(Status::Offline);
    EXPECT_TRUE(bare->currentlyOffline());
    // Neither the layout pass nor the call to bring the banner to the front may rely on a banner;
    // getting past both is the check.
    bare->view()->layoutIfNeeded();
    bare->bringInternetWarningToFront();
    setStatus(Status::Wifi);
    EXPECT_FALSE(bare->currentlyOffline());
}

TEST_F(VeltmoorViewControllerPhone, RendersTheOfflineBanner)
{
    // Animations end at once in this mode, so the picture shows the banner at rest. TearDown sets
    // the clock back to real time.
    AnimationClock::setMode(AnimationClock::Mode::instant);
    screen->view()->setBackgroundColor(Qt::white);
    setStatus(Status::Offline);
    layout();
    EXPECT_EQ(screen->noInternetView()->message(), QStringLiteral("No Internet Connection"));

    // The file name is appended as it is, so the folder must end with a separator.
    const QString folder = testsupport::galleryFolder();
    const QImage image = screen->view()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(folder + QStringLiteral("VeltmoorViewController_offline_phone.png")));
    // the banner's colour at its middle, the screen's below it
    EXPECT_NE(image.pixelColor(5, 5 * image.devicePixelRatio()), QColor(Qt::white));
    // The picture is in device pixels, so the row is scaled: with a ratio of 2, y = 60 is row 120,
    // well below the banner's 30.
    EXPECT_EQ(image.pixelColor(5, int(60 * image.devicePixelRatio())), QColor(Qt::white));
}

} // namespace
