/*
 * Exercises the process-wide current device: how it is picked from the command line, the
 * measurements its phone and tablet profiles report, and what changes when it turns.
 * Device::configure replaces the shared device that Device::current() hands out, so the tests all
 * work on one piece of global state and the fixture puts the phone back after each. Screen classes
 * are checked both through the static function and through the current device. The vendor
 * identifier test also depends on the file root and the shared preference store, which it
 * redirects first.
 */
#include "support/TestSupport.h"

#include "platform/core/FileLocations.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/Device.h"

#include <gtest/gtest.h>

#include <QUuid>

using namespace platform;

namespace {
struct DeviceFixture : ::testing::Test
{
    // The current device outlives a test. The rotation test expects 390 by 844 without configuring
    // anything, so a tablet left behind by another test would break it.
    void TearDown() override { Device::configure(DeviceProfile::phone()); }
};
} // namespace

TEST_F(DeviceFixture, CommandLineChoosesPhoneOrTablet)
{
    struct Case
    {
        QStringList arguments;
        UserInterfaceIdiom idiom;
    };
    // An unknown name ("watch") and an option with no value both fall back to the phone.
    const QList<Case> cases = {
        { { "veltmoor" }, UserInterfaceIdiom::phone },
        { { "veltmoor", "--device", "tablet" }, UserInterfaceIdiom::pad },
        { { "veltmoor", "--device=tablet" }, UserInterfaceIdiom::pad },
        { { "veltmoor", "--device", "phone" }, UserInterfaceIdiom::phone },
        { { "veltmoor", "--device", "watch" }, UserInterfaceIdiom::phone },
        { { "veltmoor", "--device" }, UserInterfaceIdiom::phone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
        EXPECT_EQ(Device::configureFromArguments(c.arguments), c.idiom);
        // Checked apart from the return value: a call that parsed the arguments but did not
        // install the profile would fail here.
        EXPECT_EQ(Device::current().idiom(), c.idiom);
    }
}

TEST_F(DeviceFixture, ProfilesGiveSizesScalesAndInsets)
{
    Device::configure(DeviceProfile::phone());
    const Device& device = Device::current();
    EXPECT_TRUE(device.isPhone());
    EXPECT_EQ(device.screenSize(), QSizeF(390, 844));
    // Three native pixels to a point: 390 × 3 = 1170 and 844 × 3 = 2532.
    EXPECT_EQ(device.nativeSize(), QSizeF(1170, 2532));
    EXPECT_TRUE(device.hasNotch());
    EXPECT_EQ(device.statusBarHeight(), 47);
    // QMarginsF takes left, top, right, bottom, so the 47 of the status bar is the top and 34 the
    // bottom.
    EXPECT_EQ(device.safeAreaInsets(), QMarginsF(0, 47, 0, 34));
    EXPECT_EQ(device.keyboardHeight(), 336);

    Device::configure(DeviceProfile::tablet());
    EXPECT_TRUE(Device::current().isPad());
    EXPECT_EQ(Device::current().screenSize(), QSizeF(1024, 1366));
    EXPECT_EQ(Device::current().scale(), 2.0);
    EXPECT_EQ(Device::current().statusBarHeight(), 20);
    EXPECT_EQ(Device::current().homeIndicatorHeight(), 0);
    EXPECT_EQ(Device::current().keyboardHeight(), 398);
}

TEST_F(DeviceFixture, ScreenClassesByNativeHeight)
{
    struct Case
    {
        UserInterfaceIdiom idiom;
        QSizeF native;
        double scale;
        ScreenClass expected;
    };
    // Phones are told apart by height in points, native height over scale: 2208 / 3 = 736 is
    // large, while 2436 / 3 = 812 is not, though it is taller. An unspecified idiom is classed as
    // a tablet, even at a phone's size.
    const QList<Case> cases = {
        { UserInterfaceIdiom::phone, { 640, 1136 }, 2, ScreenClass::smallPhone },
        { UserInterfaceIdiom::phone, { 750, 1334 }, 2, ScreenClass::phone },
        { UserInterfaceIdiom::phone, { 1242, 2208 }, 3, ScreenClass::largePhone },
        { UserInterfaceIdiom::phone, { 1125, 2436 }, 3, ScreenClass::phone }, // 812 points is not "Plus"
        { UserInterfaceIdiom::phone, { 1242, 2208.0003 }, 3, ScreenClass::phone }, // 736.0001: equality only
        { UserInterfaceIdiom::phone, { 1170, 2532 }, 3, ScreenClass::phone },
        { UserInterfaceIdiom::pad, { 1536, 2048 }, 2, ScreenClass::smallTablet },
        { UserInterfaceIdiom::pad, { 1668, 2224 }, 2, ScreenClass::tablet },
        { UserInterfaceIdiom::pad, { 2048, 2732 }, 2, ScreenClass::tablet },
        { UserInterfaceIdiom::unspecified, { 1536, 2048 }, 2, ScreenClass::smallTablet },
        { UserInterfaceIdiom::unspecified, { 1170, 2532 }, 3, ScreenClass::tablet },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native.height());
        EXPECT_EQ(Device::screenClass(c.idiom, c.native, c.scale), c.expected);
    }
    Device::configure(DeviceProfile::phone());
    EXPECT_EQ(Device::current().screenClass(), ScreenClass::phone);
    Device::configure(DeviceProfile::tablet());
    EXPECT_EQ(Device::current().screenClass(), ScreenClass::tablet);
}

