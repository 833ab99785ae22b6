/*
 * Opens a listing's detail screen from its number alone and checks where it ends up: pushed on the
 * navigation stack on a phone, handed to the container's inspector on a tablet. The listing comes
 * over HTTP from a local server that the fixture fills from a data file, so each call returns
 * before its result is there and the tests wait for the visible effect. Failures are checked
 * together with the moment the HUD disappears.
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include "support/StandInServer.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The listing detail opened from a listing number: fetched from the stand-in server under the HUD.
class PresentListingDetailTest : public ::testing::Test
{
protected:
    // Scenes must be registered before a screen can be built from them, and the server must hold
    // the listings before a test asks for one. A fatal assertion here keeps the test body from
    // running against a half-prepared setup.
    void SetUp() override
    {
        platform::FileLocations::setRoot(dir.path());
        platform::PreferenceStore::resetStandard();
        // Animations finish at once, so pushing a screen costs no real time.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        useDevice(platform::DeviceProfile::phone());
        ASSERT_TRUE(server.isRunning());
        QFile listings(testsupport::testDataPath(u"/market/listings.json"));
        ASSERT_TRUE(listings.open(QIODevice::ReadOnly));
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), listings.readAll()).status, 200);
        APIClient::setRootURL(server.rootURL());
    }
    void TearDown() override
    {
        // The tablet test sets a container that lives on its own stack; the shared manager must
        // not carry that pointer into the next test.
        NavigationManager::sharedInstance().setContainer(nullptr);
        useDevice(platform::DeviceProfile::phone());
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    }
    // The two belong together: DeviceManager is reset after the profile has changed, so that it
    // starts again from the new one.
    static void useDevice(const platform::DeviceProfile& profile)
    {
        platform::Device::configure(profile);
        DeviceManager::sharedInstance().reset();
    }
    // Polls because the HUD may go a little after the screen has opened. The result is false if it
    // is still visible after five seconds.
    static bool hudGone()
    {
        return testsupport::waitUntil([] { return !ZarHUD::sharedHUD().isVisible(); }, 5000);
    }

    testsupport::TempDir dir;
    testsupport::StandInServer server;
};

// Records what it is given and takes no ownership, so the test has to delete the controller.
class InspectorShell : public NavigationManager::Container
{
public:
    QList<platform::ViewController*> shown;
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { shown.append(viewController); }
    void hideModalOverlay() override { }
};

} // namespace

TEST_F(PresentListingDetailTest, PhonePushesTheFetchedListing)
{
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);
    ViewControllerExtension::presentListingDetailViewController(root, 1001);
    // The root plus the fetched listing make two; the push happens after the reply has arrived.
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigation.viewControllers().size() == 2; }, 5000));
    auto* screen = dynamic_cast<ListingTableViewController*>(navigation.viewControllers().last());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->property);
    EXPECT_EQ(screen->property->objectId(), "1001");
    EXPECT_FALSE(screen->parentVC); // opened without a parent
    EXPECT_TRUE(hudGone());
}

TEST_F(PresentListingDetailTest, FailureReachesTheCallerAfterTheHudAndNothingOpens)
{
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);
    std::optional<platform::Error> failure;
    ViewControllerExtension::presentListingDetailViewController(
        root, 999999, [&](const platform::Error& error) { failure = error; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return failure.has_value(); }, 5000));
    // Checked without waiting, which fixes the order: the HUD is already gone when the caller
    // learns of the error. An alert shown from the callback would not be covered by it.
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    EXPECT_EQ(navigation.viewControllers().size(), 1);

    // Without a navigation stack the listing opens nowhere, and the HUD still goes.
    platform::ViewController alone;
    ViewControllerExtension::presentListingDetailViewController(&alone, 1001);
    EXPECT_TRUE(hudGone());
}

// No presenting controller is passed. On a tablet the container receives the screen, so the call
// must work without one.
TEST_F(PresentListingDetailTest, TabletHandsTheListingToTheInspector)
{
    useDevice(platform::DeviceProfile::tablet());
    InspectorShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    ViewControllerExtension::presentListingDetailViewController(nullptr, 1002);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.shown.isEmpty(); }, 5000));
    // The inspector gets a navigation controller with the listing as its first screen, not the
    // bare listing screen.
    auto* navigation = dynamic_cast<platform::NavigationController*>(shell.shown.first());
    ASSERT_TRUE(navigation);
    auto* screen = dynamic_cast<ListingTableViewController*>(navigation->viewControllers().first());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->property->objectId(), "1002");
    delete navigation;
}