TEST_F(DeviceFixture, RotationSwapsTheScreenAndPostsOnce)
{
    int posted = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Device::orientationDidChangeNotification, [&posted](const Notification&) { ++posted; });
    Device& device = Device::current();
    device.setOrientation(DeviceOrientation::landscapeRight);
    // No event loop runs before the count is read, so the notification has to arrive before
    // setOrientation returns.
    EXPECT_EQ(device.screenSize(), QSizeF(844, 390));
    EXPECT_EQ(device.statusBarHeight(), 0);
    // On its side the 47 moves to both left and right, the top drops to 0 and the bottom shrinks
    // to 21.
    EXPECT_EQ(device.safeAreaInsets(), QMarginsF(47, 0, 47, 21));
    // Setting the orientation it already has is no change, so the count stays at 1.
    device.setOrientation(DeviceOrientation::landscapeRight);
    EXPECT_EQ(posted, 1);
    device.setOrientation(DeviceOrientation::portrait);
    EXPECT_EQ(device.screenSize(), QSizeF(390, 844));
    EXPECT_EQ(posted, 2);
    // The native size does not rotate.
    EXPECT_EQ(device.nativeSize(), QSizeF(1170, 2532));
}

TEST_F(DeviceFixture, VendorIdentifierIsMadeOnceAndKept)
{
    testsupport::TempDir dir;
    FileLocations::setRoot(dir.path());
    // Dropped after the root is moved, so that the store made next belongs to the temporary
    // directory.
    PreferenceStore::resetStandard();
    const QString first = Device::current().identifierForVendor();
    // QUuid::fromString gives a null id for text it cannot parse, so this checks the format.
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_EQ(first, first.toUpper());
    EXPECT_EQ(Device::current().identifierForVendor(), first);
    PreferenceStore::resetStandard(); // as after a restart
    EXPECT_EQ(Device::current().identifierForVendor(), first);
    // A damaged value is replaced.
    PreferenceStore::standard().setString(Device::vendorIdentifierKey, "not a uuid");
    EXPECT_NE(Device::current().identifierForVendor(), "not a uuid");
    // Lets go of the store before its temporary directory is removed at the end of the scope.
    PreferenceStore::resetStandard();
}

TEST_F(DeviceFixture, MachineNameComesFromTheSystem)
{
    EXPECT_FALSE(Device::machine().isEmpty());
}
